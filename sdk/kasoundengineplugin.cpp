#include "sdk/kasoundengineplugin.h"

#include <QMetaType>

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
