#ifndef KCBASSSOUNDDATA_H
#define KCBASSSOUNDDATA_H

#include "platform/audio/kcaudio.h"

#include <QPair>

// What the engine hands to displays and visualizations from the current
// stream: levels, sample data and spectra, read from the library into the
// caller's arrays. Every call answers false (or levels (0, 0)) when the
// library has nothing or fails, and then writes nothing into split arrays.
// Split variants take channel 0 as left and channel 1 as right whatever the
// stream's channel count (a mono channel goes to both), and never write more
// than frames or fftValueCount(size) values per array. Spectrum sizes outside
// 1 .. 7 answer false and write nothing. GUI thread.
class KcBassSoundData
{
public:
    // Library level word (low 16 bits left, high right, 0 .. 32768) on the
    // player's 0 .. 100 scale: value * 100 >> 15.
    static QPair<int, int> levelsFromWord(DWORD word);

    static QPair<int, int> levels(HSTREAM stream);
    static bool waveDataStereo16(HSTREAM stream, int frames, short *left, short *right);
    static bool waveDataStereoFloat(HSTREAM stream, int frames, float *left, float *right);
    static bool waveData16(HSTREAM stream, int count, short *buffer);
    static bool waveDataFloat(HSTREAM stream, int count, float *buffer);
    static bool spectrumStereo(HSTREAM stream, int size, float *left, float *right);
    static bool spectrum(HSTREAM stream, int size, float *buffer);
};

#endif // KCBASSSOUNDDATA_H
