#ifndef KCBASSSETTINGS_H
#define KCBASSSETTINGS_H

#include <QObject>
#include <QString>

class QDataStream;
struct KcProxySettings;

// The sound engine's own settings: buffer lengths, network time-outs and
// pre-buffer, update behaviour and the volume and panning curves, plus the
// proxy and user agent that come from the player's internet settings.
// Owned by the engine; GUI thread only.
//
// The blob (save/load) holds thirteen items in a fixed order, 43 bytes with
// QDataStream's defaults; proxy and agent are not part of it. load() reads
// into temporaries and changes nothing unless the whole blob of version 1 was
// read. apply() pushes the twelve options to the library, which refuses
// values it cannot honour (a zero buffer or update period) and keeps its
// previous value for them.
class KcBassSettings : public QObject
{
    Q_OBJECT
public:
    static constexpr int proxyBufferSize = 1024;
    // How long a station may send nothing before its stream ends as stalled;
    // 0 would wait for ever.
    static constexpr int defaultNetReadTimeout = 10000;

    explicit KcBassSettings(QObject *parent = nullptr);

    // The fixed defaults, then every option the library answers.
    void loadDefaults();
    // All twelve options in order; true only when the library took each one.
    bool apply();
    void save(QDataStream &stream) const;
    void load(QDataStream &stream);
    // Proxy and user agent into the library. A proxy text that does not fit
    // the proxy buffer is refused: false, and the proxy stays as it was.
    bool setProxy(const KcProxySettings &proxySettings);

    // The process-wide proxy buffer the library is given as its proxy text.
    static char *proxyBuffer();

    int bufferLength = 500;
    int deviceBufferLength = 40;
    int recordBufferLength = 2000;
    int netBufferLength = 5000;
    bool pauseNoPlay = true;
    int updatePeriod = 100;
    int updateThreads = 1;
    int netPrebuffer = 75;
    int netReadTimeout = defaultNetReadTimeout;
    int netTimeout = 5000;
    QString proxy;
    QString agent;
    bool logarithmicVolume = false;
    bool logarithmicPanning = false;

private:
    QByteArray m_agentBytes; // handed to the library until the next setProxy
};

#endif // KCBASSSETTINGS_H
