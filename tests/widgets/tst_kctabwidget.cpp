// The playlist tab bar: the visible range, whole names while they fit, the
// menu's states and actions, and unnamed playlists.
#include "tests/fixtures/kctesttime.h"
#include "widgets/kctabwidget.h"

#include "common/kcmodalboxrecorder.h"

#include "skins/kcadvancedimage.h"
#include "skins/kccoloredfont.h"
#include "skins/kcskinelement.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace
{

// An element whose tab pictures are width wide (two halves of 10 px) and
// whose separator is separator wide (none for 0).
std::unique_ptr<KcSkinElement> tabElement(int width, int separator)
{
    auto element = std::make_unique<KcSkinElement>();
    auto picture = [&element](int role, int w, QColor color) {
        QImage image(w, 20, QImage::Format_ARGB32);
        image.fill(color);
        KcSkinPixmap record;
        record.image = new KcAdvancedImage(image);
        record.role = role;
        element->setPixmap(record);
    };
    picture(SkinPixmapCustom, width, Qt::gray);
    picture(SkinPixmapSelected, width, Qt::white);
    // Without a separator the role gets no picture at all, so the tabs stand edge to edge and the
    // tests can work out positions as multiples of the tab width.
    if (separator)
        picture(SkinPixmapSeparator, separator, Qt::black);
    // The bar takes its size from this property; the counts and positions in the tests rest on a
    // row 300 px wide.
    element->setProperty(SkinPropertyGeometry, QRect(0, 0, 300, 20));
    return element;
}

// The ids start at 1 and the map sorts by id, so "Tab 1" is leftmost and the tab at index i has
// the id i + 1.
QMap<ulong, QString> tabs(int count)
{
    QMap<ulong, QString> result;
    for (int i = 1; i <= count; ++i)
        result.insert(ulong(i), QStringLiteral("Tab %1").arg(i));
    return result;
}

void rightClick(QWidget *widget, QPoint at)
{
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
}

} // namespace

class TestKcTabWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visibleRange_data()
    {
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("count");
        // Three tabs and two separators take 3 * 80 + 2 * 4 = 248 px; a fourth would need 248 + 4
        // + 80 = 332 of the 300 px.
        QTest::newRow("ten 80 px tabs and 4 px separators") << 80 << 4 << 3;
        QTest::newRow("a tab wider than the bar") << 320 << 0 << 0;
    }
    void visibleRange()
    {
        QFETCH(int, tabWidth);
        QFETCH(int, separator);
        QFETCH(int, count);
        auto element = tabElement(tabWidth, separator);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData(tabs(10));
        // Starting from -1, a range that is reported but never written would fail the comparisons.
        // The call has to succeed even when no whole tab fits.
        int first = -1;
        int shown = -1;
        QVERIFY(bar.visibleRange(&first, &shown));
        QCOMPARE(first, 0);
        QCOMPARE(shown, count);
    }

    // A name wider than its tab picture shows whole while the row has room
    // for every name; with more tabs than that the pictures keep their width.
    void namesShowWholeWhileTheyFit()
    {
        auto element = tabElement(40, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        const QString name = QStringLiteral("Summer songs");
        // The element sets no font, so the name is measured in the font that an empty description
        // gives.
        const int advance = QFontMetrics(KcColoredFont(QString())).horizontalAdvance(name);
        // If the name fitted the 40 px picture, the rest of the test would prove nothing.
        QVERIFY(advance > 40);
        // The columns the name's pixels take: those that differ from the tab
        // named by a space.
        const auto textColumns = [&bar](const QString &first) {
            bar.setData({{1, QStringLiteral(" ")}, {2, QStringLiteral("Road trip")}});
            const QImage blank = bar.grab().toImage();
            bar.setData({{1, first}, {2, QStringLiteral("Road trip")}});
            const QImage named = bar.grab().toImage();
            int left = named.width();
            int right = -1;
            // The bar holds the named tabs at this point, so the scan ends where the second tab
            // begins in that layout.
            for (int x = 0; x < named.width() && bar.tabAt(QPoint(x, 5)) != 2; ++x) {
                for (int y = 0; y < named.height(); ++y) {
                    if (named.pixel(x, y) != blank.pixel(x, y)) {
                        left = std::min(left, x);
                        right = x;
                    }
                }
            }
            // Both ends are counted, hence the + 1. If no pixel differs, left is still the image
            // width and right is -1, so the result is negative and the check on it fails.
            return right - left + 1;
        };
        // The ink of the first and last letters can lie a little inside the advance, so 2 px are
        // allowed for.
        QVERIFY2(textColumns(name) >= advance - 2, qPrintable(QString::number(textColumns(name))));
        QCOMPARE(bar.tabAt(QPoint(advance - 1, 5)), ulong(1));

        QMap<ulong, QString> many;
        // Ten names of more than 40 px each need over 400 px and the row has 300. The tabs
        // therefore fall back to the picture width, and the border between the first two lies
        // between x = 39 and x = 40.
        for (ulong id = 1; id <= 10; ++id)
            many.insert(id, name);
        bar.setData(many);
        QCOMPARE(bar.tabAt(QPoint(39, 5)), ulong(1));
        QCOMPARE(bar.tabAt(QPoint(40, 5)), ulong(2));
    }

    // Each tab is as wide as its name in the font it is drawn in: the
    // selected (current) one in bold, hovered or not, the active one in its
    // own font; none of them is cut while the row has room.
    void eachTabFitsTheFontItIsDrawnIn_data()
    {
        QTest::addColumn<QString>("name");
        // The names mix wide and narrow letters, an apostrophe and Cyrillic, because the width
        // must follow the text itself and not the number of letters.
        for (const char *name : {"Road trip", "Favourites", "Temp", "Default", "Summer of '69", "Избранное",
                                 "Wwwwwwwwwwww", "iiiiiiiiiiiiiiiiiiiiil"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void eachTabFitsTheFontItIsDrawnIn()
    {
        QFETCH(QString, name);
        auto element = tabElement(20, 0);
        // Twice the usual width, to give three copies of one name room to show whole.
        element->setProperty(SkinPropertyGeometry, QRect(0, 0, 600, 20));
        // Left, top and right text margins of 8, 0 and 8.
        element->setProperty(SkinPropertyMarginsText, QRect(QPoint(8, 0), QPoint(8, 0)));
        // Writes the font to the element in its text form and returns the same font, so the test
        // measures with what the bar is told to draw with.
        const auto font = [&element](int property, bool bold, int pixels) {
            KcColoredFont value;
            value.setPixelSize(pixels);
            value.setBold(bold);
            element->setProperty(property, value.toString());
            return value;
        };
        const KcColoredFont plain = font(SkinPropertyFont, false, 11);
        // Equal to the plain font, so the upper limit on the third tab's width at the end can be
        // measured from the plain font alone.
        font(SkinPropertyFontHovered, false, 11);
        const KcColoredFont played = font(SkinPropertyFontPlayed, false, 12);
        const KcColoredFont chosen = font(SkinPropertyFontSelected, true, 11);
        const KcColoredFont chosenHovered = font(SkinPropertyFontSelectedHovered, true, 12);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData({{1, name}, {2, name}, {3, name}});
        // The three tabs carry one name and differ only in their part: the first is selected, the
        // second active, the third plain.
        bar.setSelectedTab(1);
        bar.setActiveTab(2);
        // The faces, found by hit testing along the row.
        QList<int> faces{0, 0, 0};
        // Each pixel column counts towards the tab that is hit there, so a face ends up as the
        // tab's width in pixels. The ids 1 to 3 fill the places 0 to 2.
        for (int x = 0; x < bar.width(); ++x)
            if (const ulong id = bar.tabAt(QPoint(x, 5)); id != sdk::playlist::NoPlaylist)
                ++faces[int(id) - 1];
        // The 16 px are the left and right text margins of 8 each. Both measures have to agree:
        // the exact width must fit the room, and eliding to whole pixels must leave the name
        // uncut.
        const auto shownWhole = [&](const QFont &drawn, int face) {
            const int room = face - 16;
            return QFontMetricsF(drawn).horizontalAdvance(name) <= room &&
                   QFontMetrics(drawn).elidedText(name, Qt::ElideRight, room) == name;
        };
        // The selected tab must have room for its larger hovered font as well, although the
        // pointer is not over it, so that the name is not cut once it is.
        QVERIFY2(shownWhole(chosen, faces[0]) && shownWhole(chosenHovered, faces[0]),
                 qPrintable(QStringLiteral("the selected tab is %1 px").arg(faces[0])));
        QVERIFY2(shownWhole(played, faces[1]), qPrintable(QString::number(faces[1])));
        QVERIFY2(shownWhole(plain, faces[2]), qPrintable(QString::number(faces[2])));
        // A plain tab is no wider than its own fonts ask.
        QVERIFY2(faces[2] <= std::ceil(QFontMetricsF(plain).horizontalAdvance(name)) + 16,
                 qPrintable(QString::number(faces[2])));
    }

    void firstVisibleIsClampedAfterAShorterTable()
    {
        auto element = tabElement(80, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData(tabs(10));
        // Selecting the last tab slides the row until that tab shows. At the end tabs 8, 9 and 10
        // start at 0, 80 and 160, so x = 170 lies on tab 10; the slide takes time, so the check
        // below waits for it.
        bar.setSelectedTab(10);
        // Slid to the end: tabs 8, 9 and 10 show.
        QTRY_COMPARE_WITH_TIMEOUT(bar.tabAt(QPoint(170, 5)), ulong(10), kctest::waitMs(20000));
        // The row was scrolled to the eighth tab, which the new table of two does not have, so the
        // first visible index must go back to 0.
        bar.setData(tabs(2));
        int first = -1;
        int shown = -1;
        QVERIFY(bar.visibleRange(&first, &shown));
        QCOMPARE(first, 0);
        QCOMPARE(shown, 2);
        QCOMPARE(bar.tabAt(QPoint(90, 5)), ulong(2));
    }

    void menuStates_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<bool>("renameAndRemove");
        // Three tabs of 80 px end at x = 240: 10 is on the first, 90 on the second and 290 on the
        // empty part of the row.
        QTest::newRow("the selected tab") << QPoint(10, 5) << false << true;
        QTest::newRow("another tab") << QPoint(90, 5) << true << true;
        QTest::newRow("beside the tabs") << QPoint(290, 5) << false << false;
    }
    void menuStates()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, activate);
        QFETCH(bool, renameAndRemove);
        auto element = tabElement(80, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData(tabs(3));
        bar.setSelectedTab(1);
        bar.show();
        rightClick(&bar, at);
        const QList<QAction *> actions = bar.menu()->actions();
        // The actions are picked by their place in the menu: 0 activates, 1 renames, 2 removes and
        // 4 makes a new tab. Changing the menu's order means changing these numbers in all the
        // menu tests.
        QCOMPARE(actions.at(0)->isEnabled(), activate);
        QCOMPARE(actions.at(1)->isEnabled(), renameAndRemove);
        QCOMPARE(actions.at(2)->isEnabled(), renameAndRemove);
        // A new tab does not depend on what was clicked, so it is offered in every row of the
        // table.
        QVERIFY(actions.at(4)->isEnabled());
        bar.menu()->hide();
    }

    void menuActions()
    {
        auto element = tabElement(80, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData(tabs(3));
        bar.setSelectedTab(1);
        bar.show();
        QSignalSpy selected(&bar, &KcTabWidget::tabSelected);
        QSignalSpy renamed(&bar, &KcTabWidget::tabRenamed);
        QSignalSpy removed(&bar, &KcTabWidget::tabRemoved);
        QSignalSpy created(&bar, &KcTabWidget::newTabRequest);
        QSignalSpy special(&bar, &KcTabWidget::newSpecialTabRequest);
        QString asked;
        // Stands in for the name dialog: it notes the title and the text offered, then accepts
        // with "X". A real dialog would block the test.
        bar.askText = [&](QWidget *, const QString &title, const QString &, QString *text) {
            asked = title + QLatin1Char('/') + *text;
            *text = QStringLiteral("X");
            return true;
        };
        // The confirm function reads this variable by reference, so one test can first refuse the
        // removal and then allow it.
        bool answer = false;
        bar.confirm = [&](QWidget *, const QString &, const QString &) { return answer; };
        const QList<QAction *> actions = bar.menu()->actions();

        // The right click fixes the tab the actions work on. It stays fixed after the menu is
        // hidden, which is why the actions triggered below still concern tab 2.
        rightClick(&bar, QPoint(90, 5));
        bar.menu()->hide();
        actions.at(0)->trigger();
        QCOMPARE(selected.last().first().toULongLong(), 2ull);
        actions.at(1)->trigger();
        QCOMPARE(asked, QStringLiteral("Rename/Tab 2"));
        QCOMPARE(renamed.last(), (QVariantList{QVariant::fromValue(ulong(2)), QStringLiteral("X")}));
        actions.at(2)->trigger();
        QCOMPARE(removed.size(), 0);
        answer = true;
        // Once confirmed, the bar takes the tab out itself, without a new setData: tab 3 moves up
        // to the place at x = 90.
        actions.at(2)->trigger();
        QCOMPARE(removed.last().first().toULongLong(), 2ull);
        QCOMPARE(bar.tabAt(QPoint(90, 5)), ulong(3));
        actions.at(4)->trigger();
        QCOMPARE(asked, QStringLiteral("New tab/Unnamed"));
        QCOMPARE(created.last().first().toString(), QStringLiteral("X"));
        // The special tab is requested under the name "File system", not under the "X" that the
        // name function above would give.
        actions.at(5)->trigger();
        QCOMPARE(special.last().first().toString(), QStringLiteral("File system"));
    }

    // The tab shows what the playlists announce: a rename they refuse (an
    // empty name) leaves the kept name, which the next rename offers.
    void aRefusedRenameKeepsTheName()
    {
        auto element = tabElement(80, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData(tabs(3));
        bar.show();
        QStringList offered;
        // Accepts the dialog but hands back an empty name, which is the case of a rename that is
        // refused.
        bar.askText = [&](QWidget *, const QString &, const QString &, QString *text) {
            offered << *text;
            text->clear();
            return true;
        };
        rightClick(&bar, QPoint(90, 5));
        bar.menu()->hide();
        // Triggered twice for one right click: the second offer shows which name the bar kept
        // after the first.
        bar.menu()->actions().at(1)->trigger();
        bar.menu()->actions().at(1)->trigger();
        QCOMPARE(offered, (QStringList{"Tab 2", "Tab 2"}));
    }

    // New tab and Rename ask through the player's boxes, which give every
    // dialog its look and its place.
    void namesAreAskedThroughThePlayersBoxes_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("new tab") << 4;
        QTest::newRow("rename") << 1;
    }
    void namesAreAskedThroughThePlayersBoxes()
    {
        QFETCH(int, action);
        auto element = tabElement(80, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        bar.setData(tabs(3));
        bar.setSelectedTab(2);
        KcModalBoxRecorder boxes;
        QStringList asked;
        // The line describes the box that was asked for; the answer is the dialog's result code
        // followed by the entered name. askText is left as the bar sets it, so the request takes
        // the bar's own way to the boxes.
        boxes.answer = [&](const QString &line) -> QVariant {
            asked << line;
            return QVariantList{int(QDialog::Accepted), QStringLiteral("Mix")};
        };
        KiModalBoxes::setCurrent(&boxes);
        QSignalSpy created(&bar, &KcTabWidget::newTabRequest);
        QSignalSpy renamed(&bar, &KcTabWidget::tabRenamed);
        rightClick(&bar, QPoint(90, 5));
        bar.menu()->hide();
        bar.menu()->actions().at(action)->trigger();
        // Reset before the first comparison: a failing check returns from the test at once, and
        // the global pointer would then be left on a local object that is gone.
        KiModalBoxes::setCurrent(nullptr);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(QLatin1String("NameInput")), qPrintable(asked.first()));
        // newTabRequest carries the name first, while tabRenamed carries the id first and the name
        // second. If the signal never came, value() gives an empty variant and the comparison
        // fails cleanly instead of reading out of range.
        const QVariant name = action == 4 ? created.value(0).value(0) : renamed.value(0).value(1);
        QCOMPARE(name.toString(), QStringLiteral("Mix"));
    }

    void unnamedPlaylistsAreRenamedOnceAfterwards()
    {
        auto element = tabElement(80, 0);
        KcTabWidget bar;
        bar.setSkinElement(element.get());
        // Connected before setData, so that a signal sent from inside that call would be counted
        // by the next check.
        QSignalSpy renamed(&bar, &KcTabWidget::tabRenamed);
        bar.setData({{1, QString()}});
        QCOMPARE(renamed.size(), 0);
        bar.show();
        bar.repaint();
        // The rename arrives only later, so the check keeps the event loop running until it comes.
        QTRY_COMPARE(renamed.size(), 1);
        QCOMPARE(renamed.first(), (QVariantList{QVariant::fromValue(ulong(1)), QStringLiteral("New")}));
        // Gives a second rename time to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(renamed.size(), 1);
    }
};

QTEST_MAIN(TestKcTabWidget)
#include "tst_kctabwidget.moc"
