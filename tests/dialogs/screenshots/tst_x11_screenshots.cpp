// Pictures of every window a user meets, in one language: the Default
// skin's player, playlist, equalizer and quick-info windows with a track
// loaded, every page of the settings dialog, track information, presets,
// effects, add station, about and the updater. The language is
// KC_SCREENSHOT_LANGUAGE ("en" when unset); the pictures go to
// build/screenshots/<language>. Each picture is checked to show something
// (more than a few colours), so a window that draws nothing fails.
#include "guienginefixture.h"
#include "tests/fixtures/kcbuildtree.h"

#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcaboutkestrelladialog.h"
#include "dialogs/kcaddstationdialog.h"
#include "common/kcdialoglook.h"
#include "dialogs/kcequalizerpresetseditor.h"
#include "dialogs/kcequalizersettingswindow.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "dialogs/kctrackinfodialog.h"
#include "gui/kcguiengine.h"
#include "host/kclanguagemanager.h"
#include "updater/kcupdaterdialog.h"
#include "widgets/kcbasewindow.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

class TestX11Screenshots : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    QString folder;

    void save(QWidget *window, const QString &name)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(150);
        const QImage picture = window->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 8; y += 3)
            for (int x = 0; x < picture.width() && colours.size() < 8; x += 3)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() >= 8, qPrintable(name));
        QVERIFY(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // A player dialog as the player shows it.
    void saveDialog(QDialog &dialog, const QString &name)
    {
        kcdialoglook::apply(&dialog);
        save(&dialog, name);
        dialog.hide();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString language = qEnvironmentVariable("KC_SCREENSHOT_LANGUAGE", QStringLiteral("en"));
        folder = kctree::bin("/../screenshots/") + language;
        QVERIFY(QDir().mkpath(folder));
        KcPlayerSettings::instance()->setLanguageCode(language);
        KcLanguageManager *languages = KcLanguageManager::instance();
        languages->setLanguagesFolder(kctree::bin("/lang"));
        languages->scanLanguages();
        languages->selectByCode(language);
        if (language != QLatin1String("en"))
            QVERIFY2(languages->apply(), qPrintable(language));
        fixture = std::make_unique<GuiEngineFixture>(true);
        QVERIFY(fixture->gui->window(Gui::WindowPlayer));
        fixture->load({{fixture->file(QStringLiteral("01 - Static Dance Orchestra - A Very Long Title That "
                                                     "Should Be Elided Where It Does Not Fit.mp3")),
                        245},
                       {fixture->file(QStringLiteral("02 - Harbour Lights.mp3")), 263}});
    }

    void skinnedWindows()
    {
        KcGuiEngine *gui = fixture->gui;
        QVERIFY(QMetaObject::invokeMethod(gui, "slotPlayNewTrack"));
        for (const auto &[window, name] :
             {std::pair{Gui::WindowPlayer, "player"}, std::pair{Gui::WindowEqualizer, "equalizer"},
              std::pair{Gui::WindowPlaylist, "playlist"}, std::pair{Gui::WindowQuickInfo, "quickinfo"}}) {
            KcBaseWindow *skinWindow = gui->window(window);
            QVERIFY(skinWindow);
            save(skinWindow, QLatin1String(name));
        }
    }

    // "Use custom skin color" in red: every accent of the skin follows.
    void customColour()
    {
        KcPlayerSettings::instance()->setSkinColor(QColor(220, 30, 30));
        QTest::qWait(1300); // the settings announce their change
        for (const auto &[window, name] :
             {std::pair{Gui::WindowPlayer, "player-red"}, std::pair{Gui::WindowEqualizer, "equalizer-red"},
              std::pair{Gui::WindowPlaylist, "playlist-red"}})
            save(fixture->gui->window(window), QLatin1String(name));
        KcPlayerSettings::instance()->setSkinColor(QColor());
        QTest::qWait(1300);
    }

    void settingsPages()
    {
        KcPlayerSettingsDialog dialog;
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidgetAdvanced"));
        QVERIFY(tree);
        kcdialoglook::apply(&dialog);
        int page = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->setCurrentItem(*it);
            save(&dialog, QStringLiteral("settings-%1").arg(++page, 2, 10, QLatin1Char('0')));
        }
        QVERIFY(page >= 10);
    }

    void dialogs()
    {
        {
            KcTrackInfoDialog info;
            info.setTrack(fixture->item(0));
            saveDialog(info, QStringLiteral("trackinfo"));
        }
        {
            KcEqualizerManager::instance()->restore();
            KcEqualizerPresetsEditor presets;
            saveDialog(presets, QStringLiteral("presets"));
        }
        {
            KcEqualizerSettingsWindow effects;
            saveDialog(effects, QStringLiteral("effects"));
        }
        {
            KcAddStationDialog station;
            saveDialog(station, QStringLiteral("addstation"));
        }
        {
            KcAboutKestrellaDialog about;
            saveDialog(about, QStringLiteral("about"));
        }
        {
            QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));
            KcUpdaterDialog updater;
            save(&updater, QStringLiteral("updater"));
        }
    }
};

QTEST_MAIN(TestX11Screenshots)
#include "tst_x11_screenshots.moc"
