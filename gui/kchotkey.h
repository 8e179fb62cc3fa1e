#ifndef KCHOTKEY_H
#define KCHOTKEY_H

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class KcGlobalShortcut;
class QShortcut;
class QWidget;

// One player action with three keys: a local and an alternate key, active
// while the application has the focus, and a global key, active whatever
// program has it. Each key is kept twice: pending (what the settings dialog
// edits) and applied (what is in force); applyChanges() puts the pending
// keys into force, enabled by the manager's mask. GUI thread only.
class KcHotkey : public QObject
{
    Q_OBJECT

public:
    // What changed(type) names.
    enum ChangeType { NameChanged = 0, LocalChanged = 1, AlternateChanged = 2, GlobalChanged = 3 };

    explicit KcHotkey(QObject *parent = nullptr);

    // Whether combination may be a global key, which is taken from every
    // other program: it holds Ctrl, Alt or Super, or it is a function, media
    // or launch key. Letters, digits, Backspace, Return, Space and arrows,
    // also with Shift, may not.
    static bool isGlobalKey(QKeyCombination combination);

    QString name() const { return hotkeyName; }
    QVariant id() const { return hotkeyId; }
    void setId(const QVariant &id) { hotkeyId = id; }
    QKeySequence localKey() const { return pendingLocal; }
    QKeySequence alternateKey() const { return pendingAlternate; }
    QKeySequence globalKey() const { return pendingGlobal; }
    // The pending key of a change type (1 local, 2 alternate, 3 global).
    QKeySequence key(int type) const;

    // Each setter stores the pending value and emits changed(), also when
    // the value is the same.
    void setName(const QString &name);
    void setLocalKey(const QKeySequence &key);
    void setAlternateKey(const QKeySequence &key);
    void setGlobalKey(const QKeySequence &key);
    void setKey(int type, const QKeySequence &key);

    // Makes the local and the alternate shortcut on parent with the applied
    // keys and the context; both trigger activated(). Called again after
    // the windows are rebuilt; the previous shortcuts, when still alive, go.
    void createShortcuts(QWidget *parent, Qt::ShortcutContext context);
    // Puts the pending keys into force: local and alternate only once their
    // shortcuts exist; each kind enabled by its bit of the manager's mask.
    void applyChanges();
    // Pending keys back to the applied ones (the global one as registered);
    // emits nothing.
    void cancelChanges();

Q_SIGNALS:
    void activated();
    void changed(int type);

private:
    QKeySequence appliedLocal;
    QKeySequence appliedAlternate;
    QKeySequence pendingLocal;
    QKeySequence pendingAlternate;
    QKeySequence pendingGlobal;
    // The windows that own the shortcuts may go first (a skin switch).
    QPointer<QShortcut> localShortcut;
    QPointer<QShortcut> alternateShortcut;
    KcGlobalShortcut *globalShortcut;
    QString hotkeyName;
    QVariant hotkeyId;
};

#endif // KCHOTKEY_H
