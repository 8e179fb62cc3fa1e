#ifndef KCSECONDSTART_H
#define KCSECONDSTART_H

#include <QStringList>

class KcSingleApplication;

// What a second start of the player does: it asks the running player to come
// to the front ("activate") and then, in a second message, to open the
// absolute paths of its file and folder arguments, as the running player does
// with its own command line. GUI thread only.
class KcSecondStart
{
public:
    // From the new process: both messages within 5000 ms in all; false when
    // the running player did not answer. Arguments resolve against the
    // current folder; those naming nothing are dropped.
    static bool handOver(KcSingleApplication &app, const QStringList &arguments);
    // In the running player: opens the paths of every message that carries
    // some, through the core engine.
    static void listen(KcSingleApplication &app);

    // The message that carries paths, and the paths of a message (empty for
    // any other message).
    static QString openMessage(const QStringList &paths);
    static QStringList openedPaths(const QString &message);
};

#endif // KCSECONDSTART_H
