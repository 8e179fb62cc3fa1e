// The five skinned windows and the hidden parent built from the probe skin:
// sizes, pictures and skin colour, and the windows' behaviour under the
// mouse (snapping, docking, uniting, the equalizer's slide, resizing and
// the containers' children following the playlist's width). Two screens
// stand side by side (tests/fixtures/twoscreens.json): 1280 x 1024, the
// primary, and 1920 x 1080 on its right.
#include "probeinterface.h"
#include "skinfixture.h"

#include "skins/kcimageutils.h"
#include "tests/fixtures/kctesttime.h"
#include "widgets/kchelperwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimeLine>
#include <QWindow>

namespace
{

// Sends a left-button event straight to the widget. The caller gives the buttons held after the
// event; a move carries no button of its own, as Qt expects.
void send(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons held)
{
    // Worked out afresh for each event: a window that has moved since the last step gets another
    // local point for the same global path.
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses at a point of the window, moves the pointer through the steps
// (each relative to the press) and releases at the last one.
void drag(QWidget *window, const QPoint &local, const QList<QPoint> &steps)
{
    // Taken once, before the window moves, so steps do not add up: {(10, 10), (40, 30)} ends 40
    // right and 30 down of the press, not 50 and 40. The list must not be empty, because the
    // release uses its last entry.
    const QPoint start = window->mapToGlobal(local);
    send(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (const QPoint &step : steps)
        send(window, QEvent::MouseMove, start + step, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, start + steps.last(), Qt::NoButton);
}

// Finds the frame window that stands in for a window during some drags. Ask again after each press
// or move that may bring one up; hidden frames are passed over, and null means none is showing.
KcHelperWindow *helperFrame()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows)
        if (auto *helper = qobject_cast<KcHelperWindow *>(widget); helper && helper->isVisible())
            return helper;
    return nullptr;
}

// The window's own pictures, without its children.
QImage windowPicture(QWidget *window)
{
    // Starting from transparent pixels keeps the alpha of what the window draws, which
    // translucentOnlyWherePicturesAre reads back.
    QImage image(window->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}
} // namespace

// Each test, and each data row, works on its own set of windows: init() builds it from the probe
// skin and cleanup() drops it. Mouse input is synthetic, through send() and drag(). Expected
// positions are plain numbers that depend on the two-screen layout checked in initTestCase() and
// on the probe skin's sizes.
class TestKcSkinnedWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProbeInterface> ui;

    // The player at (200, 100) with the equalizer docked under it and the
    // playlist under the equalizer (both docked to the player), shown.
    void showDockedGroup()
    {
        ui->player->move(200, 100);
        ui->equalizer->move(200, 100 + ui->player->height());
        ui->playlist->move(200, 100 + ui->player->height() + ui->equalizer->height());
        for (KcBaseWindow *window : group())
            window->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        // Docks by hand what a drag would dock: master and state are set for equalizer and
        // playlist before calcDockPos(), with the windows already in place. Both name the player
        // as master, although the playlist touches only the equalizer.
        for (KcBaseWindow *slave : group().mid(1)) {
            slave->setMasterWindow(ui->player);
            slave->setState(Gui::StateDocked);
            slave->calcDockPos();
        }
    }
    // The player must stay first: callers use mid(1) to get the docked windows.
    QList<KcBaseWindow *> group() const { return {ui->player, ui->equalizer, ui->playlist}; }
    // The equalizer and the playlist stand stacked under the player.
    bool stacked() const
    {
        // QRect::bottom() is the last row inside the rectangle, hence the added 1. With the player
        // at y = 100 and 132 high, bottom() is 231 and the equalizer must start at 232.
        const QRect player = ui->player->geometry(), eq = ui->equalizer->geometry();
        return eq.topLeft() == player.bottomLeft() + QPoint(0, 1) &&
               ui->playlist->pos() == eq.bottomLeft() + QPoint(0, 1);
    }
    // Drags the player by its header by offset; true when the whole group
    // came along.
    bool dragPlayer(const QPoint &offset)
    {
        // Expects the player to land exactly at the offset, so it suits moves that neither snap
        // nor meet a screen edge. The small first step makes the move arrive in more than one
        // event, as from a real mouse.
        const QPoint from = ui->player->pos();
        drag(ui->player, QPoint(100, 20), {QPoint(10, 10), offset});
        return ui->player->pos() == from + offset && stacked();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariants, so these types are registered before a
        // test records them.
        qRegisterMetaType<Gui::Window>();
        qRegisterMetaType<Gui::WindowState>();
        // The expected coordinates below hold for this layout alone. A failure or a skip in
        // initTestCase() keeps the test functions from running, so a wrong screen setup shows up
        // here and not as many odd positions.
        QCOMPARE(KcBaseWindow::screenAreas(),
                 (QList<QRect>{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)}));
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written the probe skin into this build tree");
    }

    void init()
    {
        // QTest runs init() before each data row too, so no docking, colour or size carries over
        // from one row to the next.
        ui = std::make_unique<ProbeInterface>();
        QString error;
        QVERIFY2(ui->build(&error), qPrintable(error));
    }

    void cleanup() { ui.reset(); }

    void windowSizesFromTheSkin_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("player") << 1001;
        QTest::newRow("playlist") << 1002;
        QTest::newRow("equalizer") << 1003;
        QTest::newRow("quick info") << 1004;
        QTest::newRow("tray control") << 1005;
    }
    void windowSizesFromTheSkin()
    {
        QFETCH(int, id);
        const QList<KcBaseWindow *> windows{ui->player, ui->playlist, ui->equalizer, ui->quickInfo, ui->tray};
        // The list follows the ids, so id - 1001 is the index: 1003 gives entry 2, the equalizer.
        // Keep both in the same order.
        KcBaseWindow *window = windows.at(id - 1001);
        QCOMPARE(window->size(), ProbeInterface::size(ui->window(id).value(QStringLiteral("size"))));
        // Having a parent does not make these windows embedded widgets: each is still a top-level,
        // frameless window, while the parent itself is kept at 1 x 1.
        QCOMPARE(window->parentWidget(), ui->parent.get());
        QVERIFY(window->isWindow());
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(ui->parent->size(), QSize(1, 1));
        QCOMPARE(ui->parent->windowTitle(), QStringLiteral("Kestrella"));
    }

    void playerPicturesAndFooterHalves()
    {
        QCOMPARE(ui->player->size(), QSize(300, 132));
        const QJsonObject window = ui->window(1001);
        const QJsonObject base = ProbeInterface::pixmapOf(window, QStringLiteral("BasePixmap"));
        const QJsonObject footer = ProbeInterface::pixmapOf(window, QStringLiteral("FooterPixmap"));
        QImage image = windowPicture(ui->player);
        // The player is 132 high: y = 60 falls on Base and y = 128 on the footer strip. The footer
        // shows its first half alone and its second once a window is united below.
        QCOMPARE(image.pixelColor(150, 60), ProbeInterface::colour(base));
        QCOMPARE(image.pixelColor(150, 128), ProbeInterface::colour(footer, 0));
        ui->player->addUniteSide(KcBaseWindow::UniteBelow);
        image = windowPicture(ui->player);
        QCOMPARE(image.pixelColor(150, 128), ProbeInterface::colour(footer, 1));
    }

    // Containers and buttons stand where the skin puts them and show frame 0.
    void elementsShowFrameZero()
    {
        ui->player->show();
        ui->playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        // Counts the elements really compared, so that the test cannot pass because the loop
        // skipped them all.
        int probed = 0;
        for (auto it = ui->widgets.cbegin(); it != ui->widgets.cend(); ++it) {
            const QJsonObject entry = ui->entries.value(it.key());
            const QJsonObject base = ProbeInterface::pixmapOf(entry, QStringLiteral("BasePixmap"));
            // Passed over are entries without a place or a Base picture, and widgets hidden inside
            // their window. Widgets of windows that were not shown drop out at the visibility
            // check further down.
            if (!entry.contains(QStringLiteral("rect")) || base.isEmpty() ||
                !it.value()->isVisibleTo(it.value()->window()))
                continue;
            const QRect rect = ProbeInterface::rect(entry.value(QStringLiteral("rect")));
            QWidget *window = it.value()->window();
            if (!window->isVisible())
                continue;
            // The player keeps its skin size: everything stands at its skin place.
            if (window == ui->player)
                QCOMPARE(it.value()->geometry().topLeft(), rect.topLeft());
            const QImage image = window->grab().toImage();
            // mapTo() carries the point through nested containers up to the window. It uses the
            // skin's size and not the widget's, so an element stretched with its window is probed
            // within its skin-sized part.
            const QPoint centre = it.value()->mapTo(window, QPoint(rect.width() / 2, rect.height() / 2));
            QVERIFY2(image.pixelColor(centre) == ProbeInterface::colour(base, 0), qPrintable(it.key()));
            ++probed;
        }
        QVERIFY(probed > 10);
    }

    void skinColourRecolours()
    {
        const QJsonObject base = ProbeInterface::pixmapOf(ui->window(1001), QStringLiteral("BasePixmap"));
        const QColor original = ProbeInterface::colour(base);
        // With a nearly grey Base the hue check below would say little about recolouring.
        QVERIFY2(original.hsvSaturation() > 100, "the player's Base is a saturated probe colour");
        ui->skin->setColor(Qt::red);
        ui->player->applySkin();
        QCOMPARE(windowPicture(ui->player).pixelColor(150, 60), colorizeColor(original, Qt::red));
        QCOMPARE(windowPicture(ui->player).pixelColor(150, 60).hsvHue(), 0);
        // A grey picture of a recoloured element keeps its grey.
        const QColor grey = ProbeInterface::colour(
            ProbeInterface::pixmapOf(ui->window(1001), QStringLiteral("FooterPixmap")), 0);
        // The expected value depends on the skin: a footer with saturation 0 must come through
        // unchanged, a coloured one must be recoloured like Base.
        QCOMPARE(windowPicture(ui->player).pixelColor(150, 128),
                 grey.hsvSaturation() == 0 ? grey : colorizeColor(grey, Qt::red));
        // An invalid colour takes the recolouring away. The exact original has to return, which
        // shows that the pictures were not changed for good.
        ui->skin->setColor(QColor());
        ui->player->applySkin();
        QCOMPARE(windowPicture(ui->player).pixelColor(150, 60), original);
        QCOMPARE(windowPicture(ui->player).pixelColor(150, 128), grey);
    }

    // A window whose pictures cover it with opaque pixels is made without an
    // alpha channel; a semi-transparent pixel keeps it translucent, and a
    // made opaque window is made again when a picture with one comes.
    void translucentOnlyWherePicturesAre_data()
    {
        QTest::addColumn<QColor>("corner");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("opaque") << QColor(Qt::darkBlue) << false;
        QTest::newRow("semi-transparent pixel") << QColor(0, 0, 128, 128) << true;
        QTest::newRow("transparent pixel") << QColor(Qt::transparent) << true;
    }
    void translucentOnlyWherePicturesAre()
    {
        QFETCH(QColor, corner);
        QFETCH(bool, translucent);
        QImage base = skinfixture::stripes(QSize(40, 30), {Qt::darkBlue});
        base.setPixelColor(0, 0, corner);
        // Declared before the window, so both elements are destroyed after it.
        KcSkinElement element, later;
        skinfixture::addPixmap(element, 1, base);
        // The second picture keeps the corner under test and adds one pixel of alpha 100 at the
        // opposite corner, so it calls for translucency in all three rows.
        base.setPixelColor(39, 29, QColor(0, 0, 0, 100));
        skinfixture::addPixmap(later, 1, base);
        KcBaseWindow window(Qt::Vertical, Qt::Vertical);
        window.setSkinElement(&element);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.testAttribute(Qt::WA_TranslucentBackground), translucent);
        // The attribute is the widget's side; the requested format shows whether the native window
        // was really made with an alpha channel. Both must agree.
        QCOMPARE(window.windowHandle()->requestedFormat().hasAlpha(), translucent);
        QCOMPARE(windowPicture(&window).pixelColor(0, 0).alpha(), corner.alpha());
        window.setSkinElement(&later);
        // The native window may have been replaced, so the test waits for exposure again and
        // fetches windowHandle() anew.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(window.windowHandle()->requestedFormat().hasAlpha());
        QCOMPARE(windowPicture(&window).pixelColor(39, 29).alpha(), 100);
    }

    void screenSnap_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("x");
        QTest::newRow("4 px snaps") << 4 << 0;
        QTest::newRow("7 px does not") << 7 << 7;
    }
    void screenSnap()
    {
        QFETCH(int, distance);
        QFETCH(int, x);
        ui->player->move(200, 300);
        ui->player->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->player));
        // From x = 200 the last step leads to x = distance: 4 is pulled to the edge at 0, 7 stays
        // at 7. Snapping to a screen is not docking, so the state remains free.
        drag(ui->player, QPoint(50, 50), {QPoint(-30, 0), QPoint(-200 + distance, 0)});
        QCOMPARE(ui->player->pos(), QPoint(x, 300));
        QCOMPARE(ui->player->state(), Gui::StateFree);
    }

    void playlistDocksBelowThePlayerAndFollows()
    {
        ui->player->move(200, 200);
        ui->playlist->move(700, 500);
        ui->player->show();
        ui->playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        // Created after the windows are shown, so the single signal expected below comes from the
        // drag alone.
        QSignalSpy states(ui->playlist, &KcBaseWindow::signalChangeWindowState);
        // Dropped 3 px below the player: the gap closes and it docks.
        const QPoint target(200, ui->player->geometry().bottom() + 1 + 3);
        // Steps count from the press, so the window's start (700, 500) is taken off the target.
        // The player's bottom() is 331: the playlist is dropped at y = 335 and must end at 332.
        drag(ui->playlist, QPoint(150, 100), {QPoint(-20, -20), target - QPoint(700, 500)});
        QCOMPARE(ui->playlist->pos(), QPoint(200, ui->player->geometry().bottom() + 1));
        QCOMPARE(ui->playlist->state(), Gui::StateDocked);
        QCOMPARE(ui->playlist->masterWindow(), ui->player);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(1).value<Gui::WindowState>(), Gui::StateDocked);

        drag(ui->player, QPoint(100, 20), {QPoint(10, 10), QPoint(40, 30)});
        QCOMPARE(ui->player->pos(), QPoint(240, 230));
        QCOMPARE(ui->playlist->pos(), QPoint(240, 230 + ui->player->height()));

        // Pulled away it is free again.
        drag(ui->playlist, QPoint(150, 100), {QPoint(100, 100), QPoint(300, 200)});
        QCOMPARE(ui->playlist->state(), Gui::StateFree);
        QCOMPARE(ui->playlist->masterWindow(), nullptr);
    }

    // The group player, equalizer below it, playlist below the equalizer
    // (both docked to the player) moves as one; with the equalizer pulled
    // out, the playlist no longer touches the group and stays where it is.
    void aWindowPulledOutOfTheGroupBreaksTheChain()
    {
        KcBaseWindow *eq = ui->equalizer;
        KcBaseWindow *playlist = ui->playlist;
        showDockedGroup();
        QVERIFY(dragPlayer(QPoint(40, 30)));

        // Pulls the equalizer 500 px sideways. The playlist names the player as its master but
        // touched it only through the equalizer, so it must become free too, without being dragged
        // itself.
        drag(eq, QPoint(100, 5), {QPoint(200, 0), QPoint(500, 0)});
        QCOMPARE(eq->state(), Gui::StateFree);
        QCOMPARE(playlist->state(), Gui::StateFree);
        QCOMPARE(playlist->masterWindow(), nullptr);
        const QPoint left = playlist->pos();
        // With the chain broken, moving the player must leave the playlist alone.
        drag(ui->player, QPoint(100, 20), {QPoint(10, 10), QPoint(40, -30)});
        QCOMPARE(playlist->pos(), left);
    }

    // The group (300 x 564) dragged by the player stays inside the two
    // screens as a whole, and reaches every part of them.
    void groupReachesEveryScreen_data()
    {
        // The group starts at (200, 100), so (1500, 0) gives (1700, 100). Past the right edge the
        // limit is 1280 + 1920 - 300 = 2900. The height is 132 + 132 + 300 = 564, which gives a
        // lowest y of 460 on the first screen and 516 on the second.
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("player");
        QTest::newRow("onto the second screen") << QPoint(1500, 0) << QPoint(1700, 100);
        QTest::newRow("partly on each") << QPoint(900, 30) << QPoint(1100, 130);
        QTest::newRow("past the second screen's right edge") << QPoint(4000, 0) << QPoint(2900, 100);
        QTest::newRow("past the first screen's bottom edge") << QPoint(100, 3000) << QPoint(300, 1024 - 564);
        QTest::newRow("past the second screen's bottom edge")
            << QPoint(1500, 3000) << QPoint(1700, 1080 - 564);
        // At x = 1100 the group covers 1100 to 1399 and so lies on both screens; the shorter one,
        // 1024 high, sets the limit.
        QTest::newRow("straddling, past the bottom edges") << QPoint(900, 3000) << QPoint(1100, 1024 - 564);
        QTest::newRow("past the top-left corner") << QPoint(-900, -900) << QPoint(0, 0);
    }
    void groupReachesEveryScreen()
    {
        QFETCH(QPoint, offset);
        QFETCH(QPoint, player);
        showDockedGroup();
        drag(ui->player, QPoint(100, 20), {QPoint(10, 10), offset / 2, offset});
        QCOMPARE(ui->player->pos(), player);
        QVERIFY(stacked());
    }

    // Whatever window of the group the playlist docks to, the player moves
    // it: pulled out and docked again under the equalizer, or resized by its
    // bottom grip (docking anew to the equalizer it touches).
    void theWholeGroupFollowsThePlayer_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("playlist docked again under the equalizer") << QStringLiteral("redock");
        QTest::newRow("playlist resized by its grip") << QStringLiteral("resize");
    }
    void theWholeGroupFollowsThePlayer()
    {
        QFETCH(QString, change);
        KcBaseWindow *playlist = ui->playlist;
        showDockedGroup();
        if (change == QLatin1String("redock")) {
            drag(playlist, QPoint(150, 100), {QPoint(100, 100), QPoint(400, 200)});
            QCOMPARE(playlist->state(), Gui::StateFree);
            // The exact reverse of the drag before, so the playlist is dropped where it had been
            // docked.
            drag(playlist, QPoint(150, 100), {QPoint(-100, -100), QPoint(-400, -200)});
        } else if (change == QLatin1String("resize")) {
            // The grip lies on the window's last pixel row. The press there brings up a frame, and
            // the rest of the drag goes to that frame; 60 px down makes the height 300 + 60 = 360.
            const QPoint grip = playlist->mapToGlobal(QPoint(150, playlist->height() - 1));
            send(playlist, QEvent::MouseButtonPress, grip, Qt::LeftButton);
            KcHelperWindow *frame = helperFrame();
            QVERIFY(frame);
            send(frame, QEvent::MouseMove, grip + QPoint(0, 60), Qt::LeftButton);
            send(frame, QEvent::MouseButtonRelease, grip + QPoint(0, 60), Qt::NoButton);
            QCOMPARE(playlist->height(), 360);
        }
        QVERIFY(stacked());
        // After docking anew the playlist touches the equalizer, but its master must again be the
        // player, or dragging the player would leave it behind.
        for (KcBaseWindow *slave : group().mid(1)) {
            QCOMPARE(slave->state(), Gui::StateDocked);
            QCOMPARE(slave->masterWindow(), ui->player);
        }
        QVERIFY2(dragPlayer(QPoint(60, 40)), qPrintable(change));
    }

    // Closed while the player went to the bottom edge, the playlist comes
    // back docked, the group moved up to hold it.
    void aHiddenPlaylistComesBackOnScreen()
    {
        showDockedGroup();
        ui->playlist->hide();
        drag(ui->player, QPoint(100, 20), {QPoint(10, 10), QPoint(0, 2000)});
        // While hidden, the playlist does not count for the screen limit: player and equalizer are
        // 2 x 132 = 264 high, so the player gets down to y = 760.
        QCOMPARE(ui->player->y(), 1024 - 264);
        // At this point the playlist's place would begin at 760 + 264 = 1024, just below the
        // screen. The group has to rise by the playlist's 300 px, which puts the player at y =
        // 460.
        ui->playlist->updatePosition();
        ui->playlist->showWindow();
        QCOMPARE(ui->playlist->geometry().bottom(), 1023);
        QVERIFY(stacked());
        QCOMPARE(ui->player->pos(), QPoint(200, 1024 - 564));
    }

    void playlistUnitesAndTearsOff()
    {
        ui->player->move(200, 200);
        ui->playlist->move(700, 500);
        ui->player->show();
        ui->playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        QWidget *header = ui->widgets.value(QStringLiteral("plHeader"));
        QVERIFY(header && header->isVisible());
        const int height = ui->playlist->height();

        // Released with the pointer over the player: united below it.
        const QPoint start = ui->playlist->mapToGlobal(QPoint(150, 100));
        // Sent one by one instead of with drag(), because the frame has to be seen between the
        // last move and the release.
        send(ui->playlist, QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(ui->playlist, QEvent::MouseMove, start + QPoint(-20, -20), Qt::LeftButton);
        // The player covers x 200 to 499 and y 200 to 331, so this point is well inside it.
        send(ui->playlist, QEvent::MouseMove, QPoint(350, 260), Qt::LeftButton);
        QVERIFY(helperFrame());
        send(ui->playlist, QEvent::MouseButtonRelease, QPoint(350, 260), Qt::NoButton);
        QCOMPARE(ui->playlist->state(), Gui::StateUnited);
        const QRect player = ui->player->geometry();
        // A united window starts on the player's last pixel row and overlaps it by one, whereas a
        // docked one starts one row lower. It takes the player's width and keeps its own height.
        QCOMPARE(ui->playlist->geometry(), QRect(player.left(), player.bottom(), player.width(), height));
        QVERIFY(!header->isVisible());
        QTRY_VERIFY(!helperFrame());

        // It follows the player.
        drag(ui->player, QPoint(100, 20), {QPoint(10, 10), QPoint(50, 0)});
        QCOMPARE(ui->playlist->pos(), QPoint(250, ui->player->geometry().bottom()));

        // A drag of 5 px keeps it; more tears it off through a move frame.
        drag(ui->playlist, QPoint(150, 100), {QPoint(5, 5)});
        QCOMPARE(ui->playlist->state(), Gui::StateUnited);
        // The press is at (150, 100) in the window and the frame takes over 6 px lower, hence the
        // (150, 106) below. In numbers: the grip is at (400, 431), the release at (500, 631), and
        // the playlist ends at (350, 525).
        const QPoint grip = ui->playlist->mapToGlobal(QPoint(150, 100));
        send(ui->playlist, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(ui->playlist, QEvent::MouseMove, grip + QPoint(0, 6), Qt::LeftButton);
        KcHelperWindow *frame = helperFrame();
        QVERIFY(frame);
        send(frame, QEvent::MouseMove, grip + QPoint(100, 200), Qt::LeftButton);
        send(frame, QEvent::MouseButtonRelease, grip + QPoint(100, 200), Qt::NoButton);
        QCOMPARE(ui->playlist->state(), Gui::StateFree);
        QCOMPARE(ui->playlist->masterWindow(), nullptr);
        // The frame took the drag at the point where the tear began.
        QCOMPARE(ui->playlist->pos(), grip + QPoint(100, 200) - QPoint(150, 106));
        QVERIFY(header->isVisible());
    }

    void equalizerSlidesOutAndBack()
    {
        ui->player->move(400, 300);
        ui->player->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->player));
        KcEqualizerWindow *eq = ui->equalizer;
        // United by hand instead of by a drag; master, state and side are set before the geometry
        // is worked out from them.
        eq->setMasterWindow(ui->player);
        eq->setState(Gui::StateUnited);
        eq->addUniteSide(KcBaseWindow::UniteRight);
        eq->updateUnitedGeometry();
        const QRect player = ui->player->geometry();
        QList<int> xs;
        connect(eq->timeLine(), &QTimeLine::valueChanged, eq, [&] { xs << eq->x(); });
        QSignalSpy finished(eq->timeLine(), &QTimeLine::finished);

        eq->openWindow();
        QVERIFY(eq->isVisible() && eq->isSliding());
        // The slide starts with the right edges of both windows flush, and ends with the
        // equalizer's first column on the player's last one, at x = player.right().
        QCOMPARE(eq->x(), player.right() - eq->width() + 1);
        QCOMPARE(eq->y(), player.top() + (player.height() - eq->height()) / 2);
        // Clicks and requests during the slide change nothing.
        const QPoint grip = eq->mapToGlobal(QPoint(10, 10));
        send(eq, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(eq, QEvent::MouseMove, grip + QPoint(0, 80), Qt::LeftButton);
        send(eq, QEvent::MouseButtonRelease, grip + QPoint(0, 80), Qt::NoButton);
        QCOMPARE(eq->y(), player.top() + (player.height() - eq->height()) / 2);
        // Must be ignored during the slide; otherwise the equalizer would not be visible at its
        // outer place once the slide has finished.
        eq->closeWindow();
        QVERIFY(finished.wait(kctest::waitMs(10000)));
        QVERIFY(!eq->isSliding());
        QVERIFY(eq->isVisible());
        QCOMPARE(eq->x(), player.right());
        // Several positions in rising order, the first still in the near half of the way, show a
        // real slide and not a jump to the end.
        QVERIFY(xs.size() > 3);
        QVERIFY(std::is_sorted(xs.cbegin(), xs.cend()));
        QVERIFY(xs.first() < player.right() - eq->width() / 2);

        xs.clear();
        eq->closeWindow();
        QVERIFY(eq->isSliding());
        eq->openWindow();
        QVERIFY(finished.wait(kctest::waitMs(10000)));
        QVERIFY(!eq->isVisible());
        // Read backwards the values rise, so on the way back x does not grow at any step. The
        // openWindow() during this slide had no effect either, as the window ends hidden.
        QVERIFY(std::is_sorted(xs.crbegin(), xs.crend()));
        QVERIFY(eq->behaviour() & KcBaseWindow::Movable);
    }

    // United on the right, the equalizer stands beside the player where
    // the screens reach, onto the second screen too, and on the player's
    // left where they end.
    void equalizerUnitesOnTheSideTheScreensReach_data()
    {
        QTest::addColumn<int>("playerX");
        QTest::addColumn<bool>("right");
        // At 980 the player ends at x = 1279 and the equalizer continues on the second screen. At
        // 2900 it ends at 3199, the last column of all, so the left side is taken.
        QTest::newRow("at the first screen's right edge") << 980 << true;
        QTest::newRow("at the second screen's right edge") << 2900 << false;
    }
    void equalizerUnitesOnTheSideTheScreensReach()
    {
        QFETCH(int, playerX);
        QFETCH(bool, right);
        ui->player->move(playerX, 300);
        ui->player->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->player));
        KcEqualizerWindow *eq = ui->equalizer;
        eq->setMasterWindow(ui->player);
        eq->setState(Gui::StateUnited);
        eq->addUniteSide(KcBaseWindow::UniteRight);
        const QRect player = ui->player->geometry();
        // On either side the two windows share one pixel column: the equalizer's left edge is on
        // player.right(), or its right edge on player.left().
        QCOMPARE(eq->unitedGeometry(ui->player, QPoint()).left(),
                 right ? player.right() : player.left() - eq->width() + 1);
    }

    void playlistResizesByItsCorner()
    {
        ui->playlist->move(100, 100);
        ui->playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        const QRect before = ui->playlist->geometry();
        const QPoint corner = ui->playlist->mapToGlobal(QPoint(before.width() - 1, before.height() - 1));

        // Escape before the release keeps the old size.
        send(ui->playlist, QEvent::MouseButtonPress, corner, Qt::LeftButton);
        KcHelperWindow *frame = helperFrame();
        QVERIFY(frame);
        send(frame, QEvent::MouseMove, corner + QPoint(80, 60), Qt::LeftButton);
        // During the drag only the frame shows the new size; the playlist takes it over at the
        // release.
        QCOMPARE(frame->geometry(), before.adjusted(0, 0, 80, 60));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(frame, &escape);
        QCOMPARE(ui->playlist->geometry(), before);
        // The cancelled frame has to be gone first, or helperFrame() could return it again for the
        // second drag.
        QTRY_VERIFY(!helperFrame());

        send(ui->playlist, QEvent::MouseButtonPress, corner, Qt::LeftButton);
        frame = helperFrame();
        QVERIFY(frame);
        send(frame, QEvent::MouseMove, corner + QPoint(80, 60), Qt::LeftButton);
        send(frame, QEvent::MouseButtonRelease, corner + QPoint(80, 60), Qt::NoButton);
        QCOMPARE(ui->playlist->geometry(), before.adjusted(0, 0, 80, 60));
    }

    void containerChildrenFollowThePlaylistsWidth()
    {
        ui->playlist->move(100, 100);
        ui->playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        // plClose must stay first: it is the one expected to move with the right edge, and
        // names.mid(1) below are those that keep their place.
        const QStringList names{QStringLiteral("plClose"), QStringLiteral("add"), QStringLiteral("remove"),
                                QStringLiteral("misc"), QStringLiteral("sort")};
        QHash<QString, QPoint> before;
        for (const QString &name : names) {
            QVERIFY2(ui->widgets.contains(name), qPrintable(name));
            before.insert(name, ui->widgets.value(name)->pos());
        }
        QCOMPARE(before.value(QStringLiteral("add")).x(), 6);
        // The button's skin x counts from a point 120 px before the right edge of the 300 px wide
        // window, that is from x = 180.
        QCOMPARE(before.value(QStringLiteral("plClose")).x(),
                 300 - 120 +
                     ProbeInterface::rect(
                         ui->entries.value(QStringLiteral("plClose")).value(QStringLiteral("rect")))
                         .x());
        ui->playlist->resize(400, ui->playlist->height());
        // Waits for the containers to reach the new width before the children are compared. The
        // window grows from 300 to 400, so plClose moves by 100.
        QTRY_COMPARE(ui->widgets.value(QStringLiteral("plHeader"))->width(), 400);
        QTRY_COMPARE(ui->widgets.value(QStringLiteral("plFooter"))->width(), 400);
        QCOMPARE(ui->widgets.value(QStringLiteral("plClose"))->pos(),
                 before.value(QStringLiteral("plClose")) + QPoint(100, 0));
        for (const QString &name : names.mid(1))
            QCOMPARE(ui->widgets.value(name)->pos(), before.value(name));
    }
};

QTEST_MAIN(TestKcSkinnedWindows)
#include "tst_kcskinnedwindows.moc"
