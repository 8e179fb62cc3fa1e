// The GUI engine with the shipped Default skin: the hot keys on its
// windows, the quick-filter history of the search field and the tooltips
// after a change of language.
#include "guienginefixture.h"

#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcfailurenotices.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "tests/fixtures/fakesoundengine.h"
#include "widgets/kaskinable.h"
#include "widgets/kcbasewindow.h"
#include "widgets/kcspectrum.h"
#include "widgets/wequalizerdisplay.h"
#include "widgets/wextslider.h"
#include "widgets/wlabel.h"
#include "widgets/wlineedit.h"
#include "widgets/wstarrating.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>

namespace
{
QWidget *widgetOf(KaSkinable *skinable)
{
    return dynamic_cast<QWidget *>(skinable);
}
} // namespace

class TestKcGuiEngineSkinned : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    KcGuiEngine *gui = nullptr;

    int calls(const QString &prefix) const
    {
        int count = 0;
        for (const QString &call : std::as_const(fixture->sound->calls))
            count += call.startsWith(prefix);
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No hot-key document is stored, as on any start after the first.
        QVERIFY(KcPlayerSettings::instance()->hotkeysData().isEmpty());
        fixture = std::make_unique<GuiEngineFixture>(true);
        gui = fixture->gui;
        QVERIFY(gui->window(Gui::WindowPlayer));
        QVERIFY(gui->window(Gui::WindowPlaylist));
    }

    // Space on the player window plays; Delete removes tracks only while
    // the focus is in the playlist window.
    void hotkeysOnTheWindows()
    {
        fixture->load({{fixture->file("a.mp3")}, {fixture->file("b.mp3")}});
        KcBaseWindow *player = gui->window(Gui::WindowPlayer);
        player->show();
        player->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(player));
        fixture->sound->calls.clear();
        QTest::keyClick(player, Qt::Key_Space);
        QCOMPARE(calls("open("), 1);

        QSignalSpy remove(gui, &KcGuiEngine::signalRemoveSelectedTracks);
        QTest::keyClick(player, Qt::Key_Delete);
        QCOMPARE(remove.size(), 0);
        QWidget *view = widgetOf(gui->skinWidget(16001));
        QVERIFY(view);
        KcBaseWindow *playlist = gui->window(Gui::WindowPlaylist);
        playlist->show();
        // The skinned windows are tool windows of the hidden parent window:
        // activating one leaves the application's active window alone.
        QApplication::setActiveWindow(playlist);
        view->setFocus();
        QVERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(remove.size(), 1);
        KcCoreEngine::instance()->slotStop();
    }

    // Playback that ends without Stop (the last track of the list ran out:
    // the core engine sends no silent spectrum then) leaves no frozen bars
    // and no text of another item: the spectrum falls silent and the
    // display shows the current item. Without a current item the texts go.
    void theEndOfTheListClearsTheDisplay()
    {
        fixture->load({{fixture->file("a.mp3"), 200}});
        auto *spectrum = dynamic_cast<KcSpectrum *>(gui->skinWidget(12001));
        auto *title = dynamic_cast<WLabel *>(gui->skinWidget(6004));
        QVERIFY(spectrum && title);
        const auto reportState = [this](int state) {
            QVERIFY(QMetaObject::invokeMethod(gui, "slotChannelStateChanged", Q_ARG(int, state)));
        };
        reportState(StatePlaying);
        std::array<float, KcSpectrum::ValueCount> loud;
        loud.fill(0.5f);
        spectrum->setSpectrum(loud.data());
        title->setText(QStringLiteral("another item"));
        reportState(StateStopped);
        QVERIFY(std::all_of(spectrum->values().cbegin(), spectrum->values().cend(),
                            [](float value) { return value == 0.0f; }));
        QCOMPARE(title->text(), QStringLiteral("a.mp3"));

        title->setText(QStringLiteral("another item"));
        playlist::KcPlaylistManager::instance()->setCurrentIndex(-1);
        QVERIFY(!playlist::KcPlaylistManager::instance()->currentItem());
        reportState(StateStopped);
        QCOMPARE(title->text(), QString());
    }

    // Play with nothing current, as after a restart that resumes nothing:
    // the shown playlist's selected item plays (the topmost of several),
    // else its first; an empty playlist says why nothing plays.
    void playWithNothingCurrent_data()
    {
        QTest::addColumn<int>("tracks");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("played"); // empty: nothing, and the message
        QTest::newRow("nothing selected") << 3 << QList<int>() << "t0.mp3";
        QTest::newRow("one selected") << 3 << QList<int>{2} << "t2.mp3";
        QTest::newRow("two selected") << 3 << QList<int>{2, 1} << "t1.mp3";
        QTest::newRow("empty playlist") << 0 << QList<int>() << "";
    }
    void playWithNothingCurrent()
    {
        QFETCH(int, tracks);
        QFETCH(QList<int>, selected);
        QFETCH(QString, played);
        QList<StoredPlaylist::Track> stored;
        for (int track = 0; track < tracks; ++track)
            stored.append({fixture->file(QStringLiteral("t%1.mp3").arg(track))});
        fixture->load(stored);
        playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
        manager->setCurrentIndex(-1);
        auto *view = dynamic_cast<QAbstractItemView *>(widgetOf(gui->skinWidget(16001)));
        QVERIFY(view);
        QTRY_COMPARE(view->model()->rowCount(), tracks);
        for (int row : std::as_const(selected))
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        fixture->sound->calls.clear();
        QSignalSpy shown(gui, &KcGuiEngine::signalShowCrepLineInfo);
        QVERIFY(QMetaObject::invokeMethod(gui, "onButtonPlayTrack"));
        if (played.isEmpty()) {
            QCOMPARE(calls("open("), 0);
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().first().toString(),
                     QStringLiteral("There is nothing to play in this playlist"));
            return;
        }
        // Opened: the fake engine is not wired to the core engine here, so
        // it goes no further.
        QCOMPARE(calls("open("), 1);
        QVERIFY(fixture->sound->calls.last().endsWith(played + ")"));
        QVERIFY(manager->currentItem());
        QCOMPARE(QFileInfo(manager->currentItem()->file()).fileName(), played);
        KcCoreEngine::instance()->slotStop();
    }

    // The newest text comes first under the separator; five are kept.
    void quickFilterHistory()
    {
        auto *search = dynamic_cast<WLineEdit *>(gui->skinWidget(7001));
        QVERIFY(search);
        QMenu *menu = qobject_cast<QMenu *>(gui->action("menuQuickFilter_action1")->parent());
        QVERIFY(menu);
        const auto add = [this, search](const QString &text) {
            search->setText(text);
            QVERIFY(QMetaObject::invokeMethod(gui, "onAddToQuickFilter"));
        };
        add(QString());
        QCOMPARE(menu->actions().size(), 1);
        for (const char *text : {"a", "b", "c", "d", "e", "f"})
            add(QLatin1String(text));
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, QStringList({"Add to quick filter", "|", "f", "e", "d", "c", "b"}));
        search->clear();
        menu->actions().at(4)->trigger();
        QCOMPARE(search->text(), QStringLiteral("d"));
    }

    // A band or the pre-amplification moved on a slider or on the display:
    // the value is stored, the other control follows, the tooltip says it.
    void equalizerControls()
    {
        auto *lowest = dynamic_cast<WExtSlider *>(gui->skinWidget(5011));
        auto *highest = dynamic_cast<WExtSlider *>(gui->skinWidget(5028));
        auto *preamp = dynamic_cast<WSlider *>(gui->skinWidget(5010));
        auto *display = dynamic_cast<WEqualizerDisplay *>(gui->skinWidget(15002));
        QVERIFY(lowest && highest && preamp && display);
        // As start-up leaves it: "Custom" takes the manual changes.
        KcEqualizerManager::instance()->setActivePreset(QStringLiteral("Custom"));
        QSignalSpy displayValue(gui, &KcGuiEngine::signalSetEqDisplayValue);
        Q_EMIT lowest->signalSliderMoved(30);
        QCOMPARE(lowest->toolTip(), QStringLiteral("55 Hz [4.5 dB]"));
        QCOMPARE(displayValue.value(0), QVariantList({0, 30}));
        QCOMPARE(KcEqualizerManager::instance()->activePresetValues().value(0), 30);

        Q_EMIT display->signalValueChanged(17, -100);
        QCOMPARE(display->toolTip(), QStringLiteral("20 kHz [-15.0 dB]"));
        QCOMPARE(highest->value(), -100);
        QCOMPARE(KcEqualizerManager::instance()->activePresetValues().value(17), -100);

        QSignalSpy displayPreamp(gui, &KcGuiEngine::signalSetEqualizerDisplayPreamp);
        Q_EMIT preamp->signalSliderMoved(-20);
        QCOMPARE(preamp->toolTip(), QStringLiteral("Preamp [-3.0 dB]"));
        QCOMPARE(displayPreamp.value(0).at(0).toInt(), -20);
        QCOMPARE(KcPlayerSettings::instance()->preamp(), -20);
        Q_EMIT display->signalLinePositionChanged(10);
        QCOMPARE(preamp->value(), 10);
        QCOMPARE(KcPlayerSettings::instance()->preamp(), 10);
    }

    // "Use custom skin color" in red: the title, the equalizer's title and
    // curve and the mini player's emblem turn red; the window bodies keep
    // their grey.
    void customColourTintsEveryAccent()
    {
        KcBaseWindow *player = gui->window(Gui::WindowPlayer);
        KcBaseWindow *equalizer = gui->window(Gui::WindowEqualizer);
        KcBaseWindow *miniPlayer = gui->window(Gui::WindowTrayControl);
        QVERIFY(miniPlayer);
        auto *title = dynamic_cast<WLabel *>(gui->skinWidget(6004));
        auto *display = dynamic_cast<WEqualizerDisplay *>(gui->skinWidget(15002));
        QVERIFY(player && equalizer && title && display);
        title->setText(QStringLiteral("Title"));
        // The most saturated pixel's hue in a strip of a picture.
        const auto accentHue = [](const QImage &image, const QRect &strip) {
            QColor best;
            for (int x = strip.left(); x <= strip.right(); ++x)
                for (int y = strip.top(); y <= strip.bottom(); ++y)
                    if (image.pixelColor(x, y).hsvSaturation() > best.hsvSaturation())
                        best = image.pixelColor(x, y);
            return best.hsvHue();
        };
        const auto isRed = [](int hue) { return hue >= 0 && (hue < 15 || hue > 345); };
        const QRect equalizerTitle(4, 1, 80, 12);
        const QImage playerBefore = player->grab().toImage();
        QVERIFY(!isRed(accentHue(equalizer->grab().toImage(), equalizerTitle)));
        QVERIFY(!isRed(accentHue(miniPlayer->grab().toImage(), miniPlayer->rect())));
        QVERIFY(!isRed(display->property(SkinPropertyColor).value<QColor>().hsvHue()));

        KcPlayerSettings::instance()->setSkinColor(QColor(220, 30, 30));
        title->grab();
        QVERIFY2(title->styleSheet().contains(QStringLiteral("color: rgb(")),
                 qPrintable(title->styleSheet()));
        QVERIFY(isRed(accentHue(title->grab().toImage(), title->rect())));
        QVERIFY(isRed(accentHue(equalizer->grab().toImage(), equalizerTitle)));
        QVERIFY(isRed(accentHue(miniPlayer->grab().toImage(), miniPlayer->rect())));
        QVERIFY(isRed(display->property(SkinPropertyColor).value<QColor>().hsvHue()));
        const QImage playerAfter = player->grab().toImage();
        const QPoint body(150, playerBefore.height() - 7);
        QCOMPARE(playerAfter.pixelColor(body), playerBefore.pixelColor(body));

        KcPlayerSettings::instance()->setSkinColor(QColor());
        QVERIFY(!isRed(accentHue(title->grab().toImage(), title->rect())));
        QVERIFY(!isRed(display->property(SkinPropertyColor).value<QColor>().hsvHue()));
    }

    // Stars a pointer hits without care: cells of 12 pixels at least, in
    // the player and in the playlist rows; and no rating before a track.
    void ratingStarsAreLargeEnough()
    {
        auto *rating = dynamic_cast<WStarRating *>(gui->skinWidget(19001));
        QVERIFY(rating);
        QVERIFY(rating->maximum() > 0);
        QVERIFY(rating->height() >= 12);
        QVERIFY(rating->width() / rating->maximum() >= 12);
        const QPixmap *rows = gui->skinWidget(16001)->pixmap(SkinPixmapRating);
        QVERIFY(rows);
        QVERIFY(rows->width() / 4 >= 12);
        QVERIFY(rows->height() / 5 >= 12);
        WStarRating fresh;
        QCOMPARE(fresh.rating(), 0);
    }

    void tooltipsFollowTheLanguage()
    {
        QWidget *play = widgetOf(gui->skinWidget(3004));
        QVERIFY(play);
        QCOMPARE(play->toolTip(), QStringLiteral("Play"));
        BracketTranslator translator;
        qApp->installTranslator(&translator);
        KcPlayerSettings::instance()->setLanguageCode(QStringLiteral("xx"));
        QCOMPARE(play->toolTip(), QStringLiteral("<Play>"));
        qApp->removeTranslator(&translator);
        KcPlayerSettings::instance()->setLanguageCode(QStringLiteral("en"));
        QCOMPARE(play->toolTip(), QStringLiteral("Play"));
    }

    // A notice of lost data is not closed by a skin switch, which destroys
    // the player window: it belongs to a window the switch keeps. It goes
    // once what was lost is saved after all.
    void failureNoticeOutlivesASkinSwitch()
    {
        ScriptedBoxes boxes;
        KiModalBoxes::setCurrent(&boxes);
        const auto restore = qScopeGuard([] { KiModalBoxes::setCurrent(nullptr); });
        // As at start-up: the engine hears the notices.
        gui->initConnections();
        KcFailureNotices::instance()->resolved(KcFailureNotices::Kind::Library);
        KcFailureNotices::instance()->report(KcFailureNotices::Kind::Library,
                                             QStringLiteral("Tracks were lost."));
        QTRY_VERIFY(boxes.noticeParent);
        const QPointer<KcBaseWindow> player = gui->window(Gui::WindowPlayer);
        // The skin is switched, here to itself: its windows are made anew.
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        settings->setCurrentSkinName(settings->currentSkinName());
        QTRY_VERIFY(!player);
        QVERIFY(gui->window(Gui::WindowPlayer));
        QVERIFY(boxes.noticeParent);
        // The library saves again what was lost: the notice goes.
        KcFailureNotices::instance()->recovered(KcFailureNotices::Kind::Library);
        QTRY_VERIFY(boxes.calls.contains(QStringLiteral("withdrawn: Tracks were lost.")));
    }
};

QTEST_MAIN(TestKcGuiEngineSkinned)
#include "tst_kcguiengineskinned.moc"
