/*
 * Words one failure twice, untranslated for the log and translated for the player, choosing by the
 * sign of waitedMs: -1 means opening, 10000 gives "no data for 10000 ms".
 */
#include "plugins/bassengine/kcbassfilefailure.h"

#include "plugins/bassengine/kcbassenginelog.h"
#include "sdk/kasoundengineplugin.h"

void KcBassFileFailure::report(const QString &location, qint64 waitedMs, KcSoundEngineConnector &connector)
{
    const bool opening = waitedMs < 0;
    // Both arguments go in with one arg() call, so a path that contains "%2" is not itself filled
    // in.
    qCWarning(lcBassEngine).noquote()
        << QStringLiteral("KcBassSoundEngine::poll: file %1 failed: %2")
               .arg(location, opening
                                  ? QStringLiteral("its disk or share did not answer while it was opened")
                                  : QStringLiteral("its disk or share stopped answering (no data for %1 ms)")
                                        .arg(waitedMs));
    Q_EMIT connector.sourceLost(opening ? tr("The file's disk or network share does not answer")
                                        : tr("The file stopped arriving: its disk or network share does "
                                             "not answer"));
}
