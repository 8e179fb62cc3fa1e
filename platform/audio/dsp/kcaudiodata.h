#ifndef KCAUDIODATA_H
#define KCAUDIODATA_H

// Sound data of our audio library beyond plain samples: spectra through
// BASS_ChannelGetData and output levels. Both read the channel's post-chain,
// pre-volume history aligned with what is being heard.
//
// Failures answer (DWORD)-1 and set the calling thread's error:
// BASS_ERROR_HANDLE for an unknown or freed channel, BASS_ERROR_ILLPARAM for
// a null buffer or a transform size code past BASS_DATA_FFT16384 (nothing is
// written then). Threads: any; no allocation per call once a thread has asked
// for a size.

#include "platform/audio/kcaudio.h"

// BASS_ChannelGetData requests for spectra: seven consecutive codes for
// transforms of 256 .. 16384 samples, answering half as many magnitudes
// (floats, lowest frequency first, bin k at k * rate / size, a full-scale
// sine centred on a bin reads 1.0; Hann window; zero-padded when less history
// exists). Of all channels mixed, or with BASS_DATA_FFT_INDIVIDUAL one
// transform per channel, interleaved.
constexpr DWORD BASS_DATA_FFT256 = 0x80000000u;
constexpr DWORD BASS_DATA_FFT512 = 0x80000001u;
constexpr DWORD BASS_DATA_FFT1024 = 0x80000002u;
constexpr DWORD BASS_DATA_FFT2048 = 0x80000003u;
constexpr DWORD BASS_DATA_FFT4096 = 0x80000004u;
constexpr DWORD BASS_DATA_FFT8192 = 0x80000005u;
constexpr DWORD BASS_DATA_FFT16384 = 0x80000006u;
constexpr DWORD BASS_DATA_FFT_INDIVIDUAL = 0x10;

// Peak of the last 20 ms: left (even channels) in the low word, right (odd
// channels) in the high word, each 0 .. 32768; a mono channel in both.
DWORD BASS_ChannelGetLevel(DWORD handle);

// The spectrum part of BASS_ChannelGetData: request has BASS_DATA_FFT256 set.
// Answers the bytes written.
class KcAudioSpectrumData
{
public:
    static DWORD fetch(DWORD handle, void *buffer, DWORD request);
};

#endif // KCAUDIODATA_H
