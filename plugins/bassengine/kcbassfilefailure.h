#ifndef KCBASSFILEFAILURE_H
#define KCBASSFILEFAILURE_H

#include <QCoreApplication>
#include <QString>

class KcSoundEngineConnector;

// What the player is told when a file's disk or network share stops
// answering, as it is told of a station that stopped sending: one message
// for its display (the connector's sourceLost, on which the player stops
// rather than moving on to the next file, likely on the same share) and one
// warning line for the log naming the file and the reason,
// "KcBassSoundEngine::poll: file <path> failed: <reason>". waitedMs: how
// long the file's reader has waited in one read; -1 when the file did not
// answer while it was opened. GUI thread.
class KcBassFileFailure
{
    Q_DECLARE_TR_FUNCTIONS(KcBassFileFailure)
public:
    static void report(const QString &location, qint64 waitedMs, KcSoundEngineConnector &connector);
};

#endif // KCBASSFILEFAILURE_H
