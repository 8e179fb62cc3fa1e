#ifndef KCAUDIO_H
#define KCAUDIO_H

// Our audio library: the C-style call surface the sound engine plays through,
// in place of the proprietary playback library the engine was first written
// for. Files are decoded by FFmpeg (loaded on the first open, see
// KcFfmpegLoader) into 32-bit float, run through each
// stream's DSP/FX chain on the mixer thread, then through volume and pan, and
// played by an SDL2 output device or by device 0, "No sound", which consumes
// the mix silently on a real-time clock.
//
// Environment switches (ours):
//   KC_AUDIO_DEVICE=nosound  device -1 means device 0 and SDL is never touched
//                            (headless runs, CTest).
//   KC_AUDIO_TAP=file.wav    device 0 writes its post-volume/pan mix there as
//                            16-bit stereo 44100 Hz WAVE (tests listen to fades).
//
// Failures: every call sets the calling thread's last error, read with
// BASS_ErrorGetCode (BASS_OK after success). Calls answering BOOL give FALSE,
// handles 0, QWORD queries (QWORD)-1, DWORD queries (DWORD)-1 and
// BASS_ChannelBytes2Seconds -1.0 on failure. A freed or unknown handle gives
// BASS_ERROR_HANDLE. Handles are never reused within a process.
//
// Threads: every call may be made from any thread. DSP procedures run on the
// mixer thread; once BASS_ChannelRemoveDSP, BASS_StreamFree or
// BASS_ChannelStop returned, no procedure of that object runs any more.
// BASS_Free joins the mixer, so it must not be called from a DSP procedure.

#include <cstdint>

using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using BOOL = int;
using HSTREAM = DWORD;
using HSYNC = DWORD;
using HDSP = DWORD;
using HFX = DWORD;
using HPLUGIN = DWORD;

// Error codes. 2, 41 and 43 are relied upon by callers; the rest are ours.
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;  // the file cannot be opened
constexpr int BASS_ERROR_DRIVER = 3;    // the output device failed to open
constexpr int BASS_ERROR_HANDLE = 5;    // unknown or freed handle
constexpr int BASS_ERROR_POSITION = 7;  // position outside the stream
constexpr int BASS_ERROR_INIT = 8;      // no device initialised
constexpr int BASS_ERROR_ALREADY = 14;  // already initialised / already so
constexpr int BASS_ERROR_ILLTYPE = 19;  // unknown option or attribute
constexpr int BASS_ERROR_ILLPARAM = 20; // bad parameter value
constexpr int BASS_ERROR_DEVICE = 23;   // no such device
constexpr int BASS_ERROR_NOPLAY = 24;   // the channel is not playing
constexpr int BASS_ERROR_NOTAVAIL = 37; // not available (here: URL streams)
constexpr int BASS_ERROR_FILEFORM = 41; // no decodable audio in the file
constexpr int BASS_ERROR_VERSION = 43;  // add-on version refused
constexpr int BASS_ERROR_UNKNOWN = -1;

// BASS_Init flags: none are used. Device numbers: 0 "No sound", 1 the SDL
// default output ("Default"), 2.. the SDL outputs by name; -1 the default.
constexpr DWORD BASS_DEVICE_ENABLED = 1;
constexpr DWORD BASS_DEVICE_DEFAULT = 2;
constexpr DWORD BASS_DEVICE_INIT = 4;

struct BASS_DEVICEINFO {
    const char *name;   // UTF-8; valid for the life of the process
    const char *driver; // "null" or "sdl"
    DWORD flags;        // BASS_DEVICE_*
};

// Configuration options for BASS_SetConfig / BASS_GetConfig. Values that
// cannot be honoured (0 or negative buffers and periods) are refused.
constexpr DWORD BASS_CONFIG_BUFFER = 0;           // ms of decoded audio kept ahead (stored)
constexpr DWORD BASS_CONFIG_UPDATEPERIOD = 1;     // ms; stored
constexpr DWORD BASS_CONFIG_CURVE_VOL = 3;        // 0 linear, 1 logarithmic
constexpr DWORD BASS_CONFIG_CURVE_PAN = 4;        // 0 linear, 1 logarithmic
constexpr DWORD BASS_CONFIG_FLOATDSP = 5;         // readable flag; the chain is float anyway
constexpr DWORD BASS_CONFIG_NET_TIMEOUT = 11;     // ms
constexpr DWORD BASS_CONFIG_NET_BUFFER = 12;      // ms
constexpr DWORD BASS_CONFIG_PAUSE_NOPLAY = 13;    // stored
constexpr DWORD BASS_CONFIG_NET_PREBUF = 15;      // percent
constexpr DWORD BASS_CONFIG_NET_PROXY = 17;       // pointer option
constexpr DWORD BASS_CONFIG_REC_BUFFER = 19;      // stored
constexpr DWORD BASS_CONFIG_NET_PLAYLIST = 21;    // 1 follows .pls/.m3u
constexpr DWORD BASS_CONFIG_NET_AGENT = 16;       // pointer option
constexpr DWORD BASS_CONFIG_UPDATETHREADS = 24;   // stored
constexpr DWORD BASS_CONFIG_DEV_BUFFER = 27;      // ms a sound card keeps queued at least
constexpr DWORD BASS_CONFIG_NET_READTIMEOUT = 37; // ms (10000), 0 waits for ever

// Stream flags.
constexpr DWORD BASS_UNICODE = 0x80000000u;      // the file name is UTF-16
constexpr DWORD BASS_STREAM_AUTOFREE = 0x40000u; // freed when it stops or ends
constexpr DWORD BASS_STREAM_BLOCK = 0x100000u;
constexpr DWORD BASS_STREAM_STATUS = 0x800000u;

constexpr DWORD BASS_POS_BYTE = 0;

// BASS_ChannelIsActive answers.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Attributes.
constexpr DWORD BASS_ATTRIB_VOL = 2;      // 0..1
constexpr DWORD BASS_ATTRIB_PAN = 3;      // -1..1
constexpr DWORD BASS_ATTRIB_BITRATE = 12; // read only: kbit/s of the source, 0 when unknown

// BASS_ChannelGetData: the low bits are a byte count; BASS_DATA_FLOAT asks
// for float samples instead of 16-bit ones.
constexpr DWORD BASS_DATA_FLOAT = 0x40000000u;

// Sync kinds. Procedures run on the library's notification thread.
constexpr DWORD BASS_SYNC_DOWNLOAD = 7;
constexpr DWORD BASS_SYNC_META = 4;

struct BASS_CHANNELINFO {
    DWORD freq;    // sample rate of the stream, Hz
    DWORD chans;   // channel count
    DWORD flags;   // the BASS_STREAM_* flags given at creation
    DWORD ctype;   // 0: ours does not classify
    DWORD origres; // bits per sample of the source, 0 when unknown
};

// DSP procedure: buffer holds interleaved 32-bit float samples of the
// channel, length is in bytes; the procedure works in place.
using DSPPROC = void(HDSP handle, DWORD channel, void *buffer, DWORD length, void *user);
using SYNCPROC = void(HSYNC handle, DWORD channel, DWORD data, void *user);

// Init, devices, version, configuration.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void *window, void *clsid);
BOOL BASS_Free();
DWORD BASS_GetDevice();
BOOL BASS_SetDevice(DWORD device);
// Ours: moves the initialised output to another device of the table (-1:
// the default device, as for BASS_Init); the
// streams keep their state and go on from where they are (what the old
// device still had queued, about 100 ms, is skipped). The same device is a
// success that changes nothing. Errors: BASS_ERROR_INIT without BASS_Init,
// BASS_ERROR_DEVICE for a number outside the table, BASS_ERROR_DRIVER when
// the device cannot be opened (the old output goes on).
BOOL kcMoveOutput(DWORD device);
// Ours: TRUE when the initialised output device went away (unplugged, or
// its sound server ended). The streams play on into nothing, their
// positions advancing, until kcReopenOutput. FALSE without BASS_Init.
BOOL kcOutputLost();
// Ours: opens the device of a lost output again, connecting anew to its
// sound server; the streams keep their state and go on from where they are.
// An output not lost is a success that changes nothing. Errors:
// BASS_ERROR_INIT without BASS_Init, BASS_ERROR_DRIVER when the device
// cannot be opened (the output stays lost; a later call tries again).
BOOL kcReopenOutput();
BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO *info);
DWORD BASS_GetVersion();
int BASS_ErrorGetCode();
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);
// The text is copied at call time; null clears it.
BOOL BASS_SetConfigPtr(DWORD option, const void *value);

// Streams. BASS_StreamCreateFile opens and probes the file but decodes
// nothing before play; mem must be FALSE, offset and length 0 (the whole
// file). Errors: BASS_ERROR_INIT, BASS_ERROR_FILEOPEN (missing, unreadable,
// not a regular file), BASS_ERROR_FILEFORM (no decodable audio),
// BASS_ERROR_TIMEOUT (40: the file's disk or share did not answer within
// BASS_CONFIG_NET_READTIMEOUT, the stations' data wait). The file is read
// on a thread of its own (KcFileSource): a disk or share that stops
// answering stalls the stream, holds no other thread, and shows in
// kcFileReadWaitMs.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void *file, QWORD offset, QWORD length, DWORD flags);
// How long a file stream's reader has been waiting for the file in one
// read, in ms; 0 while it waits for none, and for network streams and
// freed handles. A player takes a wait past its data wait for a file that
// stopped arriving.
DWORD kcFileReadWaitMs(DWORD handle);
// Network streams: see platform/audio/net/kcaudionet.h.
HSTREAM BASS_StreamCreateURL(const char *url, DWORD offset, DWORD flags, void *proc, void *user);
BOOL BASS_StreamFree(HSTREAM handle);

// Channels. Byte positions count 16-bit samples of the stream's own rate and
// channel count. GetPosition is what is being heard.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode);
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD position, DWORD mode);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD position);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double seconds);
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO *info);
// Setting an attribute cancels a running slide of it; a slide changes the
// value linearly from where it is to the target over ms, block by block.
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float *value);
BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD ms);
// The most recent post-chain, pre-volume samples that are being heard;
// answers the bytes written (fewer than asked when less history exists).
DWORD BASS_ChannelGetData(DWORD handle, void *buffer, DWORD length);
// Adds a procedure to the channel's chain; higher priority runs first, equal
// priorities in the order added.
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC *proc, void *user, int priority);
BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp);
// Syncs are kept with the channel until it is freed and run on the
// notification thread; file streams fire neither kind. Other kinds are
// refused with BASS_ERROR_ILLTYPE.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC *proc, void *user);

#endif // KCAUDIO_H
