/*
 * Keeps the keys of one action and turns them into live shortcuts. The setters store a pending key
 * and announce it through changed(), but no shortcut notices until applyChanges() compares pending
 * with applied and updates what differs. cancelChanges() copies the other way. The global key has
 * no applied member here, because the KcGlobalShortcut itself holds it.
 */
#include "gui/kchotkey.h"

#include <QShortcut>
#include <QUuid>
#include <QWidget>

#include "gui/kchotkeymanager.h"
#include "platform/x11/kcglobalshortcut.h"

namespace
{
void applyShortcut(QShortcut *shortcut, QKeySequence &applied, const QKeySequence &pending, bool enabled)
{
    // The key is set only when it differs, but the enabled state is refreshed each time, because
    // the manager's mask can change while the key stays the same.
    if (applied != pending) {
        applied = pending;
        shortcut->setKey(applied);
    }
    shortcut->setEnabled(enabled);
}
} // namespace

KcHotkey::KcHotkey(QObject *parent)
    : QObject(parent), globalShortcut(new KcGlobalShortcut(this)), hotkeyId(QUuid::createUuid().toString())
{
    connect(globalShortcut, &KcGlobalShortcut::activated, this, &KcHotkey::activated);
}

bool KcHotkey::isGlobalKey(QKeyCombination combination)
{
    // Shift is left out of the test on purpose. Ctrl+A passes here; Shift+A does not, and since
    // its key lies in neither range below, the result is false.
    if (combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const int key = combination.key();
    // Qt numbers the function keys F1 to F35 in one run, and the media,
    // volume and launch keys from Back on.
    return (key >= Qt::Key_F1 && key <= Qt::Key_F35) || (key >= Qt::Key_Back && key <= Qt::Key_MediaLast);
}

QKeySequence KcHotkey::key(int type) const
{
    switch (type) {
    case LocalChanged:
        return pendingLocal;
    case AlternateChanged:
        return pendingAlternate;
    case GlobalChanged:
        return pendingGlobal;
    default:
        // A name change has no key. KcHotkeyGroup::onChangeHotkey() asks for the key before it
        // looks at the type, so NameChanged has to give an empty sequence.
        return QKeySequence();
    }
}

void KcHotkey::setName(const QString &name)
{
    hotkeyName = name;
    Q_EMIT changed(NameChanged);
}

void KcHotkey::setLocalKey(const QKeySequence &key)
{
    pendingLocal = key;
    Q_EMIT changed(LocalChanged);
}

void KcHotkey::setAlternateKey(const QKeySequence &key)
{
    pendingAlternate = key;
    Q_EMIT changed(AlternateChanged);
}

void KcHotkey::setGlobalKey(const QKeySequence &key)
{
    pendingGlobal = key;
    Q_EMIT changed(GlobalChanged);
}

void KcHotkey::setKey(int type, const QKeySequence &key)
{
    switch (type) {
    case LocalChanged:
        setLocalKey(key);
        break;
    case AlternateChanged:
        setAlternateKey(key);
        break;
    case GlobalChanged:
        setGlobalKey(key);
        break;
    default:
        break;
    }
}

void KcHotkey::createShortcuts(QWidget *parent, Qt::ShortcutContext context)
{
    // Shortcuts left on windows that outlive a rebuild would make the key
    // ambiguous, and Qt fires neither.
    delete localShortcut;
    delete alternateShortcut;
    const int mask = KcHotkeyManager::instance()->mask();
    // Made with the applied key, not the pending one, so that rebuilding the windows during an
    // edit does not put an unconfirmed key into force.
    localShortcut = new QShortcut(appliedLocal, parent);
    localShortcut->setContext(context);
    localShortcut->setEnabled(mask & KcHotkeyManager::LocalKeys);
    connect(localShortcut, &QShortcut::activated, this, &KcHotkey::activated);
    alternateShortcut = new QShortcut(appliedAlternate, parent);
    alternateShortcut->setContext(context);
    alternateShortcut->setEnabled(mask & KcHotkeyManager::AlternateKeys);
    connect(alternateShortcut, &QShortcut::activated, this, &KcHotkey::activated);
}

void KcHotkey::applyChanges()
{
    const int mask = KcHotkeyManager::instance()->mask();
    // Without a shortcut the pending key is not copied to the applied one. If this runs before
    // createShortcuts(), the shortcuts are made with the old applied keys, and a further
    // applyChanges() is needed to bring in the pending ones.
    if (localShortcut)
        applyShortcut(localShortcut, appliedLocal, pendingLocal, mask & KcHotkeyManager::LocalKeys);
    if (alternateShortcut)
        applyShortcut(alternateShortcut, appliedAlternate, pendingAlternate,
                      mask & KcHotkeyManager::AlternateKeys);
    if (globalShortcut->shortcut() != pendingGlobal)
        globalShortcut->setShortcut(pendingGlobal);
    globalShortcut->setEnabled(mask & KcHotkeyManager::GlobalKeys);
}

void KcHotkey::cancelChanges()
{
    pendingLocal = appliedLocal;
    pendingAlternate = appliedAlternate;
    pendingGlobal = globalShortcut->shortcut();
}
