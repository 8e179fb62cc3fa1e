// A setting changed on a page of the settings dialog and confirmed with OK
// reaches the object that uses it: the GUI engine's windows and widgets
// over the shipped Default skin, the core engine, the sound engine (the
// fake one, which records its calls) and the language manager. The file
// types, sound-engine and plug-in pages have their consumers checked in
// tst_kcplayersettingsdialog, tst_kcoutputdevice and
// tst_kcsettingspluginpages; the skin page and the global keys need an X
// server (tst_x11_settingsconsumers).
#include "guienginefixture.h"
#include "tests/fixtures/kcbuildtree.h"

#include "common/kcsystemfunctions.h"
#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "gui/kchotkeymodel.h"
#include "host/kcenginepluginloader.h"
#include "host/kclanguagemanager.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/defaulthotkeys.h"
#include "tests/fixtures/fakesoundengine.h"
#include "widgets/kcbasewindow.h"
#include "widgets/kccolortrianglewidget.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/wcreepline.h"
#include "widgets/wslider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

using playlist::KcPlaylistManager;

class TestKcSettingsConsumers : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    KcGuiEngine *gui = nullptr;
    FakeSoundEngine *engine = nullptr;

    // A dialog as the GUI engine opens it, changed by change, then OK.
    void accept(const std::function<void(KcPlayerSettingsDialog &)> &change)
    {
        KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
        change(dialog);
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    template <typename T> static T *child(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    template <typename T> T *skinWidget(int id) const
    {
        auto *widget = dynamic_cast<T *>(gui->skinWidget(id));
        if (!widget)
            qFatal("no skin widget %d", id);
        return widget;
    }

    QStringList calls(const QString &prefix) const
    {
        QStringList found;
        for (const QString &call : std::as_const(engine->calls))
            if (call.startsWith(prefix))
                found << call;
        return found;
    }

    // The player window, shown and active, so that its keys work.
    KcBaseWindow *activePlayer() const
    {
        KcBaseWindow *player = gui->window(Gui::WindowPlayer);
        player->show();
        player->activateWindow();
        QApplication::setActiveWindow(player);
        return QTest::qWaitForWindowActive(player) ? player : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        KcLanguageManager *languages = KcLanguageManager::instance();
        languages->setLanguagesFolder(kctree::bin("/lang"));
        languages->scanLanguages();
        // The core engine first, as at start-up: it installs a new language's
        // translations before the GUI engine translates its texts again.
        KcCoreEngine::instance();
        fixture = std::make_unique<GuiEngineFixture>(true);
        gui = fixture->gui;
        QVERIFY(gui->window(Gui::WindowPlayer));
        // OK activates the engine the dialog shows by its id: the fake
        // engine must be a loaded plug-in, as engines are in the player.
        KcPluginManager *plugins = KcPluginManager::instance();
        plugins->setSoundEngine(nullptr);
        delete fixture->sound;
        fixture->sound = nullptr;
        QVERIFY(QDir(fixture->dir.path()).mkpath(QStringLiteral("plugins")));
        QVERIFY(QFile::link(kctree::testPlugins("/fake_soundengine.so"),
                            fixture->dir.filePath(QStringLiteral("plugins/fake_soundengine.so"))));
        QVERIFY(QDir::setCurrent(fixture->dir.path()));
        plugins->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
        plugins->loadPlugins(PluginTypeSoundEngine);
        QVERIFY(plugins->setActiveSoundEngine(FakeSoundEngine::Id));
        engine = dynamic_cast<FakeSoundEngine *>(plugins->soundEngine());
        QVERIFY(engine);
        fixture->load({{fixture->file("a.mp3")}, {fixture->file("b.mp3")}});
    }

    void cleanup() { KcCoreEngine::instance()->slotStop(); }

    // General: the login start entry and the proxy of the sound engine.
    void generalPage()
    {
        const QString entry = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
                              QStringLiteral("/autostart/") + desktopId() + QStringLiteral(".desktop");
        QVERIFY(!QFile::exists(entry));
        engine->calls.clear();
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "checkBoxLaunchOnStartup")->setChecked(true);
            child<QAbstractButton>(dialog, "radioButtonInternetUseProxy")->click();
            child<QLineEdit>(dialog, "lineEditInternetProxyServer")->setText(QStringLiteral("proxy.example"));
            child<QSpinBox>(dialog, "spinBoxInternetProxyPort")->setValue(3128);
        });
        QVERIFY(QFile::exists(entry));
        QCOMPARE(calls("setProxy"), QStringList("setProxy(1,proxy.example:3128)"));
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "checkBoxLaunchOnStartup")->setChecked(false);
        });
        QVERIFY(!QFile::exists(entry));
    }

    // Control: a double click on the player hides it only while "switch on
    // double click" is on.
    void controlPage()
    {
        for (const bool hides : {false, true}) {
            accept([hides](KcPlayerSettingsDialog &dialog) {
                child<QAbstractButton>(dialog, "checkBoxSwitchOnDoubleClick")->setChecked(hides);
            });
            KcBaseWindow *player = gui->window(Gui::WindowPlayer);
            player->show();
            QVERIFY(QTest::qWaitForWindowExposed(player));
            QTest::mouseDClick(player, Qt::LeftButton, {}, QPoint(150, 6));
            QCOMPARE(player->isVisible(), !hides);
        }
        gui->window(Gui::WindowPlayer)->show();
    }

    // Tray: a double click on the icon runs the chosen action, here the
    // next track.
    void trayPage()
    {
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "radioButtonTrayDoubleClickNextTrack")->click();
        });
        engine->calls.clear();
        QVERIFY(QMetaObject::invokeMethod(
            gui, "slotTrayActivated",
            Q_ARG(QSystemTrayIcon::ActivationReason, QSystemTrayIcon::DoubleClick)));
        QCOMPARE(calls("open("), QStringList("open(" + fixture->dir.filePath("b.mp3") + ")"));
        QCOMPARE(KcPlaylistManager::instance()->currentIndex(), 1);
        KcPlaylistManager::instance()->setCurrentIndex(0);
    }

    // Start-up: the next start sets the chosen volume after the stored one.
    void startupPage()
    {
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "radioButtonStartupSetVolume")->click();
            child<QSlider>(dialog, "horizontalSliderSetVolume")->setValue(33);
        });
        engine->calls.clear();
        KcCoreEngine::instance()->applySettings(AllParts);
        QCOMPARE(calls("setVolume").size(), 2);
        QCOMPARE(calls("setVolume").last(), QStringLiteral("setVolume(0.33)"));
    }

    // Track information: a new track shows the pop-up for the chosen time,
    // or not at all.
    void trackInformationPage()
    {
        KcBaseWindow *info = gui->window(Gui::WindowQuickInfo);
        QVERIFY(info);
        for (const bool show : {true, false}) {
            info->hide();
            accept([show](KcPlayerSettingsDialog &dialog) {
                child<QAbstractButton>(dialog, "checkBoxShowTrackInfo")->setChecked(show);
                child<QComboBox>(dialog, "comboBoxTrackInfoShowAnimation")->setCurrentIndex(0);
                child<QSpinBox>(dialog, "spinBoxTrackInfoTime")->setValue(1234);
            });
            QVERIFY(QMetaObject::invokeMethod(gui, "slotPlayNewTrack"));
            QCOMPARE(info->isVisible(), show);
        }
        // The pop-up's own timer hides it after the chosen time.
        QList<QTimer *> timers = info->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
        QVERIFY(std::any_of(timers.cbegin(), timers.cend(), [](QTimer *timer) {
            return timer->isSingleShot() && timer->interval() == 1234;
        }));
    }

    // Misc: the creeping line's templates and direction, the sliders' step.
    void miscPage()
    {
        auto *line = skinWidget<WCreepLine>(11001);
        auto *slider = skinWidget<WSlider>(5001);
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QLineEdit>(dialog, "lineEditCreeplineStandardTemplate")->setText(QStringLiteral("<{TL}>"));
            child<QSlider>(dialog, "horizontalSliderSlidersSensability")->setValue(25);
        });
        QTRY_COMPARE(line->text(), QStringLiteral("<a.mp3>"));
        QCOMPARE(slider->changeCoef(), 0.25);
    }

    // Playlist: the first line of a row follows its template; the second
    // line can be turned off.
    void playlistPage()
    {
        auto *view = skinWidget<KcPlaylistWidget>(16001);
        const auto firstLine = [view] {
            return view->proxyModel()->index(0, 0).data(int(KeTrackRole::FirstLine)).toString();
        };
        QVERIFY(firstLine() != QStringLiteral("[a.mp3]"));
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QLineEdit>(dialog, "lineEditPlaylistFirstLineTemplate")->setText(QStringLiteral("[{TL}]"));
        });
        QCOMPARE(firstLine(), QStringLiteral("[a.mp3]"));
    }

    // Playlist actions: added files go to a new "Temp" playlist.
    void playlistActionsPage()
    {
        KcPlaylistManager *playlists = KcPlaylistManager::instance();
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "radioButtonAddTrackToNewPlaylist")->click();
        });
        const ulong target = KcCoreEngine::instance()->prepareTargetPlaylist(KcCoreEngine::ActionAdd);
        QVERIFY(target != fixture->playlistId);
        QCOMPARE(playlists->playlists().value(target), QStringLiteral("Temp"));
        playlists->setActivePlaylist(fixture->playlistId);
        playlists->setSelectedPlaylist(fixture->playlistId);
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "radioButtonAddTrackToCurrentPlaylist")->click();
        });
        QCOMPARE(KcCoreEngine::instance()->prepareTargetPlaylist(KcCoreEngine::ActionAdd),
                 fixture->playlistId);
    }

    // Skin preferences: the custom colour tints the player window.
    void skinColourPage()
    {
        KcBaseWindow *player = gui->window(Gui::WindowPlayer);
        const QImage before = player->grab().toImage();
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "checkBoxSkinCustomColor")->click();
            child<KcColorTriangleWidget>(dialog, "widgetSkinColorSelection")->setColor(QColor(200, 40, 40));
        });
        QCOMPARE(player->helperColor(), QColor(200, 40, 40));
        const QImage tinted = player->grab().toImage();
        QVERIFY(tinted != before);
        accept([](KcPlayerSettingsDialog &dialog) {
            child<QAbstractButton>(dialog, "checkBoxSkinCustomColor")->click();
        });
        QCOMPARE(player->grab().toImage(), before);
    }

    // Localization: a double click on another language translates the
    // open dialog at once; English comes back the same way.
    void localizationPage()
    {
        KcLanguageManager *languages = KcLanguageManager::instance();
        int russian = -1;
        for (int row = 0; row < languages->count(); ++row)
            if (languages->entryAt(row).code == QLatin1String("ru"))
                russian = row;
        QVERIFY(russian > 0);
        KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
        auto *list = child<QListView>(dialog, "listViewLanguage");
        auto *group = child<QComboBox>(dialog, "comboBoxPluginGroup");
        const int addon = group->findData(1);
        QCOMPARE(group->itemText(addon), QStringLiteral("Addon"));
        Q_EMIT list->doubleClicked(list->model()->index(russian, 0));
        QCOMPARE(KcPlayerSettings::instance()->languageCode(), QStringLiteral("ru"));
        QTRY_COMPARE(group->itemText(addon), QStringLiteral("Дополнение"));
        Q_EMIT list->doubleClicked(list->model()->index(0, 0));
        QTRY_COMPARE(group->itemText(addon), QStringLiteral("Addon"));
        QMetaObject::invokeMethod(&dialog, "on_pushButtonClose_clicked");
    }

    // Hot keys: after a change of keys "Defaults" puts back the default
    // keys; Close keeps the keys in force, OK stores the defaults and puts
    // them in force.
    void hotkeyDefaults_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("close") << false;
        QTest::newRow("ok") << true;
    }
    void hotkeyDefaults()
    {
        QFETCH(bool, accepted);
        KcHotkey *pause = KcHotkeyManager::instance()
                              ->groupById(QStringLiteral("Playback"))
                              ->hotkeyById(QStringLiteral("Pause"));
        QSignalSpy activated(pause, &KcHotkey::activated);
        // Play/Pause on Ctrl+P instead of Space.
        accept([](KcPlayerSettingsDialog &dialog) {
            auto *tree = child<QTreeView>(dialog, "treeViewHotkeys");
            const QModelIndex playback = tree->model()->index(0, 0);
            QCOMPARE(tree->model()->index(0, 0, playback).data().toString(), QStringLiteral("Play/Pause"));
            QVERIFY(tree->model()->setData(tree->model()->index(0, 1, playback),
                                           QKeySequence(QStringLiteral("Ctrl+P")), KcHotkeyModel::KeyRole));
        });
        const QByteArray changed = KcPlayerSettings::instance()->hotkeysData();
        QVERIFY(changed != DefaultHotkeysDocument);
        QWidget *player = activePlayer();
        QVERIFY(player);
        QTest::keyClick(player, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(activated.size(), 1);

        {
            KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
            QMetaObject::invokeMethod(&dialog, "on_pushButtonHotkeysDefaults_clicked");
            QCOMPARE(pause->localKey(), QKeySequence(Qt::Key_Space));
            QMetaObject::invokeMethod(&dialog,
                                      accepted ? "on_pushButtonOk_clicked" : "on_pushButtonClose_clicked");
        }
        QCOMPARE(KcPlayerSettings::instance()->hotkeysData(),
                 accepted ? QByteArray(DefaultHotkeysDocument) : changed);
        player = activePlayer();
        QVERIFY(player);
        activated.clear();
        QTest::keyClick(player, Qt::Key_Space);
        QCOMPARE(activated.size(), accepted ? 1 : 0);
        QTest::keyClick(player, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(pause->localKey(),
                 accepted ? QKeySequence(Qt::Key_Space) : QKeySequence(QStringLiteral("Ctrl+P")));
        gui->setDefaultHotkeys(true);
    }
};

QTEST_MAIN(TestKcSettingsConsumers)
#include "tst_kcsettingsconsumers.moc"
