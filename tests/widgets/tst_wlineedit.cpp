// The skinned line edit: the hint shown only while the field is empty and
// unfocused, the colour style sheet set once and the editing mode's moves.
#include "skins/kccoloredfont.h"
#include "skins/kcskinelement.h"
#include "skins/keskinproperty.h"
#include "widgets/wlineedit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace
{
const QRect Place(10, 4, 80, 16);

// The text colour is the caller's choice, while the hint is fixed to magenta, so that showsHint
// can tell the hint from typed text by its pixels alone.
void skinField(KcSkinElement &element, int alignment, const QColor &colour = Qt::white)
{
    KcColoredFont font;
    font.textColor = colour;
    KcColoredFont hint;
    hint.textColor = QColor(255, 0, 255);
    hint.setPixelSize(11);
    element.setProperty(SkinPropertyGeometry, Place);
    element.setProperty(SkinPropertyFont, font.toString());
    element.setProperty(SkinPropertyFontHint, hint.toString());
    element.setProperty(SkinPropertyAlignment, alignment);
    element.setProperty(SkinPropertyAlignmentText, int(Qt::AlignLeft));
}

// Counts the style changes a widget goes through.
class StyleChanges : public QObject
{
public:
    // Starts at 0 and is never reset, so a test installs the filter only once the changes it
    // expects are over.
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        return false;
    }
};

// Whether the hint's magenta shows anywhere in the field.
bool showsHint(QWidget *field)
{
    // The grab renders the field straight away in its current state, so no paint event has to be
    // awaited.
    const QImage image = field->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure magenta is (255, 0, 255); the margins also let in slightly blended letter
            // edges. White fails on its green and black on its red, so neither passes for the
            // hint.
            if (c.red() > 150 && c.blue() > 150 && c.green() < 80)
                return true;
        }
    return false;
}
} // namespace

class TestWLineEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One field is taken through its states in turn: no hint text, hint set, focused, unfocused
    // again, and finally filled. Each step relies on the focus left by the one before.
    void hintOnlyWhileEmptyAndUnfocused()
    {
        QWidget window;
        window.resize(200, 40);
        KcSkinElement element;
        skinField(element, 1);
        auto *field = new WLineEdit(&window);
        auto *other = new QLineEdit(&window);
        // At x = 100 the second edit starts to the right of the field, which ends at x = 89, so
        // the two do not overlap.
        other->move(100, 20);
        field->setSkinElement(&element);
        QCOMPARE(field->QWidget::geometry(), Place);
        QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
        window.show();
        // A widget gains keyboard focus only in an active window, so the focus steps below depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus goes elsewhere first, which leaves the field empty and unfocused. Still nothing
        // may show, because no hint text has been set.
        other->setFocus();
        QVERIFY(!showsHint(field));
        field->setHintText(QStringLiteral("Filter"));
        QVERIFY(showsHint(field));
        field->setFocus();
        // The check is retried while events are processed, since focus may arrive late.
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(!showsHint(field));
        other->setFocus();
        QTRY_VERIFY(!field->hasFocus());
        QVERIFY(showsHint(field));
        // The spy is attached just before setText, so it must see exactly one change signal. The
        // focus is still on the other edit here, so it is the text alone that hides the hint.
        QSignalSpy typed(field, &QLineEdit::textChanged);
        field->setText(QStringLiteral("zzq"));
        QCOMPARE(typed.count(), 1);
        QVERIFY(!showsHint(field));
    }

    void skinFontColourBecomesTheStyleSheetOnce()
    {
        KcSkinElement element;
        skinField(element, 1, QColor(255, 0, 0));
        WLineEdit field;
        field.setSkinElement(&element);
        QCOMPARE(field.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        // The first paint comes before the style sheet is read and before the filter is installed,
        // so the count below covers later paints only.
        field.grab();
        QCOMPARE(field.styleSheet(),
                 QStringLiteral("background-color: transparent; color: rgb(255, 0, 0); border:none;"));
        StyleChanges changes;
        field.installEventFilter(&changes);
        field.grab();
        field.grab();
        QCOMPARE(changes.count, 0);
    }

    // In editing mode the arrow keys move the field itself by one pixel each, from (10, 4) to (11,
    // 5), and leave its text alone. Back in normal mode keys type again and the count of moves
    // stands still.
    void editingModeMovesTheField()
    {
        QWidget parent;
        parent.resize(200, 100);
        KcSkinElement element;
        skinField(element, 1);
        WLineEdit field(&parent);
        field.setSkinElement(&element);
        field.setMode(KeSkinMode::Editing);
        QSignalSpy moved(&field, &WLineEdit::signalMoved);
        QTest::keyClick(&field, Qt::Key_Right);
        QTest::keyClick(&field, Qt::Key_Down);
        QCOMPARE(field.pos(), Place.topLeft() + QPoint(1, 1));
        // Each keyClick sends a press and a release, so two signals for two keys mean that only
        // one event of each pair moves the field.
        QCOMPARE(moved.count(), 2);
        QCOMPARE(field.text(), QString());
        field.setMode(KeSkinMode::Normal);
        QTest::keyClicks(&field, QStringLiteral("ab"));
        QCOMPARE(field.text(), QStringLiteral("ab"));
        QCOMPARE(moved.count(), 2);
    }
};

// The macro supplies main() with an application object; the moc file below is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWLineEdit)
#include "tst_wlineedit.moc"
