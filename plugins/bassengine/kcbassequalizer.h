#ifndef KCBASSEQUALIZER_H
#define KCBASSEQUALIZER_H

#include "platform/audio/kcaudio.h"

#include <QList>

// The engine's 18-band equalizer and its pre-amplification: the settings,
// which outlive streams, and the two effects that carry them on the current
// stream while the equalizer is enabled (the peaking equalizer at priority 0,
// the pre-amplification volume at priority 100, so it runs first).
//
// Values on the player's scale run from -100 to 100 and map to -15 .. 15 dB.
// GUI thread only, like the engine.
class KcBassEqualizer
{
public:
    static constexpr int BandCount = 18;

    // value * 1.5 / 10 dB, held to -15 .. 15.
    static float decibelsFromValue(int value);
    // dB / 1.5 * 10, truncated toward zero, held to -100 .. 100.
    static int valueFromDecibels(float decibels);
    // Centre frequency of a band in Hz; 55 for any band outside 1 .. 17.
    static float bandFrequency(int band);

    KcBassEqualizer();

    bool isEnabled() const { return m_enabled; }
    // Enabling puts both effects on the stream; disabling takes them off and
    // clears the memories of the effects left on it.
    void setEnabled(bool enabled, HSTREAM stream);
    // Exactly 18 values, else false and nothing changes; true only with a
    // stream.
    bool setEqualizer(const QList<int> &values, HSTREAM stream);
    QList<int> equalizer() const;
    // A band outside 0 .. 17 does nothing. While disabled the gain is only
    // stored.
    void setBand(int band, int value, HSTREAM stream);
    // 0 for a band outside 0 .. 17.
    int band(int band) const;
    int preamp() const;
    // Stores the value; false without a stream or while disabled.
    bool setPreamp(int value, HSTREAM stream);

    // Puts the stored bands on a new stream; false without a stream.
    bool applyEqualizer(HSTREAM stream);
    // Puts the stored pre-amplification on the stream; false without a stream
    // or while disabled, else the library's answer.
    bool applyPreamp(HSTREAM stream);
    // The handles belonged to a stream that is gone.
    void forgetHandles();

private:
    bool m_enabled = false;
    QList<float> gains;              // dB per band
    float m_preamplification = 1.0f; // dB
    HFX m_equalizerHandle = 0;
    HFX m_preampHandle = 0;
};

#endif // KCBASSEQUALIZER_H
