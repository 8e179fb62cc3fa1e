#ifndef KCAUDIONET_H
#define KCAUDIONET_H

// Network streams of our audio library: what kcaudio.h's
// BASS_StreamCreateURL opens, and the calls that read a network stream's
// tags and download state.
//
// BASS_StreamCreateURL (http://) blocks the calling thread until the station
// answered and the format was found: at most BASS_CONFIG_NET_TIMEOUT per
// connection (redirects and, with BASS_CONFIG_NET_PLAYLIST 1, the first entry
// of a .pls or .m3u are followed), then the probe. The download goes on in
// the background into a ring of BASS_CONFIG_NET_BUFFER ms at the station's bit
// rate ("icy-br", else 128 kbit/s). A playing stream whose ring ran dry is
// stalled (BASS_ACTIVE_STALLED) until the ring holds BASS_CONFIG_NET_PREBUF
// percent again or the download ended. Errors: BASS_ERROR_INIT,
// BASS_ERROR_FILEOPEN (bad address, refused, HTTP error, bytes that break the
// protocol or our bounds, creation aborted by BASS_Free), BASS_ERROR_TIMEOUT,
// BASS_ERROR_FILEFORM (no decodable audio). https:// and ftp:// go through
// FFmpeg's own protocols: the same calls, but the header lines are rebuilt
// (a plain status line and the "icy-" headers) and a metadata text is only
// reported when it changed. Other schemes give BASS_ERROR_FILEOPEN.
//
// A station whose bytes make no audio within the probe's bounds (10 seconds,
// and kcProbeBudget bytes of the body beyond the download ring) fails with
// BASS_ERROR_FILEFORM. kcLastUrlFailure and kcUrlStreamFailure tell a
// player why a station failed, in words a listener understands.
//
// Threads: any thread. Sync procedures run on the notification thread; once
// BASS_StreamFree, BASS_ChannelStop or BASS_Free returned, none of the
// stream's runs any more (except one that made that call itself).

#include "platform/audio/kcaudio.h"

constexpr int BASS_ERROR_TIMEOUT = 40;

// BASS_ChannelGetTags kinds.
constexpr DWORD BASS_TAG_HTTP = 3; // answer lines of an "HTTP/1.x" status line
constexpr DWORD BASS_TAG_ICY = 4;  // answer lines of an "ICY" status line
constexpr DWORD BASS_TAG_META = 5; // the latest ICY metadata text

// BASS_StreamGetFilePosition modes.
constexpr DWORD BASS_FILEPOS_CURRENT = 0;   // audio bytes received so far
constexpr DWORD BASS_FILEPOS_END = 2;       // download ring capacity in bytes
constexpr DWORD BASS_FILEPOS_CONNECTED = 4; // 1 while connected, else 0
constexpr DWORD BASS_FILEPOS_BUFFER = 5;    // bytes in the download ring

// HTTP and ICY: the lines as received (status line first), each ended by a
// zero, the list ended by an empty string; null for the other status kind,
// for files and freed handles. META: the text, null before the first block.
// The answer stays valid until the calling thread's next call of this.
const char *BASS_ChannelGetTags(DWORD handle, DWORD tags);
// (QWORD)-1 for files, freed handles and unknown modes.
QWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode);

// Why a network stream could not be created, or why its download ended.
enum class KcUrlFailure {
    None,        // no failure; a download still running
    Unreachable, // bad address, unknown host, refused, too many redirects
    NoAnswer,    // no connection or no answer within BASS_CONFIG_NET_TIMEOUT
    HttpError,   // the server answered with an error status
    NotAudio,    // the answer is no audio stream (broken protocol, no decodable audio)
    Stalled,     // the station stopped sending (BASS_CONFIG_NET_READTIMEOUT, or
                 // the connection time-out while the format was being learnt)
    Closed,      // the station ended the stream
    Aborted      // stopped, freed, or the library freed
};

constexpr QWORD kcProbeBudget = 2u << 20;

// Why the calling thread's last failed BASS_StreamCreateURL failed; the
// status code of an HttpError goes to httpStatus when given. None after a
// success.
KcUrlFailure kcLastUrlFailure(int *httpStatus = nullptr);
// Why a network stream's download ended: None while it runs, and for files
// and freed handles.
KcUrlFailure kcUrlStreamFailure(HSTREAM handle);

// The body of BASS_StreamCreateURL.
HSTREAM kcCreateUrlStream(const char *url, DWORD flags);
// Makes every pending creation fail at once (BASS_Free, and a player's stop
// or next open, which no longer want the station still connecting or being
// probed). A creation that has not begun connecting is not affected. A
// file's creation waiting for its disk or share gives up too
// (KcFileSource::abortOpens).
void kcAbortUrlCreations();
// BASS_ChannelIsActive: true for a playing network stream that waits for data.
bool kcIsStalled(DWORD handle);
// BASS_ChannelSetSync: a network stream's own syncs (META and DOWNLOAD);
// answers 0 when handle is no network stream.
HSYNC kcSetUrlSync(DWORD handle, DWORD type, SYNCPROC *proc, void *user);

#endif // KCAUDIONET_H
