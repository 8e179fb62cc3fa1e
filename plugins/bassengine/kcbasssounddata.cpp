/*
 * Reads levels, samples and spectra of a stream from the library and brings them into the form
 * displays expect. The stereo calls go through split(), which fetches the interleaved values of
 * all channels into a temporary array and picks out two. The other calls let the library write
 * straight into the caller's array. No state is kept between calls.
 */
#include "plugins/bassengine/kcbasssounddata.h"

#include "platform/audio/dsp/kcaudiodata.h"
#include "sdk/kasoundengineplugin.h"

#include <vector>

namespace
{
// The library answers 0 for nothing and (DWORD)-1 for an error.
bool delivered(DWORD answer)
{
    return answer != 0 && answer != DWORD(-1);
}

int channelsOf(HSTREAM stream)
{
    // A handle the library does not know, 0 included, gives 0 channels, and split() then answers
    // false.
    BASS_CHANNELINFO info{};
    return BASS_ChannelGetInfo(stream, &info) ? static_cast<int>(info.chans) : 0;
}

// Reads `values` values per channel of type T with the request flags, then
// copies channel 0 to left and channel 1 (or 0 again for mono) to right.
template <typename T>
bool split(HSTREAM stream, int values, DWORD flags, DWORD bytesPerChannel, T *left, T *right)
{
    const int channels = channelsOf(stream);
    if (channels <= 0 || values <= 0)
        return false;
    // Zero-filled, so that when the library delivers less than was asked for, the rest reads as
    // silence.
    std::vector<T> all(static_cast<size_t>(values) * channels, T{});
    // The product is formed before the flags are joined: 512 frames of 16-bit stereo ask for 512 *
    // 2 * 2 = 2048 bytes.
    if (!delivered(BASS_ChannelGetData(stream, all.data(), bytesPerChannel * channels | flags)))
        return false;
    const int second = channels > 1 ? 1 : 0;
    for (int i = 0; i < values; ++i) {
        left[i] = all[static_cast<size_t>(i) * channels];
        // Values lie channel by channel within each frame: with six channels, frame 1 takes left
        // from index 6 and right from index 7.
        right[i] = all[static_cast<size_t>(i) * channels + second];
    }
    return true;
}
} // namespace

QPair<int, int> KcBassSoundData::levelsFromWord(DWORD word)
{
    // Full level 32768 gives 100 and 16384 gives 50; the multiplication comes before the shift to
    // keep the fraction.
    return {static_cast<int>((word & 0xFFFF) * 100 >> 15), static_cast<int>((word >> 16) * 100 >> 15)};
}

QPair<int, int> KcBassSoundData::levels(HSTREAM stream)
{
    const DWORD word = BASS_ChannelGetLevel(stream);
    return word == DWORD(-1) ? qMakePair(0, 0) : levelsFromWord(word);
}

bool KcBassSoundData::waveDataStereo16(HSTREAM stream, int frames, short *left, short *right)
{
    return split(stream, frames, 0, DWORD(frames) * 2, left, right);
}

bool KcBassSoundData::waveDataStereoFloat(HSTREAM stream, int frames, float *left, float *right)
{
    return split(stream, frames, BASS_DATA_FLOAT, DWORD(frames) * 4, left, right);
}

bool KcBassSoundData::waveData16(HSTREAM stream, int count, short *buffer)
{
    // The count covers all channels together, so 1024 values of a stereo stream are 512 frames,
    // still interleaved.
    return count > 0 && delivered(BASS_ChannelGetData(stream, buffer, DWORD(count) * 2));
}

bool KcBassSoundData::waveDataFloat(HSTREAM stream, int count, float *buffer)
{
    return count > 0 && delivered(BASS_ChannelGetData(stream, buffer, DWORD(count) * 4 | BASS_DATA_FLOAT));
}

bool KcBassSoundData::spectrumStereo(HSTREAM stream, int size, float *left, float *right)
{
    const int count = fftValueCount(size);
    if (count == 0)
        return false;
    // With FFT requests the low bits carry the size code, not a byte count.
    const DWORD request = (BASS_DATA_FFT256 + DWORD(size - 1)) | BASS_DATA_FFT_INDIVIDUAL;
    return split(stream, count, request, 0, left, right);
}

bool KcBassSoundData::spectrum(HSTREAM stream, int size, float *buffer)
{
    if (fftValueCount(size) == 0)
        return false;
    // Without the individual flag the library combines the channels into one spectrum; the array
    // needs room for fftValueCount(size) values.
    return delivered(BASS_ChannelGetData(stream, buffer, BASS_DATA_FFT256 + DWORD(size - 1)));
}
