/*
 * Owns the hot keys of one group, keeps a key from being used twice among them, and stores them as
 * XML. Each change of a hot key arrives in onChangeHotkey(), which clears the same key elsewhere
 * in the group and passes the change on as hotkeyChanged(). Since load() uses the ordinary
 * setters, loaded keys take this path too and stay pending until applyChanges().
 */
#include "gui/kchotkeygroup.h"

#include "gui/kcguilog.h"

#include <QHash>
#include <QKeySequence>
#include <QUuid>

#include "gui/kchotkey.h"

namespace
{
// The type names in the XML. The index is the ChangeType less one, so LocalChanged (1) is entry 0,
// and save() lists its keys in the same order; changing the order would give stored keys another
// type.
const char *const KeyTypes[] = {"local", "alternate", "global"};
}

KcHotkeyGroup::KcHotkeyGroup(QObject *parent) : QObject(parent), groupId(QUuid::createUuid().toString()) {}

KcHotkeyGroup::~KcHotkeyGroup()
{
    deleteHotkeys();
}

void KcHotkeyGroup::deleteHotkeys()
{
    qDeleteAll(hotkeys);
    hotkeys.clear();
}

void KcHotkeyGroup::setName(const QString &name)
{
    groupName = name;
    Q_EMIT changed();
}

KcHotkey *KcHotkeyGroup::addHotkey(const QString &name)
{
    auto *hotkey = new KcHotkey(this);
    // Named before it is connected, so the group emits a single changed(), and only once the hot
    // key is in the list.
    hotkey->setName(name);
    hotkeys.append(hotkey);
    connect(hotkey, &KcHotkey::changed, this, &KcHotkeyGroup::onChangeHotkey);
    Q_EMIT changed();
    return hotkey;
}

KcHotkey *KcHotkeyGroup::hotkeyById(const QVariant &id) const
{
    for (KcHotkey *hotkey : hotkeys) {
        if (hotkey->id() == id)
            return hotkey;
    }
    return nullptr;
}

int KcHotkeyGroup::indexOf(const KcHotkey *hotkey) const
{
    return int(hotkeys.indexOf(hotkey));
}

void KcHotkeyGroup::applyChanges()
{
    for (KcHotkey *hotkey : std::as_const(hotkeys))
        hotkey->applyChanges();
}

void KcHotkeyGroup::cancelChanges()
{
    for (KcHotkey *hotkey : std::as_const(hotkeys))
        hotkey->cancelChanges();
}

// Clears the first match and stops. The setter emits changed(), so listeners hear of it through
// onChangeHotkey(). An empty key equals any cell without a key, so the result means something only
// for a key that is not empty.
bool KcHotkeyGroup::clearKey(const QKeySequence &key)
{
    for (KcHotkey *hotkey : std::as_const(hotkeys)) {
        for (int type = KcHotkey::LocalChanged; type <= KcHotkey::GlobalChanged; ++type) {
            if (hotkey->key(type) == key) {
                hotkey->setKey(type, QKeySequence());
                return true;
            }
        }
    }
    return false;
}

void KcHotkeyGroup::onChangeHotkey(int type)
{
    auto *sender = qobject_cast<KcHotkey *>(this->sender());
    const int index = indexOf(sender);
    // A null sender is not in the list either, so this return also guards the use of sender below.
    if (index < 0) {
        qCWarning(lcGui) << "KcHotkeyGroup::onChangeHotkey: hotkey not found";
        return;
    }
    const QKeySequence key = sender->key(type);
    // An empty key cannot clash, so it is reported like a new name, with NameChanged.
    if (type == KcHotkey::NameChanged || key.isEmpty()) {
        Q_EMIT hotkeyChanged(index, KcHotkey::NameChanged);
        return;
    }
    for (KcHotkey *hotkey : std::as_const(hotkeys)) {
        for (int cell = KcHotkey::LocalChanged; cell <= KcHotkey::GlobalChanged; ++cell) {
            // Only the changed cell itself is skipped. The other cells of the same hot key are
            // compared too, so giving its local key to its global cell clears the local one.
            if (hotkey == sender && cell == type)
                continue;
            if (hotkey->key(cell) == key) {
                // This setter re-enters the slot with an empty key. If hot key 2 takes Ctrl+P as
                // its global key from hot key 0, listeners get (0, NameChanged) and then (2,
                // NameChanged).
                hotkey->setKey(cell, QKeySequence());
                Q_EMIT hotkeyChanged(index, KcHotkey::NameChanged);
                return;
            }
        }
    }
    // A type other than NameChanged tells the listener that a key was set and that no other cell
    // of this group held it.
    Q_EMIT hotkeyChanged(index, type);
}

void KcHotkeyGroup::save(pugi::xml_node group) const
{
    group.append_child("name").text().set(groupName.toUtf8().constData());
    pugi::xml_node list = group.append_child("hotkeys");
    for (const KcHotkey *hotkey : hotkeys) {
        const QKeySequence keys[] = {hotkey->localKey(), hotkey->alternateKey(), hotkey->globalKey()};
        // A hot key without any key gets no element at all, and an empty key of a listed hot key
        // is left out as well.
        if (keys[0].isEmpty() && keys[1].isEmpty() && keys[2].isEmpty())
            continue;
        pugi::xml_node element = list.append_child("hotkey");
        element.append_attribute("id").set_value(hotkey->id().toString().toUtf8().constData());
        element.append_attribute("name").set_value(hotkey->name().toUtf8().constData());
        for (int i = 0; i < 3; ++i) {
            if (keys[i].isEmpty())
                continue;
            pugi::xml_node key = element.append_child("key");
            key.append_attribute("type").set_value(KeyTypes[i]);
            // Portable text does not depend on the user's language or platform, and load() parses
            // the same format.
            key.text().set(keys[i].toString(QKeySequence::PortableText).toUtf8().constData());
        }
    }
    group.append_child("id").text().set(groupId.toString().toUtf8().constData());
}

bool KcHotkeyGroup::load(const pugi::xml_node &group, QList<std::pair<KcHotkey *, QKeySequence>> *refused)
{
    const pugi::xml_node nameNode = group.child("name");
    // The only failure, found before anything has been changed.
    if (!nameNode)
        return false;
    setName(QString::fromUtf8(nameNode.text().get()));

    QHash<QString, KcHotkey *> byId;
    // Should two hot keys share an id, the later one replaces the earlier in the hash and receives
    // the stored keys.
    for (KcHotkey *hotkey : std::as_const(hotkeys))
        byId.insert(hotkey->id().toString(), hotkey);
    for (pugi::xml_node element : group.child("hotkeys").children("hotkey")) {
        KcHotkey *hotkey = byId.value(QString::fromUtf8(element.attribute("id").value()));
        // An id that the group does not have is skipped. Hot keys that the XML does not name are
        // not reset here.
        if (!hotkey)
            continue;
        for (pugi::xml_node key : element.children("key")) {
            // As a QByteArray the type is compared by its content; two plain char pointers would
            // be compared by address.
            const QByteArray type = key.attribute("type").value();
            const QKeySequence sequence =
                QKeySequence::fromString(QString::fromUtf8(key.text().get()), QKeySequence::PortableText);
            if (type == KeyTypes[0])
                hotkey->setLocalKey(sequence);
            else if (type == KeyTypes[1])
                hotkey->setAlternateKey(sequence);
            else if (type == KeyTypes[2] && (sequence.isEmpty() || KcHotkey::isGlobalKey(sequence[0])))
                hotkey->setGlobalKey(sequence);
            else if (type == KeyTypes[2]) {
                // A stored global key such as a plain F is not put in place: the cell is emptied
                // and the pair goes to refused, which must therefore not be null. Ctrl+F passes
                // the test above. Only the first combination of a sequence is tested.
                hotkey->setGlobalKey(QKeySequence());
                refused->append({hotkey, sequence});
            }
        }
    }
    return true;
}
