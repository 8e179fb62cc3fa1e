#ifndef KCHOTKEYGROUP_H
#define KCHOTKEYGROUP_H

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <pugixml.hpp>

#include <utility>

class KcHotkey;

// A named group of hot keys (owned, in order of creation) that keeps the
// pending keys of its hot keys free of duplicates: a key set in one cell
// clears the first equal cell of the group. GUI thread only.
class KcHotkeyGroup : public QObject
{
    Q_OBJECT

public:
    explicit KcHotkeyGroup(QObject *parent = nullptr);
    ~KcHotkeyGroup() override;

    QString name() const { return groupName; }
    void setName(const QString &name);
    QVariant id() const { return groupId; }
    void setId(const QVariant &id) { groupId = id; }

    // A new hot key with the name, appended; emits changed().
    KcHotkey *addHotkey(const QString &name);
    int count() const { return int(hotkeys.size()); }
    // Null when out of range or not found.
    KcHotkey *hotkeyAt(int index) const { return hotkeys.value(index); }
    KcHotkey *hotkeyById(const QVariant &id) const;
    int indexOf(const KcHotkey *hotkey) const;

    void applyChanges();
    void cancelChanges();
    // Clears the first pending key equal to key; false when none is.
    bool clearKey(const QKeySequence &key);

    // This group's element of the hot-key document (name, hot keys with
    // keys, id) and back; load fails without a "name" child. A global key
    // that KcHotkey::isGlobalKey refuses (an older version took any) is not
    // set: the hot key is left without a global key, and the key is added
    // to refused with its hot key.
    void save(pugi::xml_node group) const;
    bool load(const pugi::xml_node &group, QList<std::pair<KcHotkey *, QKeySequence>> *refused);

Q_SIGNALS:
    void changed();
    void hotkeyChanged(int index, int type);
    void dataChanged();

public Q_SLOTS:
    void onChangeHotkey(int type);

private:
    void deleteHotkeys();

    QList<KcHotkey *> hotkeys;
    QString groupName;
    QVariant groupId;
};

#endif // KCHOTKEYGROUP_H
