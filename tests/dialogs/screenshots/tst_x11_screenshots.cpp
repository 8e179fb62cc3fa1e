// Pictures of every window a user meets, in one language: the Default
// skin's player, playlist, equalizer and quick-info windows with a track
// loaded, every page of the settings dialog, track information, presets,
// effects, add station, about, a question, the file dialog and the updater. The language is
// KC_SCREENSHOT_LANGUAGE ("en" when unset); the pictures go to
// build/screenshots/<language>. The application carries the player's style
// sheet and the dialogs open through the player's own boxes, which give them
// their look and place. Each picture is checked to show something (more than
// a few colours), and each dialog's to be dark on the whole, so a window that
// draws nothing or falls back to the light look fails.
#include "guienginefixture.h"
#include "tests/fixtures/kcbuildtree.h"

#include "common/kcdialoglook.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "host/kclanguagemanager.h"
#include "program/kcmessageboxes.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "updater/kcupdaterdialog.h"
#include "widgets/kcbasewindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class TestX11Screenshots : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    QString folder;

    void keep(const QImage &picture, const QString &name)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 8; y += 3)
            for (int x = 0; x < picture.width() && colours.size() < 8; x += 3)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() >= 8, qPrintable(name));
        QVERIFY(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    void save(QWidget *window, const QString &name)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(150);
        keep(window->grab().toImage(), name);
    }

    // A dialog's picture is dark on the whole: its mean grey.
    static int meanGrey(const QImage &picture)
    {
        qint64 sum = 0, count = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2, ++count)
                sum += qGray(picture.pixel(x, y));
        return count ? int(sum / count) : 255;
    }

    // Opens a dialog as the player does, through its boxes, and hands the
    // shown dialog to shoot, which returns its pictures by name; then closes
    // it. The pictures are kept and each checked to be dark.
    void shootModal(const std::function<void(KcMessageBoxes &)> &open,
                    const std::function<QList<std::pair<QString, QImage>>(QDialog *)> &shoot)
    {
        QList<std::pair<QString, QImage>> pictures;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            if (QTest::qWaitForWindowExposed(dialog)) {
                QTest::qWait(150);
                pictures = shoot(dialog);
            }
            dialog->reject();
        });
        poll.start();
        KcMessageBoxes boxes;
        open(boxes);
        QVERIFY(!pictures.isEmpty());
        for (const auto &[name, picture] : pictures) {
            keep(picture, name);
            QVERIFY2(meanGrey(picture) < 100,
                     qPrintable(name + QLatin1Char(' ') + QString::number(meanGrey(picture))));
        }
    }

    static QList<std::pair<QString, QImage>> one(const QString &name, QDialog *dialog)
    {
        return {{name, dialog->grab().toImage()}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString language = qEnvironmentVariable("KC_SCREENSHOT_LANGUAGE", QStringLiteral("en"));
        kcdialoglook::prepareApplication(*qApp);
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
        shootModal(
            [](KcMessageBoxes &boxes) { boxes.exec(KiModalBoxes::SettingsDialog, nullptr, 0, nullptr); },
            [](QDialog *dialog) {
                QList<std::pair<QString, QImage>> pages;
                auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeWidgetAdvanced"));
                for (QTreeWidgetItemIterator it(tree); tree && *it; ++it) {
                    tree->setCurrentItem(*it);
                    QTest::qWait(50);
                    pages.append(
                        {QStringLiteral("settings-%1").arg(pages.size() + 1, 2, 10, QLatin1Char('0')),
                         dialog->grab().toImage()});
                }
                return pages;
            });
        QVERIFY(QFile::exists(folder + QStringLiteral("/settings-10.png")));
    }

    void dialogs()
    {
        KcEqualizerManager::instance()->restore();
        const QVariant track = QVariant::fromValue(fixture->item(0));
        for (const auto &[which, input, name] :
             {std::tuple{KiModalBoxes::TrackInfoDialog, track, "trackinfo"},
              std::tuple{KiModalBoxes::PresetsEditor, QVariant(), "presets"},
              std::tuple{KiModalBoxes::EffectsWindow, QVariant(), "effects"},
              std::tuple{KiModalBoxes::AddStationDialog, QVariant(), "addstation"},
              std::tuple{KiModalBoxes::AboutDialog, QVariant(), "about"},
              std::tuple{KiModalBoxes::NameInput,
                         QVariant(QStringList({QStringLiteral("Save preset"), QStringLiteral("Name:"),
                                               QStringLiteral("Rock")})),
                         "nameinput"}})
            shootModal([&](KcMessageBoxes &boxes) { boxes.exec(which, nullptr, input, nullptr); },
                       [name = QString::fromLatin1(name)](QDialog *dialog) { return one(name, dialog); });
        // A question as the player asks it.
        shootModal(
            [](KcMessageBoxes &boxes) {
                boxes.question(
                    nullptr, KcGuiEngine::tr("Confirm delete"),
                    KcGuiEngine::tr("Attention! This action will lead to the physical \nremoval of the "
                                    "playing track from the disk.\n\nAre you sure you want to continue?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            },
            [](QDialog *dialog) { return one(QStringLiteral("question"), dialog); });
        // The file dialogs: Qt's own, in the dialogs' look.
        shootModal(
            [](KcMessageBoxes &boxes) {
                boxes.openFileNames(nullptr, KcGuiEngine::tr("Add files"), QStringLiteral("Audio (*.mp3)"));
            },
            [](QDialog *dialog) {
                if (!qobject_cast<QFileDialog *>(dialog))
                    return QList<std::pair<QString, QImage>>();
                return one(QStringLiteral("addfiles"), dialog);
            });
    }

    void updater()
    {
        // As the update program shows it (its main gives it the look).
        QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));
        KcUpdaterDialog updater;
        kcdialoglook::apply(&updater);
        save(&updater, QStringLiteral("updater"));
        QVERIFY(meanGrey(updater.grab().toImage()) < 100);
    }
};

QTEST_MAIN(TestX11Screenshots)
#include "tst_x11_screenshots.moc"
