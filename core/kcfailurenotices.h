#ifndef KCFAILURENOTICES_H
#define KCFAILURENOTICES_H

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

// Tells the user of work the player could not finish in the background: a
// write of the settings, a playlist, the library or a recording that failed.
// Each kind is told once: its first report is logged with its reason and
// announced by signalNotice(); further reports of that kind are dropped
// until resolved() says the kind works again, so a failure that repeats
// every few seconds gives one line in the log and one message on screen.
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
    void report(Kind kind, const QString &text);
    // The kind succeeded again; its next failure is told again.
    void resolved(Kind kind);

Q_SIGNALS:
    void signalNotice(KcFailureNotices::Kind kind, const QString &text);

private:
    QMutex mutex;
    QSet<Kind> told;
};

#endif // KCFAILURENOTICES_H
