#include "plugins/bassengine/kcbassstationfailure.h"

#include "sdk/kasoundengineplugin.h"

#include <QDebug>

QString KcBassStationFailure::message(KcUrlFailure failure, int httpStatus)
{
    switch (failure) {
    case KcUrlFailure::NoAnswer:
        return tr("The station does not answer");
    case KcUrlFailure::HttpError:
        return tr("The station answered with HTTP error %1").arg(httpStatus);
    case KcUrlFailure::NotAudio:
        return tr("The station sends no audio stream");
    case KcUrlFailure::Stalled:
        return tr("The station stopped sending");
    case KcUrlFailure::Closed:
        return tr("The station closed the stream");
    case KcUrlFailure::None:
    case KcUrlFailure::Unreachable:
    case KcUrlFailure::Aborted:
        break;
    }
    return tr("Cannot connect to the station");
}

QString KcBassStationFailure::reason(KcUrlFailure failure, int httpStatus)
{
    switch (failure) {
    case KcUrlFailure::NoAnswer:
        return QStringLiteral("no answer");
    case KcUrlFailure::HttpError:
        return QStringLiteral("HTTP error %1").arg(httpStatus);
    case KcUrlFailure::NotAudio:
        return QStringLiteral("not an audio stream");
    case KcUrlFailure::Stalled:
        return QStringLiteral("stalled");
    case KcUrlFailure::Closed:
        return QStringLiteral("closed by the station before it could play");
    case KcUrlFailure::None:
    case KcUrlFailure::Unreachable:
    case KcUrlFailure::Aborted:
        break;
    }
    return QStringLiteral("cannot connect");
}

void KcBassStationFailure::report(const QString &location, KcUrlFailure failure, int httpStatus,
                                  KcSoundEngineConnector &connector)
{
    if (failure == KcUrlFailure::Aborted)
        return;
    qWarning().noquote() << QStringLiteral("KcBassSoundEngine::poll: station %1 failed: %2")
                                .arg(location, reason(failure, httpStatus));
    Q_EMIT connector.error(message(failure, httpStatus));
}
