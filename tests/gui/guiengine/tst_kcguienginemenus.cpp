// The GUI engine's menus and actions, a change of language, the clicks on
// the tray icon and the start of the update program.
#include "guienginefixture.h"

#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "gui/kcupdaterlauncher.h"
#include "library/playlist/ketrackrole.h"
#include "tests/fixtures/fakesoundengine.h"
#include "widgets/kcplaylistwidget.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

// Drives one GUI engine through its menu actions, a language change, tray clicks and the updater
// start, and compares the texts, signals and sound engine calls that come out. Actions are looked
// up by string key, such as menuSort_action3; slots are called by name through the meta-object
// system. The tests share the fixture and its engine, so state carries over from one to the next.
// Those that change the language, the tray click actions or the updater's starter put a fixed
// value back at their end.
class TestKcGuiEngineMenus : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    // Copied from the fixture in initTestCase() and null before that; this class never deletes it.
    KcGuiEngine *gui = nullptr;

    // Counts the calls logged by the fake sound engine that begin with "open("; each comparison
    // adds 0 or 1. The count runs from the last time the log was cleared, so a test clears it
    // before the step it measures.
    int openCalls() const
    {
        int count = 0;
        for (const QString &call : std::as_const(fixture->sound->calls))
            count += call.startsWith(QLatin1String("open("));
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<GuiEngineFixture>();
        gui = fixture->gui;
    }

    // Expands a count per menu into keys numbered from 1 without gaps, 38 in all, so a missing key
    // fails as surely as an unexpected one. Both lists are sorted because the order in which the
    // engine returns its keys does not matter here.
    void actionKeys()
    {
        QStringList expected;
        const QList<QPair<QString, int>> menus = {
            {"menuPlayer", 11}, {"menuTray", 5}, {"menuEqualizer", 3}, {"menuAdd", 4},
            {"menuRemove", 2},  {"menuMisc", 4}, {"menuSort", 8},      {"menuQuickFilter", 1}};
        for (const auto &menu : menus)
            for (int i = 1; i <= menu.second; ++i)
                expected << QStringLiteral("%1_action%2").arg(menu.first).arg(i);
        expected.sort();
        QStringList keys = gui->actionKeys();
        keys.sort();
        QCOMPARE(keys, expected);
        // Actions 6 to 10 of the player menu carry the page numbers 1 to 5 as their data.
        for (int page = 1; page <= 5; ++page)
            QCOMPARE(gui->action(QStringLiteral("menuPlayer_action%1").arg(page + 5))->data().toInt(), page);
        QCOMPARE(gui->action("menuPlayer_action1")->text(), QStringLiteral("About Kestrella..."));
        QCOMPARE(gui->action("menuQuickFilter_action1")->data().toInt(), -1);
    }

    // Emits the engine's own signal in place of real playback; the action has to follow it both
    // ways. The first check relies on no earlier test having enabled the action.
    void fileInformationFollowsThePlayback()
    {
        QAction *information = gui->action("menuPlayer_action4");
        QVERIFY(!information->isEnabled());
        Q_EMIT gui->signalSetShowInfoEnabled(true);
        QVERIFY(information->isEnabled());
        Q_EMIT gui->signalSetShowInfoEnabled(false);
        QVERIFY(!information->isEnabled());
    }

    void sorting_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("role");
        const QList<KeTrackRole> roles = {KeTrackRole::Title, KeTrackRole::Artist, KeTrackRole::Album,
                                          KeTrackRole::Genre, KeTrackRole::Year,   KeTrackRole::Length,
                                          KeTrackRole::Rating};
        // The first action sends -1 where the others send a role. The loop then pairs index 0
        // (Title) with action 2 and index 6 (Rating) with action 8.
        QTest::addRow("menuSort_action1") << 1 << -1;
        for (int i = 0; i < roles.size(); ++i)
            QTest::addRow("menuSort_action%d", i + 2) << i + 2 << int(roles.at(i));
    }
    void sorting()
    {
        QFETCH(int, number);
        const QStringList keys = [] {
            QStringList all;
            for (int i = 1; i <= 8; ++i)
                all << QStringLiteral("menuSort_action%1").arg(i);
            return all;
        }();
        // Gathers the keys of the checked actions in menu order, so one comparison shows both
        // which action is marked and that no other is.
        const auto checked = [&] {
            QStringList result;
            for (const QString &key : keys)
                if (gui->action(key)->isChecked())
                    result << key;
            return result;
        };
        // Only the number is checked: which action is marked depends on the row that ran before,
        // as the engine is shared.
        QCOMPARE(checked().size(), 1);
        QSignalSpy sort(gui, &KcGuiEngine::signalSortPlaylist);
        // The actions count from 1 and the list from 0: number 8 triggers keys.at(7), which is
        // menuSort_action8.
        gui->action(keys.at(number - 1))->trigger();
        QCOMPARE(sort.size(), 1);
        QTEST(sort.at(0).at(0).toInt(), "role");
        QCOMPARE(checked(), QStringList{keys.at(number - 1)});
    }

    void selectionRequests()
    {
        using Selection = KcPlaylistWidget::TrackSelection;
        QSignalSpy select(gui, &KcGuiEngine::signalSelectTracks);
        QSignalSpy remove(gui, &KcGuiEngine::signalRemoveSelectedTracks);
        QSignalSpy current(gui, &KcGuiEngine::signalMoveToCurrentTrack);
        // The first three actions share one signal and differ only in its argument, so their order
        // here is the order of the values compared below. The last two each have a signal of their
        // own.
        for (const char *key : {"menuMisc_action2", "menuMisc_action3", "menuMisc_action4",
                                "menuMisc_action1", "menuRemove_action1"})
            gui->action(key)->trigger();
        // Checked before the at() calls below, which need three recorded signals; a failed
        // comparison leaves the test here.
        QCOMPARE(select.size(), 3);
        QCOMPARE(
            QList<int>({select.at(0).at(0).toInt(), select.at(1).at(0).toInt(), select.at(2).at(0).toInt()}),
            QList<int>({int(Selection::All), int(Selection::None), int(Selection::Invert)}));
        QCOMPARE(current.size(), 1);
        QCOMPARE(remove.size(), 1);
    }

    // The expected texts are the source texts in angle brackets, so a text that was not fetched
    // again after the change shows up without them. Menu actions, a hotkey and a hotkey group are
    // all covered.
    void changeOfLanguage()
    {
        BracketTranslator translator;
        // Installed before the language code is set, as the change is what makes the texts be
        // fetched again.
        QVERIFY(qApp->installTranslator(&translator));
        KcHotkey *pause = KcHotkeyManager::instance()
                              ->groupById(QStringLiteral("Playback"))
                              ->hotkeyById(QStringLiteral("Pause"));
        QSignalSpy renamed(pause, &KcHotkey::changed);
        KcPlayerSettings::instance()->setLanguageCode(QStringLiteral("xx"));
        QCOMPARE(gui->action("menuTray_action2")->text(), QStringLiteral("<Play/Pause>"));
        QCOMPARE(gui->action("menuSort_action8")->text(), QStringLiteral("<Sort by rating>"));
        QCOMPARE(pause->name(), QStringLiteral("<Play/Pause>"));
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.at(0).at(0).toInt(), 0);
        QCOMPARE(KcHotkeyManager::instance()->groupById(QStringLiteral("Windows"))->name(),
                 QStringLiteral("<Windows>"));
        // The translator goes first, so that the texts fetched for "en" come back without
        // brackets.
        qApp->removeTranslator(&translator);
        KcPlayerSettings::instance()->setLanguageCode(QStringLiteral("en"));
        QCOMPARE(gui->action("menuTray_action2")->text(), QStringLiteral("Play/Pause"));
    }

    // Single and double click on the tray icon with the actions 2 (next
    // track) and 7 (nothing): a double click drops the pending single one.
    void trayClicks_data()
    {
        QTest::addColumn<int>("single");
        QTest::addColumn<int>("doubled");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("nextTracks");
        QTest::newRow("single click") << 2 << 7 << false << 1;
        QTest::newRow("double click drops the single one") << 2 << 7 << true << 0;
        // The single click does nothing in this row, so the one track opened can only come from
        // the double click.
        QTest::newRow("double click") << 7 << 2 << true << 1;
        QTest::newRow("nothing to do") << 7 << 7 << false << 0;
    }
    void trayClicks()
    {
        QFETCH(int, single);
        QFETCH(int, doubled);
        QFETCH(bool, doubleClick);
        // Two files, so that "next track" has another one to open.
        fixture->load({{fixture->file("a.mp3")}, {fixture->file("b.mp3")}});
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        settings->setTraySingleClickAction(single);
        settings->setTrayDoubleClickAction(doubled);
        // Cleared after loading, so that openCalls() counts only what the clicks cause.
        fixture->sound->calls.clear();
        const auto activate = [this](QSystemTrayIcon::ActivationReason reason) {
            QVERIFY(QMetaObject::invokeMethod(gui, "slotTrayActivated",
                                              Q_ARG(QSystemTrayIcon::ActivationReason, reason)));
        };
        // A double click is played as two activations, Trigger and then DoubleClick; the first one
        // starts the pending single click.
        activate(QSystemTrayIcon::Trigger);
        if (doubleClick)
            activate(QSystemTrayIcon::DoubleClick);
        QFETCH(int, nextTracks);
        // Waits only when a track is expected: a comparison with 0 would pass at once and prove
        // nothing. The fixed wait below covers that case.
        if (nextTracks > 0)
            QTRY_COMPARE(openCalls(), nextTracks);
        // Well past the double-click interval nothing more has run.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QCOMPARE(openCalls(), nextTracks);
        settings->setTraySingleClickAction(1);
        settings->setTrayDoubleClickAction(3);
        KcCoreEngine::instance()->slotStop();
    }

    void balloonStartsTheUpdaterByItsPath()
    {
        QStringList started;
        // The replacement only records what would be started and reports success, so no program
        // runs. It holds a reference to a local list and therefore must not outlive this function.
        KcUpdaterLauncher::setStarter(
            [&started](const QString &program, const QStringList &arguments, const QString &folder) {
                // The arguments are flattened into the list, so the three entries compared below
                // mean exactly one argument, the version, between program and folder.
                started << program << arguments << folder;
                return true;
            });
        QVERIFY(QMetaObject::invokeMethod(gui, "onTrayMessageClicked"));
        // Put back right after the call and before the checks, since a failed check returns early.
        KcUpdaterLauncher::setStarter({});
        const QString folder = QCoreApplication::applicationDirPath();
        QCOMPARE(started, QStringList({folder + "/updater", QCoreApplication::applicationVersion(), folder}));
        QVERIFY(QFileInfo(started.at(0)).isAbsolute());
        // The program is told the player's language.
        KcPlayerSettings::instance()->setLanguageCode(QStringLiteral("ru"));
        QCOMPARE(KcUpdaterLauncher::environment().value(QStringLiteral("KESTRELLA_LANGUAGE")),
                 QStringLiteral("ru"));
        KcPlayerSettings::instance()->setLanguageCode(QStringLiteral("en"));
    }
};

// The .moc file is included below because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestKcGuiEngineMenus)
#include "tst_kcguienginemenus.moc"
