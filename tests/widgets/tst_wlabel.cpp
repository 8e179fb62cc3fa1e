// Skinned labels: anchoring inside a growing parent, the colour style sheet
// set once, the active label's click and the template parts.
#include "skinfixture.h"

#include "skins/kccoloredfont.h"
#include "skins/keskinproperty.h"
#include "widgets/kctemplatelabel.h"
#include "widgets/wactivelabel.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Every skinned label here takes this rectangle, so the tests can expect position (10, 10) and
// size 50 x 12.
const QRect Place(10, 10, 50, 12);

// The alignment argument goes into the element as a bare number: the tests below show that 1 keeps
// the label at its skin position and 2 shifts it right by the parent's growth. The font travels as
// a string, which is how the colour reaches the label.
void skinLabel(KcSkinElement &element, int alignment, const QColor &colour = Qt::white)
{
    KcColoredFont font;
    font.textColor = colour;
    element.setProperty(SkinPropertyGeometry, Place);
    element.setProperty(SkinPropertyFont, font.toString());
    element.setProperty(SkinPropertyAlignment, alignment);
    element.setProperty(SkinPropertyAlignmentText, int(Qt::AlignLeft));
}

// Both events go out through sendEvent, so the widget has handled press and release by the time
// this returns. The release names the button that went up but reports no buttons still held.
void click(QWidget *widget, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Counts the style changes a widget goes through.
class StyleChanges : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // Returning false lets the event go on to the widget, so counting does not alter its
        // behaviour.
        return false;
    }
};
} // namespace

class TestWLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The label is moved away and the parent widened by 60 before the layout call. With alignment
    // 1 neither counts: the label must return to (10, 10).
    void leftAnchoringReturnsToTheSkinPosition()
    {
        QWidget parent;
        parent.setGeometry(0, 0, 200, 100);
        KcSkinElement element;
        skinLabel(element, 1);
        WLabel label(&parent);
        label.setSkinElement(&element);
        label.move(30, 40);
        parent.resize(260, 100);
        // The cast selects the layout item's setGeometry. It is handed an empty rectangle, yet the
        // label lands on the skin's position, so the place does not come from the argument.
        static_cast<QLayoutItem &>(label).setGeometry(QRect());
        QCOMPARE(label.pos(), Place.topLeft());
    }

    // The label gets its skin before it has a parent, so there is no parent width to measure
    // growth from at that moment. The first layout call sees the width of 200, and the later
    // growth to 300 is measured against it.
    void anchoringWaitsForARecordedParent()
    {
        QWidget parent;
        parent.setGeometry(0, 0, 200, 100);
        KcSkinElement element;
        skinLabel(element, 2);
        WLabel label;
        label.setSkinElement(&element);
        label.setParent(&parent);
        static_cast<QLayoutItem &>(label).setGeometry(QRect());
        parent.resize(300, 100);
        static_cast<QLayoutItem &>(label).setGeometry(QRect());
        // Skin x of 10 plus the growth of 300 - 200 = 100 gives 110; y stays at 10.
        QCOMPARE(label.pos(), QPoint(10 + 100, 10));
    }

    void skinFontColourBecomesTheStyleSheetOnce()
    {
        KcSkinElement element;
        skinLabel(element, 1, QColor(255, 0, 0));
        WLabel label;
        label.setSkinElement(&element);
        label.setText(QStringLiteral("Red"));
        // The skin asks for AlignLeft alone; the vertical centring is added by the label.
        QCOMPARE(label.QLabel::alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(label.size(), Place.size());
        // Grabbing paints the label at once without showing it, and the style sheet is compared
        // only after that paint.
        label.grab();
        // The comparison is exact, so the run of spaces inside the string counts too.
        QCOMPARE(
            label.styleSheet(),
            QStringLiteral("background-color: transparent;             color: rgb(255, 0, 0); border:none;"));
        StyleChanges changes;
        // The filter goes on after the first paint, so the count covers only the repeated ones.
        // Setting a style sheet again while painting would send a StyleChange and raise it above
        // 0.
        label.installEventFilter(&changes);
        label.grab();
        label.grab();
        QCOMPARE(changes.count, 0);
        // The text is drawn in red, shortened to the label; the text stays whole.
        label.setText(QString(40, QLatin1Char('W')));
        const QImage image = label.grab().toImage();
        bool red = false;
        // Both loops stop at the first red pixel. The loose limits on red and green also admit the
        // blended edges of smoothed letters.
        for (int x = 0; x < image.width() && !red; ++x)
            for (int y = 0; y < image.height() && !red; ++y)
                red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60;
        QVERIFY(red);
        QCOMPARE(label.text(), QString(40, QLatin1Char('W')));
    }

    void activeLabelReportsLeftClicksOnly()
    {
        KcSkinElement element;
        skinLabel(element, 1);
        WActiveLabel label;
        label.setSkinElement(&element);
        QSignalSpy clicked(&label, &WActiveLabel::signalClicked);
        click(&label, Qt::RightButton);
        QCOMPARE(clicked.size(), 0);
        click(&label, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    void labelsKeepEveryMouseEvent()
    {
        KcSkinElement element;
        skinLabel(element, 1);
        WLabel label;
        label.setSkinElement(&element);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // A new event starts out accepted, so it is ignored first; otherwise the final check would
        // pass even if the label did nothing with it.
        press.ignore();
        QApplication::sendEvent(&label, &press);
        QVERIFY(press.isAccepted());
    }

    void templatePartsKeepEmptyParts()
    {
        KcSkinElement element;
        skinLabel(element, 1);
        // Splitting at each semicolon gives four parts: the spaces around the dash survive, and
        // the trailing semicolon yields a last, empty part.
        element.setProperty(SkinPropertyDataList, QStringLiteral("{AT}; - ;{TL};"));
        KcTemplateLabel label;
        label.setSkinElement(&element);
        QCOMPARE(label.templateParts(), QStringList({QStringLiteral("{AT}"), QStringLiteral(" - "),
                                                     QStringLiteral("{TL}"), QString()}));
    }
};

QTEST_MAIN(TestWLabel)
#include "tst_wlabel.moc"
