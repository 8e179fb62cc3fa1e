// The player's hot keys: their groups and ids, what they trigger, their
// default keys, and the defaults on a start whose settings hold no hot-key
// document.
#include "guienginefixture.h"

#include "core/kcfailurenotices.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "tests/fixtures/defaulthotkeys.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// Returns null when the group or the id is not registered; defaults() checks for that, so a
// missing hot key shows up there as a failed test.
KcHotkey *hotkey(const QString &group, const QString &id)
{
    KcHotkeyGroup *found = KcHotkeyManager::instance()->groupById(group);
    return found ? found->hotkeyById(id) : nullptr;
}

// Empties key types 1 to 3 of every registered hot key. The hot keys live in a singleton, so keys
// set by one test would otherwise still be there in the next and could pass for the ones it
// expects.
void clearPendingKeys()
{
    KcHotkeyManager *manager = KcHotkeyManager::instance();
    for (int g = 0; g < manager->count(); ++g)
        for (int h = 0; h < manager->groupAt(g)->count(); ++h)
            for (int type = 1; type <= 3; ++type)
                manager->groupAt(g)->hotkeyAt(h)->setKey(type, QKeySequence());
}
} // namespace

// The slots run in the order they are declared and share one engine, one hot-key manager and one
// settings object. Tests that check keys therefore clear them first instead of counting on a fresh
// state.
class TestKcGuiEngineHotkeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    // Borrowed from the fixture, which must outlive every use of it.
    KcGuiEngine *gui = nullptr;
    ScriptedBoxes boxes;

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<GuiEngineFixture>();
        gui = fixture->gui;
        KiModalBoxes::setCurrent(&boxes);
    }

    // The boxes member is destroyed before the fixture, because members go in reverse order.
    // Unsetting it here keeps the current pointer from dangling while the fixture is torn down.
    void cleanupTestCase() { KiModalBoxes::setCurrent(nullptr); }

    // One row for each of the nine hot keys, matching the 6, 2 and 1 that groupsInOrder() counts.
    // A new hot key needs a row here and a new count there.
    void defaults_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("local");
        QTest::addColumn<QKeySequence>("global");
        const QKeySequence none;
        QTest::newRow("Pause") << "Playback"
                               << "Pause"
                               << "Play/Pause" << QKeySequence(Qt::Key_Space) << none;
        QTest::newRow("Stop") << "Playback"
                              << "Stop"
                              << "Stop playback" << QKeySequence(Qt::CTRL | Qt::Key_Space) << none;
        QTest::newRow("Next") << "Playback"
                              << "Next"
                              << "Next track" << QKeySequence(Qt::Key_Right) << none;
        QTest::newRow("Previous") << "Playback"
                                  << "Previous"
                                  << "Previous track" << QKeySequence(Qt::Key_Left) << none;
        QTest::newRow("VolumeUp") << "Playback"
                                  << "VolumeUp"
                                  << "Volume up" << QKeySequence(Qt::Key_Up) << none;
        QTest::newRow("VolumeDown") << "Playback"
                                    << "VolumeDown"
                                    << "Volume down" << QKeySequence(Qt::Key_Down) << none;
        QTest::newRow("OpenFiles") << "Playlist"
                                   << "OpenFiles"
                                   << "Open files" << QKeySequence(Qt::CTRL | Qt::Key_O) << none;
        QTest::newRow("Delete") << "Playlist"
                                << "Delete"
                                << "Delete selected" << QKeySequence(Qt::Key_Delete) << none;
        QTest::newRow("MinimizeToTray") << "Windows"
                                        << "MinimizeToTray"
                                        << "Mininize to tray" << QKeySequence(Qt::CTRL | Qt::Key_W)
                                        << QKeySequence(Qt::META | Qt::ALT | Qt::Key_C);
    }
    void defaults()
    {
        QFETCH(QString, group);
        QFETCH(QString, id);
        // With all keys emptied, whatever is read back below was set by setDefaultHotkeys.
        clearPendingKeys();
        KcHotkey *key = hotkey(group, id);
        QVERIFY(key);
        QTEST(key->name(), "name");
        // The spy starts after the clearing, so it counts only the signals sent while the defaults
        // are set.
        QSignalSpy changed(key, &KcHotkey::changed);
        // The slot is looked up by name at run time: a renamed slot or changed parameter still
        // compiles and shows only as failing comparisons below.
        QMetaObject::invokeMethod(gui, "setDefaultHotkeys", Q_ARG(bool, false));
        QTEST(key->localKey(), "local");
        QCOMPARE(key->alternateKey(), QKeySequence());
        QTEST(key->globalKey(), "global");
        // One signal comes for each key type, in the order 1, 2, 3, even where the key stays
        // empty. Pause gets only a local key, Space, yet reports three changes.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(QList<int>(
                     {changed.at(0).at(0).toInt(), changed.at(1).at(0).toInt(), changed.at(2).at(0).toInt()}),
                 QList<int>({1, 2, 3}));
    }

    void groupsInOrder()
    {
        KcHotkeyManager *manager = KcHotkeyManager::instance();
        QCOMPARE(manager->count(), 3);
        QStringList ids;
        // Joining id and count into one string, such as "Playback:6", lets a single comparison
        // check the order of the groups and their sizes.
        for (int g = 0; g < manager->count(); ++g)
            ids << manager->groupAt(g)->id().toString() + ':' + QString::number(manager->groupAt(g)->count());
        QCOMPARE(ids, QStringList({"Playback:6", "Playlist:2", "Windows:1"}));
    }

    // Emits activated() directly, so the test covers what a hot key is connected to and does not
    // depend on which keys are assigned.
    void actions()
    {
        QSignalSpy up(gui, &KcGuiEngine::signalVolumeUp);
        QSignalSpy down(gui, &KcGuiEngine::signalVolumeDown);
        QSignalSpy remove(gui, &KcGuiEngine::signalRemoveSelectedTracks);
        Q_EMIT hotkey("Playback", "VolumeUp")->activated();
        Q_EMIT hotkey("Playback", "VolumeDown")->activated();
        Q_EMIT hotkey("Playlist", "Delete")->activated();
        QCOMPARE(up.size(), 1);
        QCOMPARE(down.size(), 1);
        QCOMPARE(remove.size(), 1);
        // The recorder keeps calls from earlier tests, so it is emptied before the one call
        // expected here. With no files set it answers with an empty list, like a user who cancels.
        boxes.calls.clear();
        Q_EMIT hotkey("Playlist", "OpenFiles")->activated();
        QCOMPARE(boxes.calls, QStringList{"Open"});
    }

    // A start whose settings hold no hot-key document gets the default keys;
    // a stored document, even one without keys, wins.
    void startWithoutHotkeyDocument()
    {
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        clearPendingKeys();
        settings->setHotkeysData(QByteArray());
        // Read back without running the event loop, so the settings must have reached the hot keys
        // before setHotkeysData() returns.
        QCOMPARE(hotkey("Playback", "Pause")->localKey(), QKeySequence(Qt::Key_Space));
        QCOMPARE(hotkey("Windows", "MinimizeToTray")->globalKey(),
                 QKeySequence(Qt::META | Qt::ALT | Qt::Key_C));

        clearPendingKeys();
        QByteArray cleared;
        // Saved while every key is empty, the document describes hot keys without keys. It must
        // count as a stored document, or Pause would get Space back.
        KcHotkeyManager::instance()->save(cleared);
        settings->setHotkeysData(cleared);
        QCOMPARE(hotkey("Playback", "Pause")->localKey(), QKeySequence());
    }

    void applyStoresTheDefaultHotkeysDocument()
    {
        clearPendingKeys();
        QMetaObject::invokeMethod(gui, "setDefaultHotkeys", Q_ARG(bool, false));
        // The settings dialog's Apply.
        QByteArray data;
        KcHotkeyManager::instance()->save(data);
        KcPlayerSettings::instance()->setHotkeysData(data);
        // Compares byte for byte, so a changed default key, and equally a changed order or
        // indentation in what save() writes, fails here.
        QCOMPARE(KcPlayerSettings::instance()->hotkeysData(), QByteArray(DefaultHotkeysDocument));
    }

    // A stored document this version cannot read is refused whole and the
    // default keys stay; a readable one wins, also where it leaves a key out.
    void storedDocumentOrDefaults_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QKeySequence>("pause");
        QTest::addColumn<QKeySequence>("minimize");
        QTest::addColumn<bool>("told");
        const QKeySequence space(Qt::Key_Space);
        const QKeySequence superAltC(Qt::META | Qt::ALT | Qt::Key_C);
        // Only the version number differs from the default document, so a refusal can come from
        // nothing else.
        QTest::newRow("another version")
            << QByteArray(DefaultHotkeysDocument).replace("version=\"1\">", "version=\"2\">") << space
            << superAltC << true;
        QTest::newRow("not a document") << QByteArray("<hotkeymanager") << space << superAltC << true;
        // The replacements must match the document's text exactly, tabs included. If one stopped
        // matching, the document would keep its default there and the row would fail, for example
        // with Space where no key is expected.
        QTest::newRow("edited") << QByteArray(DefaultHotkeysDocument)
                                       .replace("\t\t\t\t<key type=\"local\">Space</key>\n", "")
                                       .replace(">Meta+Alt+C<", ">Ctrl+Alt+K<")
                                << QKeySequence() << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K) << false;
    }
    // A refused document is named on screen once, however often the hot
    // keys are applied again.
    void storedDocumentOrDefaults()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, told);
        // Created before the document is stored, so a notice sent straight from setHotkeysData()
        // is counted too.
        QSignalSpy notices(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
        // A new start: hot keys registered without keys, then the settings.
        clearPendingKeys();
        KcPlayerSettings::instance()->setHotkeysData(stored);
        // Applies the hot keys a second time; a refused document must still give one notice, not
        // two.
        KcPlayerSettings::instance()->setHotkeysEnabled(true);
        // Lets queued calls run before the notices are counted.
        QCoreApplication::processEvents();
        QCOMPARE(notices.size(), told ? 1 : 0);
        if (told) {
            QVERIFY(notices.first().at(1).toString().contains("Hotkeys/HotkeysData"));
            // The defaults take its place in the stored settings: the next
            // start has nothing to refuse and tells nothing.
            QVERIFY(KcPlayerSettings::instance()->hotkeysData().isNull());
        }
        QTEST(hotkey("Playback", "Pause")->localKey(), "pause");
        QTEST(hotkey("Windows", "MinimizeToTray")->globalKey(), "minimize");
        // Stop keeps its key in every row: from the defaults when the document is refused, from
        // the document itself in the edited one, which shows that the rest of it was read.
        QCOMPARE(hotkey("Playback", "Stop")->localKey(), QKeySequence(Qt::CTRL | Qt::Key_Space));
    }
};

QTEST_MAIN(TestKcGuiEngineHotkeys)
#include "tst_kcguienginehotkeys.moc"
