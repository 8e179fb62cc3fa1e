/*
 * Tells a failed station to the log and then to the player. Both texts come from the one table row
 * that wordingOf() picks, so they name the same cause, except that a close after playing gets its
 * own log text. report() drives the lookup through reason() and message().
 */
#include "plugins/bassengine/kcbassstationfailure.h"

#include "plugins/bassengine/kcbassenginelog.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kcaddressmask.h"

namespace
{

// What each failure is called: on the display (translated) and in the log.
// "%1" stands for the HTTP status. The last row serves every failure without
// a row of its own.
struct Wording {
    KcUrlFailure failure;
    // QT_TRANSLATE_NOOP only marks the text; tr() in message() translates it, so the context must
    // stay the class name.
    const char *message;
    const char *reason;
};

constexpr Wording wordings[] = {
    {KcUrlFailure::NoAnswer, QT_TRANSLATE_NOOP("KcBassStationFailure", "The station does not answer"),
     "no answer"},
    {KcUrlFailure::HttpError,
     QT_TRANSLATE_NOOP("KcBassStationFailure", "The station answered with HTTP error %1"), "HTTP error %1"},
    {KcUrlFailure::NotAudio, QT_TRANSLATE_NOOP("KcBassStationFailure", "The station sends no audio stream"),
     "not an audio stream"},
    {KcUrlFailure::Stalled, QT_TRANSLATE_NOOP("KcBassStationFailure", "The station stopped sending"),
     "stalled"},
    {KcUrlFailure::Closed, QT_TRANSLATE_NOOP("KcBassStationFailure", "The station closed the stream"),
     "closed by the station before it could play"},
    {KcUrlFailure::Unreachable, QT_TRANSLATE_NOOP("KcBassStationFailure", "Cannot connect to the station"),
     "cannot connect"},
};

const Wording &wordingOf(KcUrlFailure failure)
{
    for (const Wording &wording : wordings) {
        if (wording.failure == failure)
            return wording;
    }
    // None has no row, for example, and gets "cannot connect". Add new rows above the last one, or
    // this fallback changes.
    return std::end(wordings)[-1];
}

QString withStatus(QString text, KcUrlFailure failure, int httpStatus)
{
    return failure == KcUrlFailure::HttpError ? text.arg(httpStatus) : text;
}

} // namespace

QString KcBassStationFailure::message(KcUrlFailure failure, int httpStatus)
{
    return withStatus(tr(wordingOf(failure).message), failure, httpStatus);
}

QString KcBassStationFailure::reason(KcUrlFailure failure, int httpStatus, bool played)
{
    // The table row says "before it could play", which would be untrue here.
    if (played && failure == KcUrlFailure::Closed)
        return QStringLiteral("closed by the station after it played");
    return withStatus(QString::fromLatin1(wordingOf(failure).reason), failure, httpStatus);
}

void KcBassStationFailure::report(const QString &location, KcUrlFailure failure, int httpStatus,
                                  KcSoundEngineConnector &connector, bool played)
{
    // Aborted has no row either, so without this return it would be told as "Cannot connect to the
    // station".
    if (failure == KcUrlFailure::Aborted)
        return;
    qCWarning(lcBassEngine).noquote()
        << QStringLiteral("KcBassSoundEngine::poll: station %1 failed: %2")
               .arg(KcAddressMask::masked(location), reason(failure, httpStatus, played));
    Q_EMIT connector.error(message(failure, httpStatus));
}
