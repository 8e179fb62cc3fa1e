#ifndef KCHOTKEYMANAGER_H
#define KCHOTKEYMANAGER_H

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class KcHotkey;
class KcHotkeyGroup;

// The owner of every hot-key group: holds the enable mask (KeyKind bits),
// applies or cancels the pending keys, keeps one key out of two groups, and
// stores the whole set as the hot-key document kept in the settings. One per
// process, created on first use; the quit processor disposes of it. GUI
// thread only.
class KcHotkeyManager : public QObject
{
    Q_OBJECT

public:
    // The bits of the enable mask: which kinds of key are in force.
    enum KeyKind {
        LocalKeys = 0x1,
        AlternateKeys = 0x2,
        GlobalKeys = 0x4,
    };

    static KcHotkeyManager *instance(QObject *parent = nullptr);
    ~KcHotkeyManager() override;

    int mask() const { return enableMask; }
    void setMask(int mask) { enableMask = mask; }

    // A new group with the name, appended; emits dataChanged().
    KcHotkeyGroup *addGroup(const QString &name);
    int count() const { return int(groups.size()); }
    // Null when out of range or not found.
    KcHotkeyGroup *groupAt(int index) const { return groups.value(index); }
    KcHotkeyGroup *groupById(const QVariant &id) const;

    // Clears data and writes the hot-key document into it.
    void save(QByteArray &data) const;
    // Reads a document's pending keys into the existing groups and hot
    // keys; false for a parse error or another version (nothing changed)
    // and for a known group without a name (earlier groups stay loaded). A
    // global key that may not be one (KcHotkey::isGlobalKey), as an older
    // version stored any, is left out, logged and kept among the refused
    // keys.
    bool load(const QByteArray &data);

    // A global key a document held that load() left out, and its hot key.
    struct RefusedKey {
        QPointer<KcHotkey> hotkey;
        QKeySequence key;
    };
    // The refused keys not taken yet, in the order met; a key once taken is
    // not offered again in this run: the Hotkeys page tells each once.
    QList<RefusedKey> takeRefusedKeys();

Q_SIGNALS:
    void dataChanged();
    void groupChanged(int groupIndex);
    void hotkeyChanged(int groupIndex, int index);

public Q_SLOTS:
    void applyChanges();
    void cancelChanges();

private Q_SLOTS:
    void onChangeGroup();
    void onChangeHotkey(int index, int type);

private:
    explicit KcHotkeyManager(QObject *parent);

    QList<KcHotkeyGroup *> groups;
    QList<RefusedKey> refused;
    int refusedTaken = 0; // the first ones were taken
    int enableMask = LocalKeys | AlternateKeys | GlobalKeys;
};

#endif // KCHOTKEYMANAGER_H
