/*
 * Moves the sound engine's settings between three places: the public fields, the library's
 * configuration and a binary blob. loadDefaults() fills the fields from the library, apply()
 * pushes them back, and save() and load() write and read the blob in one shared order. Loading a
 * blob changes the fields only, so apply() has to follow before the library notices. Proxy and
 * user agent take their own way through setProxy(), which hands the library pointers to memory
 * that has to outlive the call.
 */
#include "plugins/bassengine/kcbasssettings.h"

#include "platform/audio/kcaudio.h"
#include "plugins/bassengine/kcbassenginelog.h"
#include "sdk/kasoundengineplugin.h"

#include <QDataStream>

#include <cstring>

namespace
{

// Raise this whenever the blob's items or their order change, because load() turns away every
// other version. The size follows from ten 4-byte ints, this one included, and three 1-byte bools:
// 40 + 3 = 43.
constexpr int blobVersion = 1;

void takeConfig(DWORD option, int &field)
{
    const DWORD value = BASS_GetConfig(option);
    // The library answers (DWORD)-1 for an option it cannot give; the field then keeps the fixed
    // default set before.
    if (value != DWORD(-1))
        field = int(value);
}

void takeConfig(DWORD option, bool &field)
{
    const DWORD value = BASS_GetConfig(option);
    if (value != DWORD(-1))
        field = value != 0;
}

} // namespace

KcBassSettings::KcBassSettings(QObject *parent) : QObject(parent) {}

char *KcBassSettings::proxyBuffer()
{
    // Static because the library keeps the pointer it is given; every settings object in the
    // process shares this one buffer.
    static char buffer[proxyBufferSize] = {};
    return buffer;
}

void KcBassSettings::loadDefaults()
{
    bufferLength = 500;
    deviceBufferLength = 40;
    recordBufferLength = 2000;
    netBufferLength = 5000;
    pauseNoPlay = true;
    updatePeriod = 100;
    updateThreads = 1;
    netPrebuffer = 75;
    netReadTimeout = defaultNetReadTimeout;
    netTimeout = 5000;
    proxy.clear();
    agent.clear();
    logarithmicVolume = false;
    logarithmicPanning = false;

    // These come after the fixed values, so an answer from the library wins over them.
    takeConfig(BASS_CONFIG_BUFFER, bufferLength);
    takeConfig(BASS_CONFIG_DEV_BUFFER, deviceBufferLength);
    takeConfig(BASS_CONFIG_REC_BUFFER, recordBufferLength);
    takeConfig(BASS_CONFIG_NET_BUFFER, netBufferLength);
    takeConfig(BASS_CONFIG_PAUSE_NOPLAY, pauseNoPlay);
    takeConfig(BASS_CONFIG_UPDATEPERIOD, updatePeriod);
    takeConfig(BASS_CONFIG_UPDATETHREADS, updateThreads);
    takeConfig(BASS_CONFIG_NET_PREBUF, netPrebuffer);
    takeConfig(BASS_CONFIG_NET_READTIMEOUT, netReadTimeout);
    takeConfig(BASS_CONFIG_NET_TIMEOUT, netTimeout);
    takeConfig(BASS_CONFIG_CURVE_VOL, logarithmicVolume);
    takeConfig(BASS_CONFIG_CURVE_PAN, logarithmicPanning);
}

bool KcBassSettings::apply()
{
    const std::pair<DWORD, DWORD> options[] = {
        {BASS_CONFIG_BUFFER, DWORD(bufferLength)},
        {BASS_CONFIG_DEV_BUFFER, DWORD(deviceBufferLength)},
        {BASS_CONFIG_REC_BUFFER, DWORD(recordBufferLength)},
        {BASS_CONFIG_NET_BUFFER, DWORD(netBufferLength)},
        {BASS_CONFIG_PAUSE_NOPLAY, DWORD(pauseNoPlay)},
        {BASS_CONFIG_UPDATEPERIOD, DWORD(updatePeriod)},
        {BASS_CONFIG_UPDATETHREADS, DWORD(updateThreads)},
        {BASS_CONFIG_NET_PREBUF, DWORD(netPrebuffer)},
        {BASS_CONFIG_NET_READTIMEOUT, DWORD(netReadTimeout)},
        {BASS_CONFIG_NET_TIMEOUT, DWORD(netTimeout)},
        {BASS_CONFIG_CURVE_VOL, DWORD(logarithmicVolume)},
        {BASS_CONFIG_CURVE_PAN, DWORD(logarithmicPanning)},
    };
    bool all = true;
    for (const auto &[option, value] : options) {
        // A refused option does not end the loop; the ones after it are still pushed.
        if (!BASS_SetConfig(option, value))
            all = false;
    }
    return all;
}

void KcBassSettings::save(QDataStream &stream) const
{
    // The order has to match the reads in load(). The pre-buffer comes before the pause flag here,
    // unlike the order in apply().
    stream << blobVersion << bufferLength << deviceBufferLength << recordBufferLength << netBufferLength
           << netPrebuffer << pauseNoPlay << updatePeriod << updateThreads << netReadTimeout << netTimeout
           << logarithmicVolume << logarithmicPanning;
}

void KcBassSettings::load(QDataStream &stream)
{
    int version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok || version != blobVersion)
        return;
    int buffer, device, record, net, prebuffer, period, threads, readTimeout, timeout;
    bool noPlay, volumeCurve, panCurve;
    stream >> buffer >> device >> record >> net >> prebuffer >> noPlay >> period >> threads >> readTimeout >>
        timeout >> volumeCurve >> panCurve;
    // One check after all the reads is enough, since a stream that ran short keeps its error
    // status through the later reads.
    if (stream.status() != QDataStream::Ok) {
        qCWarning(lcBassEngine) << "KcBassSettings::load: the settings blob is truncated, nothing taken";
        return;
    }
    bufferLength = buffer;
    deviceBufferLength = device;
    recordBufferLength = record;
    netBufferLength = net;
    netPrebuffer = prebuffer;
    pauseNoPlay = noPlay;
    updatePeriod = period;
    updateThreads = threads;
    netReadTimeout = readTimeout;
    netTimeout = timeout;
    logarithmicVolume = volumeCurve;
    logarithmicPanning = panCurve;
}

bool KcBassSettings::setProxy(const KcProxySettings &proxySettings)
{
    bool ok = true;
    if (proxySettings.enabled) {
        QString text;
        if (!proxySettings.server.isEmpty()) {
            // A user name goes in only together with a password. A full text looks like
            // user:password@host:8080, and port 0 leaves the port out.
            if (!proxySettings.userName.isEmpty() && !proxySettings.password.isEmpty())
                text = proxySettings.userName + ':' + proxySettings.password + '@';
            text += proxySettings.server;
            if (proxySettings.port != 0)
                text += ':' + QString::number(proxySettings.port);
        }
        const QByteArray bytes = text.toLocal8Bit();
        // The terminating zero needs a place too: 1023 bytes fit, 1024 are refused.
        if (bytes.size() >= proxyBufferSize) {
            qCWarning(lcBassEngine) << "KcBassSettings::setProxy: proxy text of" << bytes.size()
                                    << "bytes is too long, refused";
            ok = false;
        } else {
            proxy = text;
            // The extra byte copies the zero that QByteArray keeps behind its data.
            std::memcpy(proxyBuffer(), bytes.constData(), size_t(bytes.size()) + 1);
            ok = BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, proxyBuffer()) != 0;
        }
    } else {
        // A null pointer tells the library to use no proxy.
        BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, nullptr);
    }
    // The user agent is set even when the proxy was refused. Its bytes live in a member so that
    // the pointer given to the library stays valid after this call returns.
    agent = proxySettings.userAgent;
    m_agentBytes = agent.toLocal8Bit();
    if (!BASS_SetConfigPtr(BASS_CONFIG_NET_AGENT, m_agentBytes.constData()))
        ok = false;
    return ok;
}
