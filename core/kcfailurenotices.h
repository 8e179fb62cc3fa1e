#ifndef KCFAILURENOTICES_H
#define KCFAILURENOTICES_H

#include "common/kchandovertarget.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

// Tells the user of work the player could not finish in the background: a
// write of the settings, a playlist, the library or a recording that failed.
// A failure belongs to a source: its kind and, within the kind, what failed
// (a playlist, a recording; empty for the kind as a whole). Each source is
// told once: its first report is logged with its reason and announced by
// signalNotice(); a further report of that source is logged when its text
// differs from the last one logged, and not announced, until resolved() says
// the source works again. A failure that repeats every few seconds gives
// one line in the log and one message on screen; two failing playlists give
// two of each, and one that recovers leaves the other standing. A save that
// works again (recovered()) withdraws its message: signalWithdrawn() names
// the text signalNotice() told.
//
// report() and resolved() may be called from any thread; signalNotice() is
// emitted in the thread the notices live in (the GUI thread).
class KcFailureNotices : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Settings, Playlist, Library, Capture };
    Q_ENUM(Kind)

    static KcFailureNotices *instance();

    explicit KcFailureNotices(QObject *parent = nullptr);
    ~KcFailureNotices() override;

    // text is the whole message for the user, naming what was lost and why.
    void report(Kind kind, const QString &source, const QString &text);
    void report(Kind kind, const QString &text) { report(kind, QString(), text); }
    // The source succeeded again; its next failure is told again.
    void resolved(Kind kind, const QString &source);
    void resolved(Kind kind) { resolved(kind, QString()); }
    // As resolved(), for a failure that is over once the source succeeds (a
    // save that works again has stored what had been lost): its message is
    // withdrawn.
    void recovered(Kind kind, const QString &source);
    void recovered(Kind kind) { recovered(kind, QString()); }
    // The last texts of the sources not resolved, in the order they were
    // first told: what is lost when the player quits now.
    QStringList outstanding() const;

Q_SIGNALS:
    void signalNotice(KcFailureNotices::Kind kind, const QString &text);
    // A recovered source's text, as signalNotice() told it; emitted like it.
    void signalWithdrawn(KcFailureNotices::Kind kind, const QString &text);

private:
    struct Failure {
        Kind kind;
        QString source;
        QString text;
        // The text signalNotice() told.
        QString told;
    };

    mutable QMutex mutex;
    QList<Failure> failures;
    // The signals, from any thread to the notices' own.
    KcHandOverTarget announcements{this};
};

#endif // KCFAILURENOTICES_H
