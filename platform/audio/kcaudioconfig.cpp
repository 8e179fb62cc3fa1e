/*
 * Keeps the numeric options in an array of atomics indexed directly by option number, and the two
 * texts under a mutex. The constructor fills in the defaults; set and get consult known before
 * they touch the array, which also keeps the index in range. Both of them and setText leave their
 * outcome in KcAudioError, while the two text getters leave the last error alone.
 */
#include "platform/audio/kcaudioconfig.h"

#include "platform/audio/kcaudioerror.h"

#include <climits>

KcAudioConfig::KcAudioConfig()
{
    // Gives the slots that belong to no option a defined value too.
    for (auto &value : m_values)
        value.store(0);
    m_values[slot(BASS_CONFIG_BUFFER)] = 500;
    m_values[slot(BASS_CONFIG_UPDATEPERIOD)] = 100;
    m_values[slot(BASS_CONFIG_UPDATETHREADS)] = 1;
    m_values[slot(BASS_CONFIG_DEV_BUFFER)] = 40;
    m_values[slot(BASS_CONFIG_REC_BUFFER)] = 2000;
    m_values[slot(BASS_CONFIG_NET_BUFFER)] = 5000;
    m_values[slot(BASS_CONFIG_NET_PREBUF)] = 75;
    m_values[slot(BASS_CONFIG_NET_TIMEOUT)] = 5000;
    m_values[slot(BASS_CONFIG_NET_READTIMEOUT)] = 10000;
    m_values[slot(BASS_CONFIG_PAUSE_NOPLAY)] = 1;
    m_values[slot(BASS_CONFIG_CURVE_VOL)] = 0;
    m_values[slot(BASS_CONFIG_CURVE_PAN)] = 0;
    m_values[slot(BASS_CONFIG_NET_PLAYLIST)] = 0;
    m_values[slot(BASS_CONFIG_FLOATDSP)] = 0;
}

// The gate in front of m_values: an option number is used as the raw index into kSlots (40)
// entries, the highest one listed being 37. A new option needs a case here, a number below kSlots
// and, unless 0 suits it, a default in the constructor. The pointer options are left out, so set
// and get refuse them.
bool KcAudioConfig::known(DWORD option)
{
    switch (option) {
    case BASS_CONFIG_BUFFER:
    case BASS_CONFIG_UPDATEPERIOD:
    case BASS_CONFIG_UPDATETHREADS:
    case BASS_CONFIG_DEV_BUFFER:
    case BASS_CONFIG_REC_BUFFER:
    case BASS_CONFIG_NET_BUFFER:
    case BASS_CONFIG_NET_PREBUF:
    case BASS_CONFIG_NET_TIMEOUT:
    case BASS_CONFIG_NET_READTIMEOUT:
    case BASS_CONFIG_PAUSE_NOPLAY:
    case BASS_CONFIG_CURVE_VOL:
    case BASS_CONFIG_CURVE_PAN:
    case BASS_CONFIG_NET_PLAYLIST:
    case BASS_CONFIG_FLOATDSP:
        return true;
    default:
        return false;
    }
}

bool KcAudioConfig::set(DWORD option, DWORD value)
{
    if (!known(option))
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, false);
    // Values arrive as DWORD; a negative int shows up as a huge number.
    const bool negative = value > DWORD(INT_MAX);
    bool valid = !negative;
    switch (option) {
    case BASS_CONFIG_BUFFER:
    case BASS_CONFIG_UPDATEPERIOD:
    case BASS_CONFIG_UPDATETHREADS:
    case BASS_CONFIG_DEV_BUFFER:
    case BASS_CONFIG_REC_BUFFER:
    case BASS_CONFIG_NET_BUFFER:
    case BASS_CONFIG_NET_TIMEOUT:
        valid = valid && value > 0;
        break;
    // A percentage, 0 to 100 inclusive.
    case BASS_CONFIG_NET_PREBUF:
        valid = valid && value <= 100;
        break;
    case BASS_CONFIG_PAUSE_NOPLAY:
    case BASS_CONFIG_CURVE_VOL:
    case BASS_CONFIG_CURVE_PAN:
    case BASS_CONFIG_NET_PLAYLIST:
    case BASS_CONFIG_FLOATDSP:
        // A switch: the bound of 1 already shuts out negative values, so the earlier result need
        // not be combined.
        valid = value <= 1;
        break;
    // BASS_CONFIG_NET_READTIMEOUT ends up here: 0 is legal for it, so it needs no more than the
    // check for negatives.
    default:
        break;
    }
    // A refused value leaves the stored one in force.
    if (!valid)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, false);
    m_values[slot(option)] = value;
    return KcAudioError::ok(true);
}

bool KcAudioConfig::get(DWORD option, DWORD &value) const
{
    if (!known(option))
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, false);
    value = m_values[slot(option)].load();
    return KcAudioError::ok(true);
}

bool KcAudioConfig::setText(DWORD option, const char *text)
{
    std::lock_guard lock(m_textLock);
    if (option == BASS_CONFIG_NET_PROXY) {
        // The flag and the text change under one lock, so proxyText cannot pair the flag of one
        // call with the text of another.
        m_proxySet = text != nullptr;
        m_proxy = text ? text : "";
        return KcAudioError::ok(true);
    }
    if (option == BASS_CONFIG_NET_AGENT) {
        m_agent = text ? text : "";
        return KcAudioError::ok(true);
    }
    return KcAudioError::fail(BASS_ERROR_ILLTYPE, false);
}

std::optional<std::string> KcAudioConfig::proxyText() const
{
    std::lock_guard lock(m_textLock);
    if (!m_proxySet)
        return std::nullopt;
    return m_proxy;
}

std::string KcAudioConfig::agentText() const
{
    std::lock_guard lock(m_textLock);
    return m_agent;
}
