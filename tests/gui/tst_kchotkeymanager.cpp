/*
 * Exercises the hot keys from a single group up to the stored document: a key may sit in one cell
 * only, changes are applied or taken back, shortcuts hang on windows, and the XML is written and
 * read. Most cases go through the one manager instance, which holds groups that in turn hold hot
 * keys. cleanup() deletes that instance after each row, so the next call for it starts without
 * groups. A case therefore builds its groups and keys first, attaches its spies after that, and
 * makes the change under test last.
 */
#include <QSignalSpy>
#include <QTest>

#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "platform/x11/kcglobalshortcut.h"
#include "tests/fixtures/defaulthotkeys.h"

namespace
{
const QKeySequence CtrlS(QStringLiteral("Ctrl+S"));
const QKeySequence F5(QStringLiteral("F5"));

// The player's own layout: three groups with fixed ids and their default keys.
void buildPlayerGroups(KcHotkeyManager *manager)
{
    // One hot key per row, with its group repeated, so that the layout is a flat table.
    struct Row {
        const char *group, *groupName, *id, *name, *local, *global;
    };
    // documentRoundTrip() compares what is saved from these rows byte for byte with
    // DefaultHotkeysDocument, so the table and that fixture must change together, their order
    // included.
    const Row rows[] = {
        {"Playback", "Playback", "Pause", "Play/Pause", "Space", ""},
        {"Playback", "Playback", "Stop", "Stop playback", "Ctrl+Space", ""},
        {"Playback", "Playback", "Next", "Next track", "Right", ""},
        {"Playback", "Playback", "Previous", "Previous track", "Left", ""},
        {"Playback", "Playback", "VolumeUp", "Volume up", "Up", ""},
        {"Playback", "Playback", "VolumeDown", "Volume down", "Down", ""},
        {"Playlist", "Playlist", "OpenFiles", "Open files", "Ctrl+O", ""},
        {"Playlist", "Playlist", "Delete", "Delete selected", "Del", ""},
        {"Windows", "Windows", "MinimizeToTray", "Mininize to tray", "Ctrl+W", "Meta+Alt+C"},
    };
    for (const Row &row : rows) {
        // The first row of a group creates it and later rows find it by id. The id must be set at
        // once, or the six Playback rows would make six groups.
        KcHotkeyGroup *group = manager->groupById(QString::fromLatin1(row.group));
        if (!group) {
            group = manager->addGroup(QString::fromLatin1(row.groupName));
            group->setId(QString::fromLatin1(row.group));
        }
        KcHotkey *hotkey = group->addHotkey(QString::fromLatin1(row.name));
        hotkey->setId(QString::fromLatin1(row.id));
        hotkey->setLocalKey(QKeySequence(QString::fromLatin1(row.local)));
        hotkey->setGlobalKey(QKeySequence(QString::fromLatin1(row.global)));
    }
}

} // namespace

class TestKcHotkeyManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void uniqueInsideAGroup_data();
    void uniqueInsideAGroup();
    void uniqueAcrossGroups();
    void applyAndCancel();
    void shortcutsFollowTheWindows();
    void documentRoundTrip();
    void emptyManagerWritesNoGroup();
    void loadRefuses_data();
    void loadRefuses();
    void plainGlobalKeysAreNotLoaded_data();
    void plainGlobalKeysAreNotLoaded();

private:
    // Asks for the instance on every call and keeps no pointer, since cleanup() and
    // documentRoundTrip() delete it.
    KcHotkeyManager *manager() { return KcHotkeyManager::instance(); }
};

// QtTest calls this after every test function and every data row. Without it a row would find the
// groups and keys of the row before.
void TestKcHotkeyManager::cleanup()
{
    delete KcHotkeyManager::instance();
}

void TestKcHotkeyManager::uniqueInsideAGroup_data()
{
    // Two hot keys; "first" holds Ctrl+S as its alternate key and "second"
    // as its local key. A key is then set on one cell.
    QTest::addColumn<int>("hotkey");
    // A plain int, because both setKey() and the hotkeyChanged signal carry the type as one.
    QTest::addColumn<int>("type");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QList<QKeySequence>>("expected"); // first: l, a, g; second: l, a, g
    QTest::addColumn<int>("reportedType");

    const QKeySequence none;
    // Ctrl+S goes to first's local key and its own alternate is cleared, yet second's local key
    // keeps it: one duplicate is removed and the search ends.
    QTest::newRow("own alternate cleared") << 0 << int(KcHotkey::LocalChanged) << CtrlS
                                           << QList<QKeySequence>{CtrlS, none, none, CtrlS, none, none} << 0;
    // Now two cells already hold the key, first's alternate and second's local. Only the earlier
    // one is cleared, even though the other belongs to the hot key being changed. The last report
    // carries 0, while the row below, which clears nothing, gets its own type back.
    QTest::newRow("first duplicate only") << 1 << int(KcHotkey::GlobalChanged) << CtrlS
                                          << QList<QKeySequence>{none, none, none, CtrlS, none, CtrlS} << 0;
    // F5 is held nowhere else, so only its own cell changes. The two Ctrl+S already there are left
    // alone: a duplicate is looked for only for the key being set.
    QTest::newRow("new key, no duplicate")
        << 0 << int(KcHotkey::GlobalChanged) << F5 << QList<QKeySequence>{none, CtrlS, F5, CtrlS, none, none}
        << int(KcHotkey::GlobalChanged);
    // Empty cells are not duplicates of each other, so setting an empty key takes nothing from the
    // rest.
    QTest::newRow("empty clears nothing") << 0 << int(KcHotkey::LocalChanged) << none
                                          << QList<QKeySequence>{none, CtrlS, none, CtrlS, none, none} << 0;
}

void TestKcHotkeyManager::uniqueInsideAGroup()
{
    QFETCH(int, hotkey);
    QFETCH(int, type);
    QFETCH(QKeySequence, key);
    QFETCH(QList<QKeySequence>, expected);
    QFETCH(int, reportedType);

    // A group on its own, without the manager, so that only the rule inside a group can act.
    KcHotkeyGroup group;
    KcHotkey *first = group.addHotkey(QStringLiteral("first"));
    KcHotkey *second = group.addHotkey(QStringLiteral("second"));
    // The starting point, set without running the rules.
    first->blockSignals(true);
    second->blockSignals(true);
    // Both cells hold Ctrl+S on purpose. With signals on, the second call would already have
    // cleared the first.
    first->setAlternateKey(CtrlS);
    second->setLocalKey(CtrlS);
    // Signals must be back before setKey() below, because the group learns of a change through
    // them.
    first->blockSignals(false);
    second->blockSignals(false);

    QSignalSpy changed(&group, &KcHotkeyGroup::hotkeyChanged);
    group.hotkeyAt(hotkey)->setKey(type, key);
    const QList<QKeySequence> actual{first->localKey(),  first->alternateKey(),  first->globalKey(),
                                     second->localKey(), second->alternateKey(), second->globalKey()};
    QCOMPARE(actual, expected);
    QVERIFY(!changed.isEmpty());
    // Clearing a duplicate may send signals of its own, so only the last one is checked: first the
    // index of the hot key, then the type.
    QCOMPARE(changed.last().at(0).toInt(), hotkey);
    QCOMPARE(changed.last().at(1).toInt(), reportedType);
}

void TestKcHotkeyManager::uniqueAcrossGroups()
{
    KcHotkeyGroup *one = manager()->addGroup(QStringLiteral("one"));
    KcHotkeyGroup *two = manager()->addGroup(QStringLiteral("two"));
    KcHotkey *a = one->addHotkey(QStringLiteral("a"));
    KcHotkey *b = two->addHotkey(QStringLiteral("b"));
    KcHotkey *c = two->addHotkey(QStringLiteral("c"));
    b->setGlobalKey(F5);
    // F5 moves from b to c inside group two. It also gives c a key that the later change in the
    // other group must leave alone.
    c->setLocalKey(F5); // same group: b's global key goes
    QCOMPARE(b->globalKey(), QKeySequence());
    b->setAlternateKey(CtrlS);

    // Attached after the set-up, so that the changes made to b and c are not counted.
    QSignalSpy changed(manager(), &KcHotkeyManager::hotkeyChanged);
    // The new key is in group one and its duplicate in group two, so here it is the manager that
    // has to clear b's alternate key.
    a->setLocalKey(CtrlS);
    QCOMPARE(a->localKey(), CtrlS);
    QCOMPARE(b->alternateKey(), QKeySequence());
    QCOMPARE(c->localKey(), F5);
    // Only the cleared cell is reported.
    QCOMPARE(changed.size(), 1);
    // Index 1 is group two and index 0 is its hot key b. The change to a, which would read 0 and
    // 0, is not announced.
    QCOMPARE(changed.first(), (QList<QVariant>{1, 0}));
}

void TestKcHotkeyManager::applyAndCancel()
{
    KcHotkey *hotkey = manager()->addGroup(QStringLiteral("g"))->addHotkey(QStringLiteral("h"));
    // The global shortcut is a child object of its hot key, which lets the test watch it without
    // an accessor.
    auto *global = hotkey->findChild<KcGlobalShortcut *>();
    QVERIFY(global);
    QWidget window;
    hotkey->createShortcuts(&window, Qt::ApplicationShortcut);
    hotkey->setLocalKey(CtrlS);
    hotkey->setGlobalKey(F5);

    // The mask leaves out the global keys: applying still hands F5 to the global shortcut but
    // keeps it disabled.
    manager()->setMask(KcHotkeyManager::LocalKeys | KcHotkeyManager::AlternateKeys);
    manager()->applyChanges();
    QCOMPARE(global->shortcut(), F5);
    QVERIFY(!global->isEnabled());
    // With the global keys in the mask, the same applyChanges() enables the shortcut.
    manager()->setMask(KcHotkeyManager::LocalKeys | KcHotkeyManager::AlternateKeys |
                       KcHotkeyManager::GlobalKeys);
    manager()->applyChanges();
    QVERIFY(global->isEnabled());

    // Changed but not applied. Cancelling must bring back the state of the last applyChanges():
    // Ctrl+S as the local key and F5 as the global one.
    hotkey->setLocalKey(F5);
    hotkey->setGlobalKey(QKeySequence());
    manager()->cancelChanges();
    QCOMPARE(hotkey->localKey(), CtrlS);
    QCOMPARE(hotkey->globalKey(), F5);
}

// The windows that own the shortcuts are rebuilt with every skin: applying
// between the tear-down and the rebuild touches nothing freed, and shortcuts
// made again on a window that still has them leave the key unambiguous.
void TestKcHotkeyManager::shortcutsFollowTheWindows()
{
    KcHotkey *hotkey = manager()->addGroup(QStringLiteral("g"))->addHotkey(QStringLiteral("h"));
    QSignalSpy activated(hotkey, &KcHotkey::activated);
    // On the heap, so that the window can go in the middle of the test while the hot key lives on.
    auto *old = new QWidget;
    hotkey->createShortcuts(old, Qt::ApplicationShortcut);
    hotkey->setLocalKey(F5);
    manager()->applyChanges();
    delete old;
    // Applies while no window is left: the hot key must not reach for the shortcuts of the deleted
    // one.
    manager()->applyChanges();

    QWidget window;
    hotkey->createShortcuts(&window, Qt::ApplicationShortcut);
    // The repeated call is the point. With two live shortcuts for F5 on one window, Qt reports the
    // key as ambiguous and activates neither.
    hotkey->createShortcuts(&window, Qt::ApplicationShortcut);
    manager()->applyChanges();
    window.show();
    // The key press is sent only once the window is really on the screen, as a shortcut needs a
    // visible window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    // Exactly one: 0 would mean an ambiguous key, and 2 that both sets of shortcuts answered.
    QCOMPARE(activated.size(), 1);
}

void TestKcHotkeyManager::documentRoundTrip()
{
    buildPlayerGroups(manager());
    // Old content in the buffer shows that save() replaces it and does not append.
    QByteArray data("junk");
    manager()->save(data);
    QCOMPARE(data, QByteArray(DefaultHotkeysDocument));

    // A new manager stands for the next start of the program: load() has only the ids to match the
    // document with.
    delete manager();
    buildPlayerGroups(manager());
    for (int g = 0; g < manager()->count(); ++g) {
        KcHotkeyGroup *group = manager()->groupAt(g);
        // Both kinds of key the table sets are emptied, so whatever is there after load() can only
        // have come from the document.
        for (int h = 0; h < group->count(); ++h) {
            group->hotkeyAt(h)->setLocalKey(QKeySequence());
            group->hotkeyAt(h)->setGlobalKey(QKeySequence());
        }
    }
    QVERIFY(manager()->load(data));
    QByteArray again;
    manager()->save(again);
    QCOMPARE(again, data);
    // Checked apart from the text comparison: the stored "Meta+Alt+C" must be read back as the
    // real key combination.
    QCOMPARE(manager()->groupById(QStringLiteral("Windows"))->hotkeyAt(0)->globalKey(),
             QKeySequence(Qt::META | Qt::ALT | Qt::Key_C));
}

void TestKcHotkeyManager::emptyManagerWritesNoGroup()
{
    QByteArray data;
    manager()->save(data);
    // With no groups the root is a single self-closing element, still with its version, which
    // load() checks.
    QCOMPARE(data, QByteArray("<?xml version=\"1.0\"?>\n<hotkeymanager version=\"1\" />\n"));
}

void TestKcHotkeyManager::loadRefuses_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("oneKey"); // group "one", hot key "a", local key after the load
    QTest::addColumn<QString>("twoKey"); // group "two", hot key "b", local key after the load

    // A valid group that gives a the key F9. Each row places it where F9 or F1 afterwards tells
    // whether the load got that far.
    const QByteArray one = "<group><name>One</name><hotkeys><hotkey id=\"a\"><key type=\"local\">F9</key>"
                           "</hotkey></hotkeys><id>one</id></group>";
    QTest::newRow("empty") << QByteArray() << false << "F1"
                           << "F2";
    // The root element is never closed, so the document is not well-formed.
    QTest::newRow("not xml") << QByteArray("<hotkeymanager version=\"1\">") << false << "F1"
                             << "F2";
    // The group inside is valid, but another version refuses the whole document before anything is
    // taken from it: a keeps F1.
    QTest::newRow("version 2") << "<hotkeymanager version=\"2\">" + one + "</hotkeymanager>" << false << "F1"
                               << "F2";
    // A group id that the manager does not know is passed over without failing the load, and the
    // group after it is still read.
    QTest::newRow("unknown group skipped")
        << "<hotkeymanager version=\"1\"><group><name>X</name><id>nope</id></group>" + one +
               "</hotkeymanager>"
        << true << "F9"
        << "F2";
    // Groups take effect as they are read. The nameless one makes the load fail, but F9 from the
    // group before it is already set and stays, while b keeps F2.
    QTest::newRow("nameless group second")
        << "<hotkeymanager version=\"1\">" + one +
               "<group><hotkeys><hotkey id=\"b\"><key type=\"local\">F8</key></hotkey></hotkeys>"
               "<id>two</id></group></hotkeymanager>"
        << false << "F9"
        << "F2";
    // Loading follows the same rule as setting by hand: b takes F9 after a has it, so a loses it.
    QTest::newRow("same key twice: last wins")
        << "<hotkeymanager version=\"1\">" + one +
               "<group><name>Two</name><hotkeys><hotkey id=\"b\"><key type=\"local\">F9</key></hotkey>"
               "</hotkeys><id>two</id></group></hotkeymanager>"
        << true << ""
        << "F9";
}

void TestKcHotkeyManager::loadRefuses()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, result);
    QFETCH(QString, oneKey);
    QFETCH(QString, twoKey);

    KcHotkeyGroup *one = manager()->addGroup(QStringLiteral("one"));
    one->setId(QStringLiteral("one"));
    KcHotkey *a = one->addHotkey(QStringLiteral("a"));
    a->setId(QStringLiteral("a"));
    // F1 and F2 occur in none of the documents, so finding them after the load means that the hot
    // key was not touched.
    a->setLocalKey(QKeySequence(QStringLiteral("F1")));
    KcHotkeyGroup *two = manager()->addGroup(QStringLiteral("two"));
    two->setId(QStringLiteral("two"));
    KcHotkey *b = two->addHotkey(QStringLiteral("b"));
    b->setId(QStringLiteral("b"));
    b->setLocalKey(QKeySequence(QStringLiteral("F2")));

    QCOMPARE(manager()->load(document), result);
    QCOMPARE(a->localKey(), QKeySequence(oneKey));
    QCOMPARE(b->localKey(), QKeySequence(twoKey));
}

// An older version stored any key as a global key: one without Ctrl, Alt or
// Super, which would be taken from every program, is left out and kept to be
// told; the hot key's other keys load.
void TestKcHotkeyManager::plainGlobalKeysAreNotLoaded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Backspace") << "Backspace" << false;
    // Shift does not count as a modifier here, as Shift with a letter is ordinary typing.
    QTest::newRow("shifted letter") << "Shift+A" << false;
    QTest::newRow("Space") << "Space" << false;
    QTest::newRow("Ctrl+Backspace") << "Ctrl+Backspace" << true;
    QTest::newRow("Super+Alt+C") << "Meta+Alt+C" << true;
    // Function keys, like the media key below, are accepted without a modifier.
    QTest::newRow("function key") << "F7" << true;
    QTest::newRow("media key") << "Media Play" << true;
}

void TestKcHotkeyManager::plainGlobalKeysAreNotLoaded()
{
    QFETCH(QString, stored);
    QFETCH(bool, loaded);
    KcHotkeyGroup *group = manager()->addGroup(QStringLiteral("Playback"));
    group->setId(QStringLiteral("Playback"));
    KcHotkey *stop = group->addHotkey(QStringLiteral("Stop playback"));
    stop->setId(QStringLiteral("Stop"));
    // The local key stands in front of the global one in the same hot key, to show that refusing
    // one does not cost the other.
    const QByteArray document = "<hotkeymanager version=\"1\"><group><name>Playback</name><hotkeys>"
                                "<hotkey id=\"Stop\"><key type=\"local\">Ctrl+Q</key><key type=\"global\">" +
                                stored.toUtf8() +
                                "</key></hotkey></hotkeys><id>Playback</id></group></hotkeymanager>";
    // A refused key is not an error: the load succeeds on every row.
    QVERIFY(manager()->load(document));
    const QKeySequence key(stored);
    // Guards the row itself. A key name Qt cannot read gives an empty sequence, and the
    // comparisons below would then prove nothing.
    QVERIFY(!key.isEmpty());
    QCOMPARE(stop->localKey(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(stop->globalKey(), loaded ? key : QKeySequence());
    // A refused key is reported here with its hot key. A row whose key was loaded must leave the
    // list empty, so first() is read only in the other case.
    const QList<KcHotkeyManager::RefusedKey> refused = manager()->takeRefusedKeys();
    QCOMPARE(refused.size(), loaded ? 0 : 1);
    if (!loaded) {
        QCOMPARE(refused.first().hotkey.data(), stop);
        QCOMPARE(refused.first().key, key);
    }
}

QTEST_MAIN(TestKcHotkeyManager)
#include "tst_kchotkeymanager.moc"
