#ifndef KCAUDIOENCODE_H
#define KCAUDIOENCODE_H

// Capture of our audio library: records what a channel plays into a WAVE
// file, in place of the encoding add-on of the proprietary library. Only
// plain PCM files are written (16-bit at the channel's rate and channel
// count); the samples are taken after the channel's DSP/FX chain and before
// volume and pan, from the call on.
//
// An encoder ends with its channel: when the channel is freed (BASS_StreamFree,
// BASS_ChannelStop or the end of an auto-free stream), the file's header is
// written and the file closed before the freeing call returns.
//
// Failures set the calling thread's error (BASS_ErrorGetCode):
// BASS_ERROR_HANDLE for an unknown or freed channel, BASS_ERROR_NOTAVAIL
// without BASS_ENCODE_PCM or with an encoder procedure (not supported),
// BASS_ERROR_CREATE when the file cannot be created (errno then tells the
// system's reason), BASS_ERROR_ILLPARAM for no file name. A file that fails
// later (a write error, a full disk) is reported through the encoder's
// notification. Threads: any.

#include "platform/audio/kcaudio.h"

using HENCODE = DWORD;
using ENCODEPROC = void(HENCODE handle, DWORD channel, const void *buffer, DWORD length, void *user);
using ENCODENOTIFYPROC = void(HENCODE handle, DWORD status, void *user);

constexpr int BASS_ERROR_CREATE = 33; // the output file cannot be created

constexpr DWORD BASS_ENCODE_PCM = 0x40;         // write a WAVE file named by cmdline
constexpr DWORD BASS_ENCODE_AUTOFREE = 0x40000; // end with the channel (always so here)

constexpr DWORD BASS_ENCODE_NOTIFY_ENCODER = 1; // the file failed: nothing more is recorded

// Starts recording the channel into the file cmdline (UTF-8), created or
// truncated. proc and user must be null.
HENCODE BASS_Encode_Start(DWORD handle, const char *cmdline, DWORD flags, ENCODEPROC *proc, void *user);
// Sets the procedure told, once, when the encoder's file fails (status
// BASS_ENCODE_NOTIFY_ENCODER): on the encoder's writer thread, or on the
// thread that stops it or frees its channel. errno holds the system's reason
// during the call. proc may be null (no more notifications); user must stay
// valid until the encoder ended. False with BASS_ERROR_HANDLE for an
// unknown or ended encoder.
BOOL BASS_Encode_SetNotify(HENCODE handle, ENCODENOTIFYPROC *proc, void *user);
// Stops every encoder of the channel: writes what is queued (also without
// queue), finalises the header and closes the file before it returns. False
// with BASS_ERROR_HANDLE when the channel has no encoder (also when it ended
// with its channel).
BOOL BASS_Encode_StopEx(DWORD handle, BOOL queue);

#endif // KCAUDIOENCODE_H
