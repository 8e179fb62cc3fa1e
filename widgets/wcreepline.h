#ifndef WCREEPLINE_H
#define WCREEPLINE_H

#include "skins/kccoloredfont.h"
#include "widgets/guienums.h"
#include "widgets/wabstractskinwidget.h"

#include <QPixmap>

#include <optional>

class QFontMetrics;
class QPainter;
class QTimer;

// The player's scrolling text line. A new text enters in the first
// direction (default: rising from below), pauses 1.5 s when it reaches the
// middle, then travels on in the second direction (default: left) without
// end, copies repeating 100 px apart inside an 8 px margin. Each fullUpdate()
// (the engine's 33 ms tick) moves it by one pixel and repaints only the text
// area of this widget, between the margins; while the line is not seen
// (hidden, or its window minimised) it stands still and repaints nothing.
// The text is drawn once per change into a picture that each repaint copies;
// of a text wider than MaxTextWidth only what fits that width is laid out
// and drawn, ending in an ellipsis (a tag may hold thousands of characters,
// which would take hours to pass at a pixel a tick).
//
// showQuickInfo() centres a message for 5 s, then the old text goes on where
// it stood. A message wider than the margins allow stands at the left margin
// for 1.5 s, scrolls left once round with its copies (as a long title does)
// and stands there again, lasting as long as that takes; one that ends in
// values in brackets is shortened instead, for 5 s: its values stay whole
// and the words before them give way to an ellipsis. While a message shows
// it is also the line's tooltip. A text set during a message or the entry
// pause is kept and shown when it ends; it does not make either last longer. Holding the mouse stops the
// line, dragging moves the text sideways, releasing over it emits the click signals.
//
// It is in one State at a time: moving, showing a message, or pausing after
// the entry. The one timer (child "creepTimer") fires once per start: the
// end of the pause or of a message. Without "BasePixmap" nothing is painted
// but the text still moves; a direction outside 1..4 moves nothing. GUI
// thread only.
class WCreepLine : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    enum class State { Moving = 1, Message = 2, EntryPause = 3 };

    explicit WCreepLine(QWidget *parent = nullptr);

    void applySkin() override;

    // Stores the text and measures it in the skin font.
    void setTextInternal(const QString &value);

    State state() const { return currentState; }
    QString text() const { return currentText; }
    // The text as it is drawn: a message too wide for the margins and
    // ending in its values shortened, a text wider than MaxTextWidth cut.
    QString shownText() const;
    // The left end and the baseline of the text.
    QPoint textPosition() const { return QPoint(textX, textY); }
    int textWidth() const { return measuredWidth; }
    int textHeight() const { return measuredHeight; }

    static constexpr int Margin = 8;
    static constexpr int MaxTextWidth = 8192;
    static constexpr int Gap = 100;
    static constexpr int SleepTime = 1500;
    static constexpr int MessageTime = 5000;
    // The engine's tick, which moves the text by one pixel.
    static constexpr int TickTime = 33;

Q_SIGNALS:
    void signalClickLeftButton();
    void signalClickRightButton();

public Q_SLOTS:
    void setFirstDirection(Gui::MoveDirection direction);
    void setSecondDirection(Gui::MoveDirection direction);
    void resumeMove();
    void setText(const QString &text);
    void startMove();
    void showQuickInfo(const QString &message);
    void fullUpdate();

private Q_SLOTS:
    void onMoveToLeft();
    void onMoveToRight();
    void onMoveToBottom();
    void onMoveToTop();
    void onFinishSleep();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool entering() const { return currentDirection == firstDirection; }
    // Connects the timer to receiver alone with interval, started or not.
    void armTimer(int interval, void (WCreepLine::*receiver)(), bool start = true);
    void pauseAt(int x, int y);
    // Draws currentText once into the strip that every repaint copies.
    void layOut(const QFontMetrics &metrics);
    // Starts the entry again with the kept text after a direction change.
    void restart();
    // Where the text shows, between the margins.
    QRect textArea() const;
    // The rows the text's strip covers with its baseline at baseline,
    // across the line.
    QRect textRows(int baseline) const;
    int messageBaseline() const;
    // The left end of a scrolling message, from the ticks it has shown.
    int messageX() const;
    // One tick of a scrolling message.
    void stepMessage();
    // Forgets the message's scrolling and tooltip.
    void endMessage();
    // The strip at pen (left end, baseline) and its copies a period apart,
    // inside clip.
    void drawCopies(QPainter &painter, QPoint pen, const QRect &clip) const;

    KcColoredFont skinFont;
    QTimer *timer;
    QString currentText;
    // currentText cut to MaxTextWidth: what is measured and drawn.
    QString drawnText;
    // currentText drawn in the skin font and colour on transparency, and
    // where its top-left lies from the pen position (left end, baseline).
    QPixmap strip;
    QPoint stripOrigin;
    int ascent = 0;
    QString savedText;
    // A text set during the entry pause, waiting in savedText.
    bool textPending = false;
    // The ticks a scrolling message has shown; -1 while the message (if
    // any) stands.
    int messageTicks = -1;
    // The height of the skin's picture, read once per skin (-1: none).
    int baseHeight = -1;
    int textX = Margin;
    int textY = 0;
    int measuredWidth = -1;
    int measuredHeight = -1;
    State currentState = State::Moving;
    Gui::MoveDirection currentDirection = Gui::MoveToTop;
    Gui::MoveDirection firstDirection = Gui::MoveToTop;
    Gui::MoveDirection secondDirection = Gui::MoveToLeft;
    // Where the pointer was while a button holds the line.
    std::optional<QPoint> pressPoint;
    Qt::MouseButton pressedButton = Qt::NoButton;
};

#endif // WCREEPLINE_H
