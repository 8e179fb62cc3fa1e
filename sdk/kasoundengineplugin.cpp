#include "sdk/kasoundengineplugin.h"

#include <QMetaType>
#include <QMutexLocker>
#include <QStringDecoder>

KcSoundEngineConnector::KcSoundEngineConnector(QObject *parent) : QObject(parent) {}

KcSoundEngineConnector::~KcSoundEngineConnector() = default;

void registerSoundEngineMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<KeTagName>("KeTagName");
        qRegisterMetaType<QMap<KeTagName, QString>>("QMap<KeTagName,QString>");
        qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE");
        return true;
    }();
    (void)registered;
}

KaSoundEnginePlugin::KaSoundEnginePlugin() = default;

KaSoundEnginePlugin::~KaSoundEnginePlugin() = default;

void KaSoundEnginePlugin::setTransferState(const KcEngineTransferState &state)
{
    m_transferState = state;
}

KcEngineTransferState KaSoundEnginePlugin::transferState()
{
    return m_transferState;
}

void KaSoundEnginePlugin::setTextDecoder(const TextDecoder &decoder)
{
    QMutexLocker locker(&m_textDecoderLock);
    m_textDecoder = decoder;
}

QString KaSoundEnginePlugin::decodeText(const QByteArray &text) const
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString unicode = utf8.decode(text);
    if (!utf8.hasError())
        return unicode;
    TextDecoder decoder;
    {
        QMutexLocker locker(&m_textDecoderLock);
        decoder = m_textDecoder;
    }
    // The decoder runs the detector plug-ins: never under the lock.
    return decoder ? decoder(text.constData(), int(text.size())) : QString::fromLatin1(text);
}
