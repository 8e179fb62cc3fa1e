// The GUI engine over the shipped Default skin on two screens side by side
// (tests/fixtures/twoscreens.json: 1280 x 1024, the primary, and 1920 x 1080
// on its right): the docked group reaches the second screen and starts there
// again, its relations follow the places stored for it, and a change of
// the screens while the player runs brings the windows back inside them.

#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"
#include "tests/fixtures/kcbuildtree.h"
#include "widgets/kcbasewindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

class TestKcGuiEngineScreens : public QObject
{
    Q_OBJECT

    KcModalBoxRecorder boxes;
    KcGuiEngine *gui = nullptr;

    KcBaseWindow *player() const { return gui->window(Gui::WindowPlayer); }
    KcBaseWindow *playlist() const { return gui->window(Gui::WindowPlaylist); }
    KcBaseWindow *equalizer() const { return gui->window(Gui::WindowEqualizer); }

    // The player's playlist button.
    QAbstractButton *playlistButton() const
    {
        return dynamic_cast<QAbstractButton *>(gui->skinWidgets().value(3009));
    }

    // New windows placed from the settings, as at the next start: the skin
    // is applied anew.
    static void restart() { KcPlayerSettings::instance()->setCurrentSkinName(QStringLiteral("Default")); }

    // The equalizer under the player and the playlist under the equalizer,
    // on one left edge, both docked to the player.
    bool groupWhole() const
    {
        const QRect top = player()->geometry(), middle = equalizer()->geometry();
        bool docked = true;
        for (const KcBaseWindow *slave : {equalizer(), playlist()})
            docked = docked && slave->state() == Gui::StateDocked && slave->masterWindow() == player();
        return docked && middle.topLeft() == top.bottomLeft() + QPoint(0, 1) &&
               playlist()->pos() == middle.bottomLeft() + QPoint(0, 1);
    }

    // Stores the places of the player, the equalizer and the playlist, and
    // the equalizer's and the playlist's state and master.
    static void store(const QList<QRect> &places, const QList<int> &relations)
    {
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        settings->beginChanges();
        settings->setPlayerGeometry(places.at(0));
        settings->setEqualizerGeometry(places.at(1));
        settings->setPlaylistGeometry(places.at(2));
        settings->setEqualizerState(relations.at(0));
        settings->setEqualizerMasterWindow(relations.at(1));
        settings->setPlaylistState(relations.at(2));
        settings->setPlaylistMasterWindow(relations.at(3));
        settings->commitChanges();
    }

    // Drags the player by its header by offset.
    void dragPlayer(const QPoint &offset)
    {
        const QPoint grip = player()->mapToGlobal(QPoint(120, 6));
        const auto send = [this](QEvent::Type type, const QPoint &global, Qt::MouseButtons held) {
            QMouseEvent event(type, player()->mapFromGlobal(global), global,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(player(), &event);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(10, 10), Qt::LeftButton);
        send(QEvent::MouseMove, grip + offset, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grip + offset, Qt::NoButton);
    }

    // The frames of the shown windows all lie inside area.
    bool shownInside(const QRect &area) const
    {
        for (const KcBaseWindow *shown : {player(), equalizer(), playlist()})
            if (shown->isVisible() && !area.contains(shown->geometry()))
                return false;
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        KiModalBoxes::setCurrent(&boxes);
        KcSkinManager *skins = KcSkinManager::instance();
        skins->setSkinFactory(new KcAudioPlayerSkinFactory);
        skins->keepLoadedSkins = false;
        skins->encryptedPackages = false;
        skins->setSkinsPath(kctree::bin("/Skins"));
        skins->setDefaultSkinsPath(kctree::bin("/Skins"));
        gui = KcGuiEngine::instance();
        QVERIFY(gui->createGui());
        QCOMPARE(boxes.recorded, QStringList());
    }

    void theGroupReachesTheSecondScreenAndStartsThere()
    {
        QVERIFY(groupWhole());
        QVERIFY(player()->geometry().right() < 1280);
        const QPoint target(1700, 100);
        dragPlayer(target - player()->pos());
        QCOMPARE(player()->pos(), target);
        QVERIFY(groupWhole());
        QCOMPARE(KcPlayerSettings::instance()->playerGeometry().topLeft(), target);
        restart();
        QCOMPARE(player()->pos(), target);
        QVERIFY(groupWhole());
    }

    // Relations missing from the settings of an older version (read as 0),
    // or contradicting the places, are made anew from the places.
    void relationsFollowTheStoredPlaces_data()
    {
        QTest::addColumn<int>("equalizerState");
        QTest::addColumn<int>("equalizerMaster");
        QTest::addColumn<int>("playlistState");
        QTest::addColumn<int>("playlistMaster");
        QTest::addColumn<bool>("playlistApart");
        QTest::newRow("missing") << 0 << 0 << 0 << 0 << false;
        QTest::newRow("playlist docked to the equalizer") << 2 << 1 << 2 << 3 << false;
        QTest::newRow("docked, stored apart") << 2 << 1 << 2 << 1 << true;
    }
    void relationsFollowTheStoredPlaces()
    {
        QFETCH(int, equalizerState);
        QFETCH(int, equalizerMaster);
        QFETCH(int, playlistState);
        QFETCH(int, playlistMaster);
        QFETCH(bool, playlistApart);
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        // On the second screen, lower than the first one reaches.
        const int height = player()->height() + equalizer()->height() + playlist()->height();
        const QRect top(QPoint(1700, 1075 - height), player()->size());
        const QRect middle(top.bottomLeft() + QPoint(0, 1), equalizer()->size());
        const QRect bottom(playlistApart ? QPoint(900, 40) : middle.bottomLeft() + QPoint(0, 1),
                           playlist()->size());
        store({top, middle, bottom}, {equalizerState, equalizerMaster, playlistState, playlistMaster});
        restart();

        QCOMPARE(equalizer()->masterWindow(), player());
        QCOMPARE(settings->equalizerState(), int(Gui::StateDocked));
        QCOMPARE(settings->equalizerMasterWindow(), int(Gui::WindowPlayer));
        QCOMPARE(playlist()->state(), playlistApart ? Gui::StateFree : Gui::StateDocked);
        QCOMPARE(settings->playlistState(), playlistApart ? int(Gui::StateFree) : int(Gui::StateDocked));
        if (!playlistApart)
            QCOMPARE(settings->playlistMasterWindow(), int(Gui::WindowPlayer));
        QCOMPARE(player()->pos(), top.topLeft());
        dragPlayer(QPoint(50, -40));
        QCOMPARE(player()->pos(), top.topLeft() + QPoint(50, -40));
        QCOMPARE(equalizer()->pos(), middle.topLeft() + QPoint(50, -40));
        QCOMPARE(playlist()->pos(), bottom.topLeft() + (playlistApart ? QPoint() : QPoint(50, -40)));
    }

    // A closed playlist goes along with the player, and its place is
    // stored: it is still docked at the next start.
    void aClosedPlaylistStaysInTheGroup()
    {
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        const QRect top(QPoint(200, 100), player()->size());
        const QRect middle(top.bottomLeft() + QPoint(0, 1), equalizer()->size());
        store({top, middle, QRect(middle.bottomLeft() + QPoint(0, 1), playlist()->size())}, {2, 1, 2, 1});
        restart();
        QVERIFY(groupWhole());
        QVERIFY(playlistButton());
        playlistButton()->click();
        QVERIFY(!playlist()->isVisible());
        dragPlayer(QPoint(60, 30));
        QCOMPARE(settings->playlistGeometry().topLeft(), equalizer()->geometry().bottomLeft() + QPoint(0, 1));
        restart();
        QVERIFY(!playlist()->isVisible());
        playlistButton()->click();
        QVERIFY(playlist()->isVisible());
        QVERIFY(groupWhole());
        QCOMPARE(player()->pos(), QPoint(260, 130));
    }

    // The screens change while the player runs and leave windows outside
    // them (the windows are put where a smaller screen leaves them, then
    // the screen tells its change): the player's group comes back as one,
    // by one offset, a free window alone.
    void aScreenChangeBringsTheWindowsBack_data()
    {
        QTest::addColumn<int>("playlistState");
        QTest::addColumn<QPoint>("playlistAt"); // a free playlist's place
        QTest::addColumn<QPoint>("out");        // where the player is put
        QTest::newRow("docked group past the bottom-right corner") << 2 << QPoint() << QPoint(1150, 900);
        QTest::newRow("united playlist below the screen") << 3 << QPoint() << QPoint(300, 800);
        QTest::newRow("free playlist off the second screen") << 1 << QPoint(2900, 950) << QPoint(200, 100);
    }
    void aScreenChangeBringsTheWindowsBack()
    {
        QFETCH(int, playlistState);
        QFETCH(QPoint, playlistAt);
        QFETCH(QPoint, out);
        const QRect top(QPoint(200, 100), player()->size());
        const QRect middle(top.bottomLeft() + QPoint(0, 1), equalizer()->size());
        const bool free = playlistState == Gui::StateFree;
        const QRect bottom(free ? playlistAt : middle.bottomLeft() + QPoint(0, 1), playlist()->size());
        store({top, middle, bottom}, {2, 1, playlistState, free ? 0 : 1});
        restart();
        for (KcBaseWindow *skinWindow : {equalizer(), playlist()})
            QVERIFY(skinWindow->isVisible());
        QCOMPARE(playlist()->state(), Gui::WindowState(playlistState));
        const auto arrangement = [this] {
            return QList<QPoint>{equalizer()->pos() - player()->pos(), playlist()->pos() - player()->pos()};
        };
        const QList<QPoint> before = arrangement();
        const auto inScreens = [this] {
            const QRegion screens = QRegion(0, 0, 1280, 1024) + QRegion(1280, 0, 1920, 1080);
            for (const KcBaseWindow *shown : {player(), equalizer(), playlist()})
                if (!QRegion(shown->geometry()).subtracted(screens).isEmpty())
                    return false;
            return true;
        };
        player()->move(out);
        if (free)
            playlist()->move(playlistAt);
        QVERIFY(!inScreens());

        QScreen *primary = QGuiApplication::primaryScreen();
        Q_EMIT primary->availableGeometryChanged(primary->availableGeometry());
        QTRY_VERIFY_WITH_TIMEOUT(inScreens(), 10000);
        if (free) {
            QCOMPARE(player()->pos(), out);
            QCOMPARE(equalizer()->pos() - player()->pos(), before.at(0));
        } else {
            QCOMPARE(arrangement(), before);
            QCOMPARE(playlist()->state(), Gui::WindowState(playlistState));
            QCOMPARE(playlist()->masterWindow(), player());
        }
        QCOMPARE(equalizer()->state(), Gui::StateDocked);
        QCOMPARE(KcPlayerSettings::instance()->playerGeometry(), player()->geometry());
    }

    // The resolution drops from 1280 x 1024 to 1024 x 768 with the group in
    // the bottom-right corner and the second screen gone: the group comes
    // back whole into that corner of the smaller screen.
    void aResolutionDropKeepsTheGroupWhole()
    {
        const auto frame = [this] {
            return player()->geometry() | equalizer()->geometry() | playlist()->geometry();
        };
        const int height = player()->height() + equalizer()->height() + playlist()->height();
        const int width = qMax(player()->width(), qMax(equalizer()->width(), playlist()->width()));
        const QRect top(QPoint(1280 - width, 1024 - height), player()->size());
        const QRect middle(top.bottomLeft() + QPoint(0, 1), equalizer()->size());
        store({top, middle, QRect(middle.bottomLeft() + QPoint(0, 1), playlist()->size())}, {2, 1, 2, 1});
        restart();
        QVERIFY(groupWhole());
        QCOMPARE(frame().bottomRight(), QPoint(1279, 1023));

        const QRect small(0, 0, 1024, 768);
        gui->keepWindowsInside({small});
        QVERIFY(groupWhole());
        QCOMPARE(frame().bottomRight(), small.bottomRight());
    }
};

QTEST_MAIN(TestKcGuiEngineScreens)
#include "tst_kcguienginescreens.moc"
