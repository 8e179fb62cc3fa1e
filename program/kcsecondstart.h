#ifndef KCSECONDSTART_H
#define KCSECONDSTART_H

#include "platform/singleapplication/kcsingleapplication.h"

#include <QStringList>

// What a second start of the player does: it asks the running player to come
// to the front ("activate") and then, in a second message, to open its
// arguments, as the running player does with its own command line. GUI
// thread only.
class KcSecondStart
{
public:
    // From the new process: both messages within 5000 ms in all; answers
    // Received when both were taken, else how the first that was not was
    // answered (Refused: the running player quits, and this start is to run
    // in its place). Arguments resolve against the current folder without
    // being looked at (the running player looks, and tells what names
    // nothing); stream addresses (KcStreamAddress) go as they are.
    static KcSingleApplication::Delivery handOver(KcSingleApplication &app, const QStringList &arguments);

    // In the running player, from before the start-up on: the paths of every
    // message that carries some are held until ready(), then opened through
    // the core engine as they come.
    explicit KcSecondStart(KcSingleApplication &app);
    // The core engine has started: held paths are opened now.
    void ready();

    // The message that carries paths, and the paths of a message (empty for
    // any other message).
    static QString openMessage(const QStringList &paths);
    static QStringList openedPaths(const QString &message);

private:
    void take(const QStringList &paths);

    bool engineReady = false;
    QStringList held;
};

#endif // KCSECONDSTART_H
