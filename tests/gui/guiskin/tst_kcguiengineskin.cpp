// The GUI engine built from the shipped Default skin, offscreen.

#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinmanager.h"
#include "tests/fixtures/kcbuildtree.h"
#include "widgets/kaskinable.h"
#include "widgets/kcbasewindow.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/wabstracrbutton.h"
#include "widgets/wlineedit.h"
#include "widgets/wscrollbar.h"
#include "widgets/wslider.h"
#include "widgets/wtoggledbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace
{
// Casts by the object's runtime type, from its KaSkinable side to its QWidget side. A null
// pointer, or a skinable that is no widget, gives null, so callers that dereference the result
// have to be sure of the element.
QWidget *widgetOf(KaSkinable *skinable)
{
    return dynamic_cast<QWidget *>(skinable);
}

// The class the engine makes for an element, by its type and id (toggled
// buttons carry their base's class name).
QString expectedClass(int type, int id)
{
    // Built once, on the first call. A type without an entry, such as 21, gives an empty string
    // from value(), which matches no class name, so an element of a new type fails the comparison
    // until it is added here.
    static const QMap<int, QString> byType = {
        {3, "WButton"},
        {4, "WButton"},
        {5, "WSlider"},
        {6, "WLabel"},
        {7, "WLineEdit"},
        {8, "WStatus"},
        {9, "WNumberStatus"},
        {10, "WScrollBar"},
        {11, "WCreepLine"},
        {12, "KcSpectrum"},
        {13, "KcTabWidget"},
        {14, "WTimePanel"},
        {15, "WEqualizerDisplay"},
        {16, "KcPlaylistWidget"},
        {17, "WActiveLabel"},
        {18, "WActiveImage"},
        {19, "WStarRating"},
        {20, "WListButton"},
        {22, "KcTimeStatus"},
        {23, "KcStaticImage"},
        {24, "KcSwitchButton"},
        {25, "KcFloatStatus"},
        {26, "KcTemplateLabel"},
    };
    // The id is tested before the type, because these 18 ids get a class of their own that the
    // type table cannot express. With type 5, id 5010 falls through to WSlider while id 5011 gives
    // WExtSlider.
    if (id >= 5011 && id <= 5028)
        return QStringLiteral("WExtSlider");
    if (id == 15001)
        return QStringLiteral("WVisualization");
    return byType.value(type);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and these tests share one engine,
// so the order matters. The first tests need an engine without windows or call static functions
// alone; theDefaultSkinBuildsItsWindows then creates the windows, the tests after it read and
// change them, and the last one deletes the engine. A slot with the suffix _data supplies the rows
// for the slot of the same name.
class TestKcGuiEngineSkin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Has to stay ahead of theDefaultSkinBuildsItsWindows: once createGui() has run, windows 1 and
    // 5 exist and the checks for null fail.
    void anEngineWithoutWindowsYet();
    void placementFollowsTheWorkArea_data();
    void placementFollowsTheWorkArea();
    void theMiniPlayerTakesThePlayersPlace_data();
    void theMiniPlayerTakesThePlayersPlace();
    void aRectangleOffEveryScreenFallsBack();
    void quickInfoStaysClearOfTheTrayIcon_data();
    void quickInfoStaysClearOfTheTrayIcon();
    void rowsOfThePlaylist_data();
    void rowsOfThePlaylist();
    // The one call to createGui() is made here. The tests below use the windows it leaves behind,
    // so they cannot be run on their own.
    void theDefaultSkinBuildsItsWindows();
    void everyElementGetsItsClass();
    void elementsStartAsBound_data();
    void elementsStartAsBound();
    void slidersTakeTheSensitivity();
    void hidingThePlayerTakesItsCompanions();
    // Has to stay last, since it deletes the engine and leaves gui pointing at freed memory.
    void destroyingWritesNoVisibility();

private:
    // Several elements may share one id, so this returns a list. It is empty for an id the skin
    // does not hold.
    QList<QWidget *> widgets(int id) const;

    // Registered by address in initTestCase(). As a member it outlives the engine, which the last
    // test deletes while the recorder is still in use.
    KcModalBoxRecorder boxes;
    // Set from the singleton in initTestCase() and deleted by hand in
    // destroyingWritesNoVisibility().
    KcGuiEngine *gui = nullptr;
};

void TestKcGuiEngineSkin::initTestCase()
{
    // The recorder goes in before the engine is made, so that later tests can compare
    // boxes.recorded with an empty list to show that no message box was raised.
    KiModalBoxes::setCurrent(&boxes);
    KcSkinManager *skins = KcSkinManager::instance();
    // The factory, the flags and both paths are set before the engine is first asked for, so a
    // skin load started by the engine finds the manager fully configured.
    skins->setSkinFactory(new KcAudioPlayerSkinFactory);
    skins->keepLoadedSkins = false;
    skins->encryptedPackages = false;
    skins->setSkinsPath(kctree::bin("/Skins"));
    skins->setDefaultSkinsPath(kctree::bin("/Skins"));
    gui = KcGuiEngine::instance();
}

QList<QWidget *> TestKcGuiEngineSkin::widgets(int id) const
{
    QList<QWidget *> found;
    // The multi-map gives an empty list for an unknown id. Callers that want one widget use
    // value(0), which then gives null instead of reading past the end.
    for (KaSkinable *skinable : gui->skinWidgets().values(id))
        found << widgetOf(skinable);
    return found;
}

void TestKcGuiEngineSkin::anEngineWithoutWindowsYet()
{
    QCOMPARE(KcGuiEngine::instance(), gui);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<KcBaseWindow *>(widget), widget->metaObject()->className());
    // The hidden parent counts as visible for Qt although it is a single pixel. It has no parent
    // itself, and theDefaultSkinBuildsItsWindows checks that windows 1 to 5 are its children.
    QVERIFY(gui->hiddenParentWindow()->isVisible());
    QCOMPARE(gui->hiddenParentWindow()->size(), QSize(1, 1));
    QVERIFY(!gui->hiddenParentWindow()->parent());
    // Numbers 1 and 5 are the ends of the valid range and have no window yet; 0 and 6 lie just
    // outside it. All four have to give null.
    for (int number : {0, 1, 5, 6})
        QVERIFY(!gui->window(number));
}

void TestKcGuiEngineSkin::placementFollowsTheWorkArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 0, 1280, 1024);
    const QSize player(275, 116), equalizer(275, 120);
    // The group is 116 + 120 + 300 = 536 high: its top is at (1024 - 536) / 2.
    QTest::newRow("player") << screen << 1 << player << QRect(QPoint(502, 244), player);
    // The left edge is (1280 - 275) / 2 = 502, with the half pixel dropped. The top is the
    // player's top plus its height, 244 + 116 = 360.
    QTest::newRow("equalizer under the player")
        << screen << 3 << equalizer << QRect(QPoint(502, 360), equalizer);
    // The top is 360 + 120 = 480. The playlist asks for a width of 300 but gets the player's 275,
    // so that the group shares both side edges.
    QTest::newRow("playlist under the equalizer")
        << screen << 2 << QSize(300, 300) << QRect(502, 480, 275, 300);
    // The group is centred within the area, not the screen: 30 + (994 - 536) / 2 = 259. Leaving
    // out the area's own top would give 229.
    QTest::newRow("a panel above") << QRect(0, 30, 1280, 994) << 1 << player
                                   << QRect(QPoint(502, 259), player);
    // The group of 536 does not fit into 400, so it starts at the top edge. Player and equalizer
    // keep 116 + 120 = 236, and the playlist gets the remaining 400 - 236 = 164.
    QTest::newRow("a low screen shortens the playlist")
        << QRect(0, 0, 1280, 400) << 2 << QSize(300, 300) << QRect(502, 236, 275, 164);
    // Bottom right corner: 1280 - 200 = 1080 and 1024 - 80 = 944.
    QTest::newRow("quick-info") << screen << 4 << QSize(200, 80) << QRect(QPoint(1080, 944), QSize(200, 80));
    // Centred both ways: (1280 - 100) / 2 = 590 and (1024 - 40) / 2 = 492.
    QTest::newRow("tray control") << screen << 5 << QSize(100, 40) << QRect(QPoint(590, 492), QSize(100, 40));
    // A number past the last window gives a null rectangle, even with a usable area and size.
    QTest::newRow("no window") << screen << 6 << player << QRect();
}

void TestKcGuiEngineSkin::placementFollowsTheWorkArea()
{
    QFETCH(QRect, area);
    QFETCH(int, number);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    // The sizes stand in the order player, equalizer, playlist. They stay the same for each row,
    // while size is that of the window being placed, so a row can ask for the playlist and still
    // depend on the heights above it.
    const KcGuiEngine::GroupSizes group{QSize(275, 116), QSize(275, 120), QSize(300, 300)};
    QCOMPARE(KcGuiEngine::defaultPlacement(number, area, group, size), expected);
}

void TestKcGuiEngineSkin::quickInfoStaysClearOfTheTrayIcon_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QRect>("expected");
    // The quick-info window at the bottom right corner of 1280 x 1024.
    QTest::newRow("icon elsewhere") << QRect(600, 1000, 24, 24) << QRect(1020, 952, 260, 72);
    // The window moves up until it ends where the icon begins: 1000 - 72 = 928. Its left edge does
    // not change.
    QTest::newRow("icon under it, at the bottom") << QRect(1250, 1000, 24, 24) << QRect(1020, 928, 260, 72);
    // The icon reaches down to row 963 and the window starts at 952, so they overlap by a few
    // rows. The new top is 940 - 72 = 868.
    QTest::newRow("icon at its top edge") << QRect(1100, 940, 24, 24) << QRect(1020, 868, 260, 72);
}

void TestKcGuiEngineSkin::quickInfoStaysClearOfTheTrayIcon()
{
    QFETCH(QRect, icon);
    QFETCH(QRect, expected);
    const QRect area(0, 0, 1280, 1024);
    const QRect window(1020, 952, 260, 72);
    const QRect placed = KcGuiEngine::clearOf(window, icon, area);
    QCOMPARE(placed, expected);
    // Touching is allowed: a window at 928 with height 72 ends on pixel row 999, and the icon
    // starts on row 1000.
    QVERIFY(!placed.intersects(icon));
    QVERIFY(area.contains(placed));
    // A tray at the top edge pushes a window there downwards.
    QCOMPARE(KcGuiEngine::clearOf(QRect(1020, 0, 260, 72), QRect(1250, 0, 24, 24), area),
             QRect(1020, 24, 260, 72));
}

void TestKcGuiEngineSkin::theMiniPlayerTakesThePlayersPlace_data()
{
    QTest::addColumn<QRect>("player");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("anywhere") << QRect(300, 200, 275, 116) << QPoint(300, 200);
    // The mini player is 132 x 28, so its left edge can be at most 1280 - 132 = 1148. The limit
    // comes from its own width, not from the player's 275.
    QTest::newRow("partly past the right edge") << QRect(1200, 200, 275, 116) << QPoint(1148, 200);
    // The lowest top edge is 1024 - 28 = 996.
    QTest::newRow("partly past the bottom") << QRect(300, 1010, 275, 116) << QPoint(300, 996);
    QTest::newRow("partly above the top left") << QRect(-40, -10, 275, 116) << QPoint(0, 0);
}

void TestKcGuiEngineSkin::theMiniPlayerTakesThePlayersPlace()
{
    QFETCH(QRect, player);
    // QTEST compares with the data column of that name, so the string has to match the one given
    // to addColumn.
    QTEST(KcGuiEngine::inPlaceOf(QSize(132, 28), player, QRect(0, 0, 1280, 1024)).topLeft(), "expected");
}

void TestKcGuiEngineSkin::aRectangleOffEveryScreenFallsBack()
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const QRect fallback(335, 195, 275, 116);
    QCOMPARE(KcGuiEngine::onScreen(QRect(5000, 10, 275, 116), fallback, screens), fallback);
    // A null rectangle, as when no position is known, is treated like one that lies off all
    // screens.
    QCOMPARE(KcGuiEngine::onScreen(QRect(), fallback, screens), fallback);
    QCOMPARE(KcGuiEngine::onScreen(QRect(2000, 500, 275, 116), fallback, screens),
             QRect(2000, 500, 275, 116));
    // This rectangle covers x from -200 to 74 and y from -50 to 65, so a corner of it is still on
    // the first screen. That is enough to keep it, and it is returned unmoved.
    QCOMPARE(KcGuiEngine::onScreen(QRect(-200, -50, 275, 116), fallback, screens),
             QRect(-200, -50, 275, 116));
}

void TestKcGuiEngineSkin::rowsOfThePlaylist_data()
{
    QTest::addColumn<int>("transparency");
    QTest::addColumn<int>("alpha");
    // No transparency gives 254, not 255, while 40 gives 153, which is 255 * 0.6, and 2 gives 249,
    // which is 249.9 cut down. An exact 255 * (100 - transparency) / 100 would fail on this row.
    QTest::newRow("opaque") << 0 << 254;
    QTest::newRow("2 %") << 2 << 249;
    QTest::newRow("default") << 40 << 153;
    QTest::newRow("clear") << 100 << 0;
}

void TestKcGuiEngineSkin::rowsOfThePlaylist()
{
    QFETCH(int, transparency);
    QFETCH(int, alpha);
    QCOMPARE(KcGuiEngine::secondLineAlpha(transparency), alpha);
    // The value 1 is present in all three results. The first two arguments together add 6, giving
    // 7, and the last two add 8 + 16, giving 0x19.
    QCOMPARE(KcGuiEngine::rowFlags(false, false, false, false), 1);
    QCOMPARE(KcGuiEngine::rowFlags(true, true, false, false), 7);
    QCOMPARE(KcGuiEngine::rowFlags(false, false, true, true), 0x19);
}

void TestKcGuiEngineSkin::theDefaultSkinBuildsItsWindows()
{
    // Builds the windows for the rest of the tests. If this fails, the later tests have no windows
    // to work on.
    QVERIFY(gui->createGui());
    QCOMPARE(boxes.recorded, QStringList());
    for (int number = 1; number <= 5; ++number)
        QVERIFY(gui->window(number));
    // A first start shows the player, the playlist and the equalizer.
    QVERIFY(gui->window(1)->isVisible());
    QVERIFY(gui->window(2)->isVisible());
    QVERIFY(gui->window(3)->isVisible());
    QVERIFY(!gui->window(4)->isVisible());
    QVERIFY(!gui->window(5)->isVisible());
    for (int number = 1; number <= 5; ++number)
        QCOMPARE(gui->window(number)->parentWidget(), gui->hiddenParentWindow());
    // One docked group: the equalizer under the player, the playlist under
    // the equalizer, on one left edge, following the player.
    const QRect player = gui->window(1)->geometry();
    const QRect equalizer = gui->window(3)->geometry();
    const QRect playlist = gui->window(2)->geometry();
    // QRect::bottomLeft() is the last pixel row inside the rectangle, so one more row is where the
    // next window starts when the two touch without a gap.
    QCOMPARE(equalizer.topLeft(), player.bottomLeft() + QPoint(0, 1));
    QCOMPARE(playlist.topLeft(), equalizer.bottomLeft() + QPoint(0, 1));
    QCOMPARE(playlist.width(), player.width());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(player.center().x() - area.center().x()) <= 1);
    // The gap above the player has to equal the gap below the playlist, give or take the pixel
    // lost in halving. On an area 1024 high with a group of 536, both are 244.
    QVERIFY(qAbs(player.top() - area.top() - (area.bottom() - playlist.bottom())) <= 1);
    for (int number : {2, 3}) {
        QCOMPARE(gui->window(number)->masterWindow(), gui->window(1));
        QCOMPARE(gui->window(number)->state(), Gui::StateDocked);
    }
    auto *view = dynamic_cast<KcPlaylistWidget *>(gui->skinWidget(16001));
    QVERIFY(view);
    // The list does not scroll with a bar of its own: its vertical bar has to be the very widget
    // the skin made for element 10001.
    QCOMPARE(view->verticalScrollBar(), widgetOf(gui->skinWidget(10001)));
}

void TestKcGuiEngineSkin::everyElementGetsItsClass()
{
    int checked = 0;
    for (int number = 1; number <= 5; ++number) {
        for (QWidget *child : gui->window(number)->findChildren<QWidget *>()) {
            auto *skinable = dynamic_cast<KaSkinable *>(child);
            // The null checks come first because elementType() is of use only once there is an
            // element. Types below 3 and type 21 have no entry in expectedClass(), so they would
            // fail the comparison.
            if (!skinable || !skinable->skinElement() || skinable->elementType() < 3 ||
                skinable->elementType() == 21)
                continue;
            const int id = skinable->elementId();
            QCOMPARE(QString::fromLatin1(child->metaObject()->className()),
                     expectedClass(skinable->elementType(), id));
            // The class name cannot tell a toggled button from a plain one, so the runtime type is
            // checked as well.
            if (skinable->elementType() == 4)
                QVERIFY(dynamic_cast<WToggledButton *>(child));
            QVERIFY2(gui->skinWidgets().values(id).contains(skinable), qPrintable(QString::number(id)));
            ++checked;
        }
    }
    // Without this count the test would pass if the windows held no skinned children at all.
    QVERIFY(checked > 60);
}

void TestKcGuiEngineSkin::elementsStartAsBound_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("range");
    QTest::addColumn<int>("value");
    // Fills the range column for rows that are not sliders. A range is stored as a point, x for
    // the minimum and y for the maximum.
    const QPoint none(0, 0);
    QTest::newRow("close") << 3001 << "Close window" << true << none << 0;
    QTest::newRow("minimize") << 3002 << "Minimize window" << true << none << 0;
    QTest::newRow("play") << 3004 << "Play" << true << none << 0;
    QTest::newRow("pause") << 3005 << "Pause" << true << none << 0;
    QTest::newRow("stop") << 3006 << "Stop" << true << none << 0;
    QTest::newRow("previous") << 3007 << "Previous track" << true << none << 0;
    QTest::newRow("next") << 3008 << "Next track" << true << none << 0;
    QTest::newRow("playlist") << 3009 << "Show/Hide playlist" << true << none << 0;
    QTest::newRow("open") << 3012 << "Open file(s)" << true << none << 0;
    QTest::newRow("equalizer") << 3018 << "Show/Hide equalizer" << true << none << 0;
    QTest::newRow("library") << 3019 << "Equalizer library" << true << none << 0;
    QTest::newRow("menu") << 3021 << "Player menu" << true << none << 0;
    QTest::newRow("settings") << 3022 << "Player settings" << true << none << 0;
    QTest::newRow("file info") << 3023 << "Show track information" << false << none << 0;
    QTest::newRow("next tab") << 3027 << "Next tab" << true << none << 0;
    QTest::newRow("previous tab") << 3028 << "Previous tab" << true << none << 0;
    QTest::newRow("add") << 3029 << "Add file(s)/folder" << true << none << 0;
    QTest::newRow("remove") << 3030 << "Remove file(s)" << true << none << 0;
    QTest::newRow("misc") << 3031 << "Misc" << true << none << 0;
    QTest::newRow("sort") << 3032 << "Sort" << true << none << 0;
    QTest::newRow("capture") << 4005 << "Capture stream" << false << none << 0;
    QTest::newRow("repeat") << 4007 << "Repeat track" << true << none << 0;
    QTest::newRow("shuffle") << 4008 << "Shuffle tracks" << true << none << 0;
    QTest::newRow("mute") << 4009 << "Mute" << true << none << 0;
    QTest::newRow("equalizer on") << 4011 << "Switch equalizer on/off" << true << none << 0;
    QTest::newRow("on top") << 4012 << "Always on top" << true << none << 0;
    QTest::newRow("show player") << 3035 << "" << true << none << 0;
    QTest::newRow("volume") << 5001 << "" << true << QPoint(0, 100) << 80;
    QTest::newRow("balance") << 5003 << "" << true << QPoint(-100, 100) << 0;
    QTest::newRow("speed") << 5004 << "" << true << QPoint(50, 150) << 100;
    QTest::newRow("tempo") << 5005 << "" << true << QPoint(60, 150) << 100;
    QTest::newRow("pitch") << 5006 << "" << true << QPoint(-100, 100) << 0;
    QTest::newRow("flanger") << 5007 << "" << true << QPoint(0, 100) << 0;
    QTest::newRow("preamp") << 5010 << "" << true << QPoint(-100, 100) << 0;
    QTest::newRow("first band") << 5011 << "" << true << QPoint(-100, 100) << 0;
    QTest::newRow("last band") << 5028 << "" << true << QPoint(-100, 100) << 0;
}

void TestKcGuiEngineSkin::elementsStartAsBound()
{
    QFETCH(int, id);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);
    QFETCH(QPoint, range);
    QFETCH(int, value);
    const QList<QWidget *> found = widgets(id);
    // With an empty list the loop below would check nothing and the row would pass.
    QVERIFY2(!found.isEmpty(), "the Default skin holds the element");
    for (QWidget *widget : found) {
        QCOMPARE(widget->toolTip(), toolTip);
        QCOMPARE(widget->isEnabled(), enabled);
        // The range and value columns are compared for sliders alone; for other widgets their
        // contents are ignored.
        if (auto *slider = qobject_cast<WSlider *>(widget)) {
            QCOMPARE(QPoint(slider->minimum(), slider->maximum()), range);
            QCOMPARE(slider->value(), value);
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable())
            QVERIFY(!button->isChecked());
    }
}

void TestKcGuiEngineSkin::slidersTakeTheSensitivity()
{
    QWidget *player = gui->window(1);
    KcPlayerSettings::instance()->setSlidersSensitivity(10);
    // The same window pointer shows that the new sensitivity reached the existing sliders without
    // the windows being rebuilt.
    QCOMPARE(gui->window(1), player);
    auto *volume = qobject_cast<WSlider *>(widgets(5001).value(0));
    QVERIFY(volume);
    // A sensitivity of 10 becomes a coefficient of 10 / 100 = 0.1.
    QCOMPARE(volume->changeCoef(), 0.1);
}

void TestKcGuiEngineSkin::hidingThePlayerTakesItsCompanions()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcBaseWindow *player = gui->window(1);
    // Moves the player away from its start position, so that the mini player's position below
    // cannot match by chance.
    player->move(140, 90);
    player->hide();
    QVERIFY(!gui->window(2)->isVisible());
    QVERIFY(!gui->window(3)->isVisible());
    QVERIFY(gui->window(5)->isVisible());
    // The mini player opens where the player was.
    QCOMPARE(gui->window(5)->frameGeometry().topLeft(), player->frameGeometry().topLeft());
    QVERIFY(!settings->playerVisible());
    // Remembers that the playlist was open when the player was hidden, which is separate from
    // whether it is on screen now. Showing the player again below brings it back.
    QVERIFY(settings->playlistWithPlayerVisible());
    QVERIFY(settings->trayWindowVisible());

    player->show();
    QVERIFY(gui->window(2)->isVisible());
    QVERIFY(gui->window(3)->isVisible());
    QVERIFY(!gui->window(5)->isVisible());
    QVERIFY(settings->playerVisible());
    QVERIFY(settings->playlistVisible());
    QVERIFY(!settings->trayWindowVisible());

    // The playlist button hides the playlist alone, and brings it back.
    auto *button = qobject_cast<QAbstractButton *>(widgets(3009).value(0));
    // The window and the setting are read straight after the click, with no event loop in between,
    // so both have to change before click() returns.
    button->click();
    QVERIFY(!gui->window(2)->isVisible());
    QVERIFY(!settings->playlistVisible());
    button->click();
    QVERIFY(gui->window(2)->isVisible());
    QVERIFY(settings->playlistVisible());
}

void TestKcGuiEngineSkin::destroyingWritesNoVisibility()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // The previous test has to leave the player and the playlist shown, or the checks after the
    // deletion would say nothing.
    QVERIFY(settings->playerVisible());
    boxes.recorded.clear();
    // Destroying the windows takes them off the screen too. That must not be stored as the user
    // hiding them, or the next start would open without a player.
    delete gui;
    QVERIFY(settings->playerVisible());
    QVERIFY(settings->playlistVisible());
    QCOMPARE(boxes.recorded, QStringList());
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<KcBaseWindow *>(widget), widget->metaObject()->className());
    // The singleton has to forget the deleted engine; a stale pointer would fail here.
    QVERIFY(!KcGuiEngine::existing());
}

// Makes the application object and runs the slots. The moc file is included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestKcGuiEngineSkin)
#include "tst_kcguiengineskin.moc"
