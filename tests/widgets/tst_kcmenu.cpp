// The skinned menu: row geometry, which picture and state each row shows,
// and where a skinned submenu opens.
#include "skinfixture.h"
#include "widgets/kcmenu.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

namespace
{
using skinfixture::addPixmap;
using skinfixture::stripes;

// Five state rows of 20 pixels; the row of state s shows colour(picture, s).
QColor stateColour(int picture, int state)
{
    // The trip through rgb() matters: QColor compares its colour model too, so a colour left in
    // HSV would not equal the RGB one that QImage::pixelColor returns. Hues do not collide between
    // pictures: Up takes 0 to 40, Base 60 to 100 and Down 120 to 160, so Base in state 3 has hue
    // 90.
    return QColor(QColor::fromHsv(picture * 60 + state * 10, 255, 200).rgb());
}

QImage states(int picture)
{
    QList<QColor> colours;
    for (int state = 0; state < 5; ++state)
        colours << stateColour(picture, state);
    return stripes(QSize(100, 100), colours, 20);
}

// The values choose the hue in stateColour and are not picture ids: menuElement adds Base as 1, Up
// as 8 and Down as 9.
enum Picture { Up = 0, Base = 1, Down = 2 };
const QColor SeparatorColour(10, 10, 10);
const QColor HeaderColour(90, 90, 90);

// Fills the element the tests share. Without Down the menu must refuse the skin, which
// withoutDownTheToolkitDraws relies on. The sizes here reappear as expected numbers: change a
// picture and the geometry tests change with it.
void menuElement(KcSkinElement &element, bool withDown = true)
{
    element.type = 21;
    element.id = 21001;
    addPixmap(element, 1, states(Base));
    addPixmap(element, 8, states(Up));
    if (withDown)
        addPixmap(element, 9, states(Down));
    // Its height of 7 is the height rowGeometry expects of a separator row.
    addPixmap(element, 19, stripes(QSize(100, 7), {SeparatorColour}));
    // The frame pictures, 4 px high or 3 px wide, lead to the margins (3, 4, 3, 4) the tests
    // expect.
    addPixmap(element, 4, stripes(QSize(100, 4), {HeaderColour}));
    addPixmap(element, 5, stripes(QSize(100, 4), {HeaderColour}));
    addPixmap(element, 6, stripes(QSize(3, 10), {HeaderColour}));
    addPixmap(element, 7, stripes(QSize(3, 10), {HeaderColour}));
    // Switch: four 10 x 10 frames of check marks.
    addPixmap(element, 23, stripes(QSize(40, 10), {Qt::black}));
    element.setProperty(13, 2);
    // Text starts 40 pixels into the row, clear of the check mark and probes.
    element.setProperty(41, QRect(40, 0, 1, 1));
}

// One pixel is enough to tell picture and state, because a state row has a single colour. It is
// read 2 px in from the row's right edge, away from the check mark at the left and the short
// labels.
QColor probe(KcMenu &menu, QAction *action)
{
    const QRect row = menu.actionGeometry(action);
    return menu.grab().toImage().pixelColor(row.right() - 2, row.center().y());
}

// Moves the real pointer and also sends the move event directly, so that the event and
// QCursor::pos() agree and the test need not wait for the window system to deliver the move.
void hoverOver(KcMenu &menu, QAction *action)
{
    const QPoint local = menu.actionGeometry(action).center() + QPoint(30, 0);
    const QPoint global = menu.mapToGlobal(local);
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &move);
}
} // namespace

class TestKcMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. The menus pop up at (200, 200), so a pointer left there by an earlier
    // hoverOver could highlight a row and change the state a test expects.
    void init() { QCursor::setPos(0, 0); }

    void rowGeometry()
    {
        KcSkinElement element;
        menuElement(element);
        KcMenu menu;
        QAction *first = menu.addAction(QStringLiteral("First"));
        QAction *separator = menu.addSeparator();
        QAction *second = menu.addAction(QStringLiteral("Second"));
        QAction *last = menu.addAction(QStringLiteral("Last"));
        menu.setSkinElement(&element);
        QVERIFY(menu.isSkinned());
        QCOMPARE(menu.contentsMargins(), QMargins(3, 4, 3, 4));
        // Top margin 4, three rows of 20, the separator's 7 and bottom margin 4 make 75.
        QCOMPARE(menu.sizeHint().height(), 4 + 3 * 20 + 7 + 4);
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.size(), menu.sizeHint());

        QCOMPARE(menu.actionGeometry(first).top(), 4);
        // The first row ends at 4 + 20 = 24, where the separator begins; it lies between the two
        // side margins of 3, and the next row starts at 24 + 7 = 31.
        QCOMPARE(menu.actionGeometry(separator), QRect(3, 24, menu.width() - 6, 7));
        QCOMPARE(menu.actionGeometry(second).top(), 31);
        QCOMPARE(menu.actionGeometry(last).bottom(), 4 + 20 + 7 + 40 - 1);
        // The second row covers y 31 to 50 inclusive, so these calls test both its edges and their
        // neighbours at 30 and 51.
        QCOMPARE(menu.actionAt(QPoint(10, 31)), second);
        QCOMPARE(menu.actionAt(QPoint(10, 50)), second);
        QCOMPARE(menu.actionAt(QPoint(10, 51)), last);
        QCOMPARE(menu.actionAt(QPoint(10, 30)), separator);
        // The right side is wider than the left: the separator's rectangle ends at width - 4, yet
        // x = width - 3 still hits a row, while x = 2 in the left margin hits none.
        QCOMPARE(menu.actionAt(QPoint(menu.width() - 3, 40)), second);
        QCOMPARE(menu.actionAt(QPoint(2, 40)), nullptr);
        QCOMPARE(menu.actionAt(QPoint(10, 3)), nullptr);
        // The toolkit's own item rectangles follow the skinned rows.
        QCOMPARE(menu.QMenu::actionGeometry(second).top(), 31);
        QCOMPARE(menu.QMenu::actionGeometry(second).height(), 20);
        menu.hide();
    }

    void rowsShowTheirPictureAndState()
    {
        KcSkinElement element;
        menuElement(element);
        KcMenu menu;
        QAction *first = menu.addAction(QStringLiteral("First"));
        QAction *middle = menu.addAction(QStringLiteral("Middle"));
        menu.addSeparator();
        QAction *last = menu.addAction(QStringLiteral("Last"));
        // Checked and disabled together, so one row covers state 3, state 4 under the pointer, and
        // the check mark that goes away there.
        last->setCheckable(true);
        last->setChecked(true);
        last->setEnabled(false);
        menu.setSkinElement(&element);
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QCOMPARE(probe(menu, first), stateColour(Up, 0));
        QCOMPARE(probe(menu, middle), stateColour(Base, 0));
        QCOMPARE(probe(menu, last), stateColour(Down, 3));
        const QRect lastRow = menu.actionGeometry(last);
        // The mark is expected 2 px in from the row's left edge; 5 more reach the middle of a 10
        // px frame.
        const QPoint checkPlace(lastRow.left() + 2 + 5, lastRow.center().y());
        QCOMPARE(menu.grab().toImage().pixelColor(checkPlace), QColor(Qt::black));

        hoverOver(menu, middle);
        QCOMPARE(probe(menu, middle), stateColour(Base, 1));
        QCOMPARE(probe(menu, first), stateColour(Up, 0));

        // Disabled under the pointer: the fifth row, and no check mark.
        hoverOver(menu, last);
        QCOMPARE(probe(menu, last), stateColour(Down, 4));
        QCOMPARE(menu.grab().toImage().pixelColor(checkPlace), stateColour(Down, 4));
        QCOMPARE(probe(menu, middle), stateColour(Base, 0));
        menu.hide();
    }

    // A lone row is both first and last, and must show Base rather than Up or Down.
    void singleRowUsesBase()
    {
        KcSkinElement element;
        menuElement(element);
        KcMenu menu;
        QAction *only = menu.addAction(QStringLiteral("Only"));
        menu.setSkinElement(&element);
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(probe(menu, only), stateColour(Base, 0));
        menu.hide();
    }

    void submenuOpensAtItsRowsTopRight()
    {
        KcSkinElement element;
        menuElement(element);
        KcMenu menu;
        menu.addAction(QStringLiteral("First"));
        auto *sub = new KcMenu(&menu);
        sub->setTitle(QStringLiteral("More"));
        sub->addAction(QStringLiteral("Deep"));
        sub->addAction(QStringLiteral("Deeper"));
        QAction *more = menu.addMenu(sub);
        menu.addAction(QStringLiteral("Last"));
        // Called on the outer menu alone; the next check shows that the skin reaches the submenu
        // as well.
        applyMenuSkin(&menu, &element);
        QVERIFY(sub->isSkinned());
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        hoverOver(menu, more);
        // QMenu may open a submenu after a delay, so this waits instead of checking at once.
        QTRY_VERIFY(sub->isVisible());
        const QRect row = menu.actionGeometry(more);
        // QRect::right() is the last column inside the row, so the submenu overlaps its row by one
        // pixel.
        QCOMPARE(sub->pos(), menu.mapToGlobal(QPoint(row.right(), row.top())));
        menu.hide();
    }

    void withoutDownTheToolkitDraws()
    {
        KcSkinElement element;
        menuElement(element, false);
        KcMenu menu;
        QAction *action = menu.addAction(QStringLiteral("Plain"));
        menu.setSkinElement(&element);
        QVERIFY(!menu.isSkinned());
        // Unskinned, the menu reports an empty row rectangle of its own, though the margins still
        // follow the frame pictures.
        QCOMPARE(menu.actionGeometry(action), QRect());
        QCOMPARE(menu.contentsMargins(), QMargins(3, 4, 3, 4));
        menu.setSkinElement(nullptr);
        QVERIFY(menu.windowFlags() & Qt::Popup);
        QVERIFY(!menu.testAttribute(Qt::WA_TranslucentBackground));
    }

    void leftReleaseHidesThenTriggers()
    {
        KcSkinElement element;
        menuElement(element);
        KcMenu menu;
        menu.addAction(QStringLiteral("First"));
        QAction *pick = menu.addAction(QStringLiteral("Pick"));
        bool hiddenFirst = false;
        // Records whether the menu was already hidden when the action fired. As the flag starts
        // false, the later check also fails if triggered is not emitted at all.
        connect(pick, &QAction::triggered, this, [&] { hiddenFirst = !menu.isVisible(); });
        menu.setSkinElement(&element);
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QPoint local = menu.actionGeometry(pick).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The buttons argument is the state after the event: left held on the press, none on
            // the release.
            QMouseEvent event(type, local, menu.mapToGlobal(local), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&menu, &event);
        }
        QVERIFY(hiddenFirst);
        QVERIFY(!menu.isVisible());
    }
};

QTEST_MAIN(TestKcMenu)
#include "tst_kcmenu.moc"
