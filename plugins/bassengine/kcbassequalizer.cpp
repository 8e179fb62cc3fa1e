/*
 * Keeps band gains and pre-amplification in decibels and carries them on a stream as two effects.
 * The setters store first and then apply, so a setting made while disabled or without a stream is
 * used later. The handles are made on first use and then reused, so when the stream is replaced,
 * forgetHandles() must come before the two apply methods; otherwise they would address effects of
 * the old stream.
 */
#include "plugins/bassengine/kcbassequalizer.h"

#include "platform/audio/dsp/kcaudiofx.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Bandwidth = 0.6f; // octaves
constexpr int EqualizerPriority = 0;
// Higher priorities run earlier. The effects of KcBassEffects use priorities 1 to 64, so on a
// shared stream they run between the pre-amplification and the equalizer.
constexpr int PreampPriority = 100;
constexpr float Frequencies[KcBassEqualizer::BandCount] = {
    55, 77, 110, 156, 220, 311, 440, 622, 880, 1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};
} // namespace

float KcBassEqualizer::decibelsFromValue(int value)
{
    // 50 gives 7.5 dB; 200 would give 30 and is held to 15.
    return std::clamp(static_cast<float>(value * 1.5 / 10), -15.0f, 15.0f);
}

int KcBassEqualizer::valueFromDecibels(float decibels)
{
    // The initial pre-amplification of 1 dB reads as 6, because 6.67 is truncated.
    return std::clamp(static_cast<int>(decibels / 1.5 * 10), -100, 100);
}

float KcBassEqualizer::bandFrequency(int band)
{
    return band >= 1 && band < BandCount ? Frequencies[band] : Frequencies[0];
}

KcBassEqualizer::KcBassEqualizer() : gains(BandCount, 0.0f) {}

void KcBassEqualizer::setEnabled(bool enabled, HSTREAM stream)
{
    // Set before the apply calls, as both do nothing while the equalizer is disabled.
    m_enabled = enabled;
    if (enabled) {
        applyEqualizer(stream);
        applyPreamp(stream);
        return;
    }
    if (!stream)
        return;
    BASS_ChannelRemoveFX(stream, m_equalizerHandle);
    BASS_ChannelRemoveFX(stream, m_preampHandle);
    BASS_FXReset(stream);
    // Without this the next enabling would reuse the handles of the removed effects instead of
    // creating new ones.
    forgetHandles();
}

bool KcBassEqualizer::setEqualizer(const QList<int> &values, HSTREAM stream)
{
    if (values.size() != BandCount)
        return false;
    for (int band = 0; band < BandCount; ++band)
        gains[band] = decibelsFromValue(values.at(band));
    // The gains are already stored here, so a false result for a missing stream does not mean that
    // they were lost.
    return applyEqualizer(stream);
}

QList<int> KcBassEqualizer::equalizer() const
{
    QList<int> values;
    for (float gain : gains)
        values << valueFromDecibels(gain);
    return values;
}

void KcBassEqualizer::setBand(int band, int value, HSTREAM stream)
{
    if (band < 0 || band >= BandCount)
        return;
    gains[band] = decibelsFromValue(value);
    if (!stream)
        return;
    // Without the equalizer effect (disabled) the library refuses both calls
    // and the gain waits for the next enabling.
    BASS_BFX_PEAKEQ parameters{};
    // Selects the band that the library fills in. Reading it first lets the gain change alone,
    // with the band's frequency and bandwidth kept.
    parameters.band = band;
    if (!BASS_FXGetParameters(m_equalizerHandle, &parameters))
        return;
    parameters.gain = gains[band];
    BASS_FXSetParameters(m_equalizerHandle, &parameters);
}

int KcBassEqualizer::band(int band) const
{
    return band >= 0 && band < BandCount ? valueFromDecibels(gains.at(band)) : 0;
}

int KcBassEqualizer::preamp() const
{
    return valueFromDecibels(m_preamplification);
}

bool KcBassEqualizer::setPreamp(int value, HSTREAM stream)
{
    m_preamplification = decibelsFromValue(value);
    return applyPreamp(stream);
}

bool KcBassEqualizer::applyEqualizer(HSTREAM stream)
{
    if (!stream)
        return false;
    // True although nothing is applied: the gains are stored and setEnabled() will put them on.
    if (!m_enabled)
        return true;
    if (!m_equalizerHandle)
        m_equalizerHandle = BASS_ChannelSetFX(stream, BASS_FX_BFX_PEAKEQ, EqualizerPriority);
    for (int band = 0; band < BandCount; ++band) {
        const BASS_BFX_PEAKEQ parameters{
            band, Bandwidth, 0.0f, bandFrequency(band), gains.value(band), BASS_BFX_CHANALL};
        // A band at or above half the stream's rate is refused and stays flat.
        BASS_FXSetParameters(m_equalizerHandle, &parameters);
    }
    return true;
}

bool KcBassEqualizer::applyPreamp(HSTREAM stream)
{
    if (!stream || !m_enabled)
        return false;
    if (!m_preampHandle)
        m_preampHandle = BASS_ChannelSetFX(stream, BASS_FX_BFX_VOLUME, PreampPriority);
    // The volume effect takes a linear factor, not decibels: 0 dB gives 1, 15 dB about 5.62 and
    // -15 dB about 0.18.
    const BASS_BFX_VOLUME parameters{0, std::pow(10.0f, m_preamplification / 20.0f)};
    return BASS_FXSetParameters(m_preampHandle, &parameters);
}

void KcBassEqualizer::forgetHandles()
{
    m_equalizerHandle = 0;
    m_preampHandle = 0;
}
