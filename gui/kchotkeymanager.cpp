/*
 * Builds the process-wide set of hot-key groups, relays their signals, and reads and writes them
 * as XML. A group is appended to the list before its signals are connected, and the relay slots
 * turn sender() into a position in that list, so they work only when a group's signal calls them.
 * Loading creates no groups: it matches the document's elements by id to groups that must already
 * exist with their ids set. Global keys turned down on the way gather in a list that only grows,
 * with a count marking how far it was handed out.
 */
#include "gui/kchotkeymanager.h"

#include "gui/kcguilog.h"

#include <QHash>
#include <QKeySequence>

#include <algorithm>
#include <utility>

#include <pugixml.hpp>

#include "common/kcpugixmlbytearraywriter.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"

namespace
{
KcHotkeyManager *self = nullptr;
}

// The parent counts only in the call that creates the manager; later calls ignore it.
KcHotkeyManager *KcHotkeyManager::instance(QObject *parent)
{
    if (!self)
        self = new KcHotkeyManager(parent);
    return self;
}

KcHotkeyManager::KcHotkeyManager(QObject *parent) : QObject(parent) {}

KcHotkeyManager::~KcHotkeyManager()
{
    // Forgets the pointer, so that a later instance() makes a new manager instead of returning a
    // destroyed one.
    if (self == this)
        self = nullptr;
}

KcHotkeyGroup *KcHotkeyManager::addGroup(const QString &name)
{
    auto *group = new KcHotkeyGroup(this);
    group->setName(name);
    groups.append(group);
    // Connected after naming and appending: nothing setName() emits is relayed, and the slots can
    // already find the group's position.
    connect(group, &KcHotkeyGroup::changed, this, &KcHotkeyManager::onChangeGroup);
    connect(group, &KcHotkeyGroup::dataChanged, this, &KcHotkeyManager::dataChanged);
    connect(group, &KcHotkeyGroup::hotkeyChanged, this, &KcHotkeyManager::onChangeHotkey);
    Q_EMIT dataChanged();
    return group;
}

KcHotkeyGroup *KcHotkeyManager::groupById(const QVariant &id) const
{
    for (KcHotkeyGroup *group : groups) {
        if (group->id() == id)
            return group;
    }
    return nullptr;
}

void KcHotkeyManager::applyChanges()
{
    for (KcHotkeyGroup *group : std::as_const(groups))
        group->applyChanges();
}

void KcHotkeyManager::cancelChanges()
{
    for (KcHotkeyGroup *group : std::as_const(groups))
        group->cancelChanges();
}

void KcHotkeyManager::save(QByteArray &data) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("hotkeymanager");
    // The one version load() accepts. The enable mask is not part of the document.
    root.append_attribute("version").set_value(1);
    for (const KcHotkeyGroup *group : groups)
        group->save(root.append_child("group"));
    data.clear();
    KcPugiXmlByteArrayWriter writer(&data);
    document.save(writer, "\t");
}

bool KcHotkeyManager::load(const QByteArray &data)
{
    pugi::xml_document document;
    if (!document.load_buffer(data.constData(), size_t(data.size())))
        return false;
    const pugi::xml_node root = document.document_element();
    // A missing attribute reads as 0, so a document without a version is turned down too.
    if (root.attribute("version").as_int() != 1)
        return false;

    // Ids are compared as text, the form the document holds them in. An element whose id no group
    // has is skipped and does not fail the load.
    QHash<QString, KcHotkeyGroup *> byId;
    for (KcHotkeyGroup *group : std::as_const(groups))
        byId.insert(group->id().toString(), group);
    QList<std::pair<KcHotkey *, QKeySequence>> refusedHere;
    bool loaded = true;
    for (pugi::xml_node element : root.children("group")) {
        KcHotkeyGroup *group = byId.value(QString::fromUtf8(element.child("id").text().get()));
        if (group && !group->load(element, &refusedHere)) {
            loaded = false;
            break;
        }
    }
    // Also reached after a group failed, so keys refused up to then are still reported. The
    // comparison covers keys already taken, so loading the same document again neither logs nor
    // offers them twice.
    for (const auto &[hotkey, key] : std::as_const(refusedHere)) {
        const bool known = std::any_of(refused.cbegin(), refused.cend(), [&](const RefusedKey &kept) {
            return kept.hotkey == hotkey && kept.key == key;
        });
        if (known)
            continue;
        qCWarning(lcGui).noquote() << QStringLiteral("KcHotkeyManager::load: the global key %1 of \"%2\" is "
                                                     "not used: without Ctrl, Alt or Super it would be taken "
                                                     "from every program")
                                          .arg(key.toString(QKeySequence::PortableText), hotkey->name());
        refused.append({hotkey, key});
    }
    return loaded;
}

QList<KcHotkeyManager::RefusedKey> KcHotkeyManager::takeRefusedKeys()
{
    QList<RefusedKey> taken;
    // With three keys kept and two taken, the loop starts at 2 and the count becomes 3. An entry
    // whose hot key was destroyed meanwhile has a null pointer: it is left out, yet counts as
    // taken.
    for (qsizetype i = std::exchange(refusedTaken, int(refused.size())); i < refused.size(); ++i)
        if (refused.at(i).hotkey)
            taken.append(refused.at(i));
    return taken;
}

void KcHotkeyManager::onChangeGroup()
{
    const int position = int(groups.indexOf(qobject_cast<KcHotkeyGroup *>(sender())));
    if (position < 0) {
        qCWarning(lcGui) << "KcHotkeyManager::onChangeGroup: group not found";
        return;
    }
    Q_EMIT groupChanged(position);
}

void KcHotkeyManager::onChangeHotkey(int index, int type)
{
    auto *group = qobject_cast<KcHotkeyGroup *>(sender());
    const int position = int(groups.indexOf(group));
    if (position < 0) {
        qCWarning(lcGui) << "KcHotkeyManager::onChangeHotkey: group not found";
        return;
    }
    const KcHotkey *hotkey = group->hotkeyAt(index);
    const QKeySequence key = hotkey ? hotkey->key(type) : QKeySequence();
    // A new name or a cleared key cannot clash with another group, so it is only announced.
    if (type == KcHotkey::NameChanged || key.isEmpty()) {
        Q_EMIT hotkeyChanged(position, index);
        return;
    }
    for (KcHotkeyGroup *other : std::as_const(groups)) {
        // The sending group is skipped, as the key just set there would itself be a match.
        if (other != group && other->clearKey(key))
            return;
    }
}
