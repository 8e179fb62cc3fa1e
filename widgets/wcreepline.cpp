#include "widgets/wcreepline.h"

#include "common/kcplaintext.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcelidedtext.h"
#include "widgets/kcopaquepicture.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>
#include <QtMath>
#include <QToolTip>

#include <algorithm>

namespace
{
// "Position [01:40 (-01:40) / 03:20]": values in brackets at the end, which
// give the message its sense.
qsizetype valuesStart(const QString &message)
{
    const qsizetype open = message.lastIndexOf(QLatin1Char('['));
    return open > 0 && message.endsWith(QLatin1Char(']')) ? open : -1;
}

// Remainder with the sign of the dividend, as C++ gives it.
bool wrapInto(int *value, int divisor)
{
    if (divisor <= 0)
        return false;
    *value %= divisor;
    return true;
}
} // namespace

WCreepLine::WCreepLine(QWidget *parent) : WAbstractSkinWidget(parent), timer(new QTimer(this))
{
    timer->setObjectName(QStringLiteral("creepTimer"));
    timer->setSingleShot(true);
    armTimer(MessageTime, &WCreepLine::resumeMove, false);
}

void WCreepLine::applySkin()
{
    WAbstractSkinWidget::applySkin();
    // A line that covers itself with its picture repaints without its window.
    const QPixmap *base = pixmap(SkinPixmapBase);
    setAttribute(Qt::WA_OpaquePaintEvent, base && base->size() == size() && isOpaquePicture(*base));
    baseHeight = base ? base->height() : -1;
    setTextInternal(currentText);
}

QRect WCreepLine::textArea() const
{
    return QRect(QPoint(Margin, 0), QPoint(width() - Margin, (baseHeight >= 0 ? baseHeight : height()) - 1));
}

QRect WCreepLine::textRows(int baseline) const
{
    if (strip.isNull())
        return QRect();
    const int rows = qCeil(strip.height() / strip.devicePixelRatio());
    return QRect(0, baseline + stripOrigin.y(), width(), rows);
}

int WCreepLine::messageBaseline() const
{
    return (height() + measuredHeight) / 2;
}

int WCreepLine::messageX() const
{
    const int period = measuredWidth + Gap;
    return Margin - std::clamp(messageTicks - SleepTime / TickTime, 0, period);
}

void WCreepLine::setTextInternal(const QString &value)
{
    currentText = value;
    skinFont = KcColoredFont(property(SkinPropertyFont).toString());
    const QFontMetrics metrics(skinFont);
    measuredHeight = skinFont.pixelSize() > 0 ? skinFont.pixelSize() : metrics.height();
    drawnText = KcElidedText::elideRight(metrics, value, MaxTextWidth);
    measuredWidth = metrics.horizontalAdvance(drawnText);
    ascent = metrics.ascent();
    layOut(metrics);
}

void WCreepLine::layOut(const QFontMetrics &metrics)
{
    // The ink may reach past the advance (italics, overhangs): the strip
    // covers both, its origin on the baseline at the text's left end.
    const QRect ink = metrics.boundingRect(drawnText);
    const QRect box = ink.united(QRect(0, -ascent, measuredWidth, metrics.height()));
    stripOrigin = box.topLeft();
    if (drawnText.isEmpty() || box.isEmpty()) {
        strip = QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    strip = QPixmap(box.size() * ratio);
    strip.setDevicePixelRatio(ratio);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setFont(skinFont);
    painter.setPen(skinFont.color());
    painter.drawText(-box.left(), -box.top(), drawnText);
}

void WCreepLine::armTimer(int interval, void (WCreepLine::*receiver)(), bool start)
{
    timer->stop();
    disconnect(timer, &QTimer::timeout, this, nullptr);
    connect(timer, &QTimer::timeout, this, receiver);
    timer->setInterval(interval);
    if (start)
        timer->start();
}

void WCreepLine::setFirstDirection(Gui::MoveDirection direction)
{
    firstDirection = direction;
    restart();
}

void WCreepLine::setSecondDirection(Gui::MoveDirection direction)
{
    secondDirection = direction;
    restart();
}

void WCreepLine::restart()
{
    // A message or a pause gives way to the text it was keeping.
    if (currentState != State::Moving) {
        timer->stop();
        endMessage();
        setTextInternal(savedText);
        textPending = false;
    }
    startMove();
}

void WCreepLine::endMessage()
{
    messageTicks = -1;
    if (QToolTip::isVisible() && QToolTip::text() == kcplaintext::toolTip(toolTip()))
        QToolTip::hideText();
    setToolTip(QString());
}

void WCreepLine::startMove()
{
    currentDirection = firstDirection;
    currentState = State::Moving;
    const int h = height(), w = width();
    switch (currentDirection) {
    case Gui::MoveToRight:
        textX = -measuredWidth;
        textY = (h + measuredHeight) / 2;
        break;
    case Gui::MoveToLeft:
        textX = w;
        textY = (h + measuredHeight) / 2;
        break;
    case Gui::MoveToBottom:
        textX = Margin;
        textY = 0;
        break;
    case Gui::MoveToTop:
        textX = Margin;
        textY = h + measuredHeight;
        break;
    }
    update();
}

void WCreepLine::setText(const QString &text)
{
    // The text already shown (or to come back after a message) goes on
    // where it stands.
    if (!textPending && text == (currentState == State::Message ? savedText : currentText))
        return;
    if (currentState == State::Moving) {
        setTextInternal(text);
        startMove();
        return;
    }
    // The change waits for the end of the message or of the pause, which
    // keep their time: a station that changes its title every second would
    // otherwise hold the first title's pause, or a message, for good.
    savedText = text;
    textPending = true;
}

void WCreepLine::showQuickInfo(const QString &message)
{
    // During the entry pause the text to come back to is already saved.
    if (currentState == State::Moving)
        savedText = currentText;
    currentState = State::Message;
    setTextInternal(message);
    // Too wide to show whole, a message (but one that ends in its values)
    // stands at the left margin, goes once round as a long title does and
    // stands there again: it stays until it could be read to its end.
    const bool scrolls = measuredWidth > width() - 2 * Margin && valuesStart(message) < 0;
    messageTicks = scrolls ? 0 : -1;
    armTimer(scrolls ? 2 * SleepTime + (measuredWidth + Gap) * TickTime : MessageTime,
             &WCreepLine::resumeMove);
    // The whole message also shows under the pointer.
    setToolTip(message);
    update();
}

QString WCreepLine::shownText() const
{
    const int room = width() - 2 * Margin;
    if (currentState != State::Message || measuredWidth <= room || messageTicks >= 0)
        return drawnText;
    // The values give the message its sense, the word before them can go.
    const QFontMetrics metrics(skinFont);
    const qsizetype open = valuesStart(drawnText);
    if (open > 0) {
        const QString values = drawnText.mid(open);
        const int left = room - metrics.horizontalAdvance(QLatin1Char(' ') + values);
        const QString words = KcElidedText::elideRight(metrics, drawnText.left(open).trimmed(), left);
        if (left > 0)
            return words.isEmpty() ? values : words + QLatin1Char(' ') + values;
    }
    return KcElidedText::elideRight(metrics, drawnText, room);
}

void WCreepLine::resumeMove()
{
    timer->stop();
    if (currentState != State::Moving) {
        endMessage();
        setTextInternal(savedText);
        textPending = false;
        currentState = State::Moving;
        update();
    }
}

void WCreepLine::fullUpdate()
{
    if (pressPoint || !isVisible() || window()->isMinimized())
        return;
    if (currentState == State::Message) {
        stepMessage();
        return;
    }
    if (currentState != State::Moving)
        return;
    // A step repaints the rows the text covered and covers, between the
    // margins: a sideways step leaves the rows above and below it alone.
    const QRect before = textRows(textY);
    switch (currentDirection) {
    case Gui::MoveToRight:
        onMoveToRight();
        break;
    case Gui::MoveToLeft:
        onMoveToLeft();
        break;
    case Gui::MoveToBottom:
        onMoveToBottom();
        break;
    case Gui::MoveToTop:
        onMoveToTop();
        break;
    default:
        return;
    }
    const QRect changed = (before | textRows(textY)) & textArea();
    if (!changed.isEmpty())
        update(changed);
}

void WCreepLine::stepMessage()
{
    if (messageTicks < 0)
        return;
    const int before = messageX();
    ++messageTicks;
    if (messageX() != before)
        update(textRows(messageBaseline()) & textArea());
}

void WCreepLine::pauseAt(int x, int y)
{
    textX = x;
    textY = y;
    currentState = State::EntryPause;
    savedText = currentText;
    textPending = false;
    armTimer(SleepTime, &WCreepLine::onFinishSleep);
}

void WCreepLine::onMoveToRight()
{
    const int x = textX + 1;
    if (entering() && x > Margin) {
        pauseAt(x, textY);
        return;
    }
    textX = x >= Gap ? x - (measuredWidth + Gap) : x;
}

void WCreepLine::onMoveToLeft()
{
    int x = textX - 1;
    if (entering() && x < measuredWidth + Margin) {
        pauseAt(x, textY);
        return;
    }
    if (wrapInto(&x, measuredWidth + Gap))
        textX = x;
}

void WCreepLine::onMoveToBottom()
{
    int y = textY + 1;
    const int c = (height() + measuredHeight) / 2;
    if (entering() && y >= c) {
        pauseAt(textX, c);
        return;
    }
    if (wrapInto(&y, height() + measuredHeight))
        textY = y;
}

void WCreepLine::onMoveToTop()
{
    const int y = textY - 1;
    const int c = (height() + measuredHeight) / 2;
    if (entering() && y <= c) {
        pauseAt(textX, c);
        return;
    }
    textY = y <= 0 ? height() + measuredHeight : y;
}

void WCreepLine::onFinishSleep()
{
    armTimer(MessageTime, &WCreepLine::resumeMove, false);
    currentDirection = secondDirection;
    currentState = State::Moving;
    if (textPending) {
        textPending = false;
        setTextInternal(savedText);
        startMove();
    }
}

void WCreepLine::mousePressEvent(QMouseEvent *event)
{
    if (mode() == KeSkinMode::Editing) {
        WAbstractSkinWidget::mousePressEvent(event);
    } else {
        pressPoint = event->position().toPoint();
        pressedButton = event->button();
    }
    event->accept();
}

void WCreepLine::mouseMoveEvent(QMouseEvent *event)
{
    if (mode() == KeSkinMode::Editing) {
        WAbstractSkinWidget::mouseMoveEvent(event);
    } else if (pressPoint) {
        const QPoint now = event->position().toPoint();
        int x = textX + now.x() - pressPoint->x();
        const int period = measuredWidth + Gap;
        if (wrapInto(&x, period))
            textX = x > 0 ? x - period : x;
        pressPoint = now;
        update();
    }
    event->accept();
}

void WCreepLine::mouseReleaseEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseReleaseEvent(event);
    event->accept();
    if (mode() == KeSkinMode::Editing)
        return;
    pressPoint.reset();
    const Qt::MouseButton button = pressedButton;
    pressedButton = Qt::NoButton;
    if (!rect().contains(event->position().toPoint()))
        return;
    if (button == Qt::LeftButton)
        Q_EMIT signalClickLeftButton();
    else if (button == Qt::RightButton)
        Q_EMIT signalClickRightButton();
}

void WCreepLine::paintEvent(QPaintEvent *event)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    {
        QPainter painter(this);
        const QRect exposed = event->rect();
        const QRect source = exposed.intersected(QRect(0, 0, width(), base->height()));
        painter.drawPixmap(source.topLeft(), *base, source);
        const QRect clip = textArea() & exposed;
        if (currentState == State::Message && messageTicks < 0) {
            painter.setClipRect(clip);
            painter.setFont(skinFont);
            painter.setPen(skinFont.color());
            // A message wider than the space between the margins starts at
            // the left margin, shortened (shownText), never cut at both ends.
            if (measuredWidth <= width() - 2 * Margin)
                painter.drawText((width() - measuredWidth) / 2, messageBaseline(), drawnText);
            else
                painter.drawText(Margin, messageBaseline(), shownText());
        } else if (currentState == State::Message) {
            drawCopies(painter, QPoint(messageX(), messageBaseline()), clip);
        } else {
            drawCopies(painter, QPoint(textX, textY), clip);
        }
    }
    drawSkinSelection(this);
}

void WCreepLine::drawCopies(QPainter &painter, QPoint pen, const QRect &clip) const
{
    const int period = measuredWidth + Gap;
    int x = pen.x();
    // Copies wholly left of the widget are skipped, not drawn.
    if (period > 0 && x + measuredWidth < 0)
        x += (-(x + measuredWidth) / period) * period;
    // Each copy is cut to the text area by hand: a clip region would cost an
    // allocation on every step.
    const qreal ratio = strip.devicePixelRatio();
    const QSize stripSize = (QSizeF(strip.size()) / ratio).toSize();
    for (; x < width() && !strip.isNull(); x += period) {
        const QRect copy(QPoint(x, pen.y()) + stripOrigin, stripSize);
        const QRect shown = copy & clip;
        if (!shown.isEmpty())
            painter.drawPixmap(
                QRectF(shown), strip,
                QRectF(QPointF(shown.topLeft() - copy.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
        if (period <= 0)
            break;
    }
}
