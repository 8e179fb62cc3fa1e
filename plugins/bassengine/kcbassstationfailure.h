#ifndef KCBASSSTATIONFAILURE_H
#define KCBASSSTATIONFAILURE_H

#include "platform/audio/net/kcaudionet.h"

#include <QCoreApplication>
#include <QString>

class KcSoundEngineConnector;

// What the player is told when a station fails: one message for its display
// (the connector's error) and one warning line for the log naming the
// station and the reason, "KcBassSoundEngine::poll: station <address>
// failed: <reason>". An aborted station (stopped by the player) is no
// failure and reports nothing. played: the station had played (a close is
// then logged as one after playing). GUI thread.
class KcBassStationFailure
{
    Q_DECLARE_TR_FUNCTIONS(KcBassStationFailure)
public:
    static void report(const QString &location, KcUrlFailure failure, int httpStatus,
                       KcSoundEngineConnector &connector, bool played = false);

private:
    // The text for the display, translated.
    static QString message(KcUrlFailure failure, int httpStatus);
    // The reason for the log, in English.
    static QString reason(KcUrlFailure failure, int httpStatus, bool played);
};

#endif // KCBASSSTATIONFAILURE_H
