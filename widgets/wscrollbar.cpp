/*
 * Runs a scroll bar whose arrows, thumb and trough come from skin pixmaps, falling back to
 * QScrollBar while any of the four is missing. The mouse handlers find the part under the pointer,
 * change the slider and record a frame number per part in frames, which paintEvent draws.
 * thumbRect turns the slider position into pixels, and valueAt turns a pixel into a value. An
 * arrow press steps once and starts repeatTimer, which goes on with growing steps until release,
 * hiding or loss of window activation ends it.
 */
#include "widgets/wscrollbar.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcskinframe.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace
{
constexpr int StripFrames = 4;
constexpr int DisabledFrame = 3;
constexpr int RepeatMs = 20;
// Share of the range added to the step at each tick: over a range of 10000 the step grows by 1
// every 20 ms.
constexpr double RepeatGrowth = 0.0001;

int limited(qint64 value, qint64 low, qint64 high)
{
    // The low bound wins when high is below it, so a bar too short for its parts, with negative
    // travel, yields 0.
    return int(qMax(low, qMin(value, high)));
}
} // namespace

WScrollBar::WScrollBar(QWidget *parent) : KcEditableWidget(parent), repeatTimer(this)
{
    // Lets the hovered frames follow the pointer while no button is held.
    setMouseTracking(true);
    repeatTimer.setObjectName(QStringLiteral("repeatTimer"));
    repeatTimer.setInterval(RepeatMs);
    connect(&repeatTimer, &QTimer::timeout, this, &WScrollBar::slotContinueScroll);
}

void WScrollBar::applySkin()
{
    // paintEvent rebuilds the background only when its size differs, so a new skin at the same
    // size would keep the old picture without this reset.
    background = QPixmap();
    updateGeometry();
    update();
}

// Guards the handlers and paintEvent, which dereferences these pixmaps without further tests.
bool WScrollBar::skinned() const
{
    return pixmap(SkinPixmapBase) && pixmap(SkinPixmapThumb) && pixmap(SkinPixmapUp) &&
           pixmap(SkinPixmapDown);
}

QSize WScrollBar::sizeHint() const
{
    if (!skinned())
        return QScrollBar::sizeHint();
    const QSize base = pixmap(SkinPixmapBase)->size();
    // The skin fixes only the thickness; the length stays as it is.
    return orientation() == Qt::Vertical ? QSize(base.width(), height()) : QSize(width(), base.height());
}

QSize WScrollBar::stripFrame(int role) const
{
    const QPixmap *strip = pixmap(role);
    return strip ? QSize(strip->width() / StripFrames, strip->height()) : QSize(0, 0);
}

int WScrollBar::alongSize(const QSize &size) const
{
    return orientation() == Qt::Vertical ? size.height() : size.width();
}

int WScrollBar::along(const QPoint &point) const
{
    return orientation() == Qt::Vertical ? point.y() : point.x();
}

QRect WScrollBar::upRect() const
{
    return QRect(QPoint(0, 0), stripFrame(SkinPixmapUp));
}

QRect WScrollBar::downRect() const
{
    const QSize down = stripFrame(SkinPixmapDown);
    if (orientation() == Qt::Vertical)
        return QRect(QPoint(0, height() - down.height()), down);
    return QRect(QPoint(width() - down.width(), 0), down);
}

QRect WScrollBar::thumbRect() const
{
    const QSize thumb = stripFrame(SkinPixmapThumb);
    const int overlap = property(SkinPropertyOverlap).toInt();
    const int up = alongSize(stripFrame(SkinPixmapUp));
    // The overlap lets the thumb run over both arrows. With length 200, arrows 20, thumb 30 and
    // overlap 5, travel is 140; position 50 in 0..100 gives offset 70 and start 20 - 5 + 70 = 85.
    const qint64 travel = qint64(alongSize(size())) - up - alongSize(stripFrame(SkinPixmapDown)) -
                          alongSize(thumb) + 2 * qint64(overlap);
    qint64 range = qint64(maximum()) - minimum();
    if (range == 0)
        range = 1;
    const int offset = limited((qint64(sliderPosition()) - minimum()) * travel / range, 0, travel);
    const int start = up - overlap + offset;
    return orientation() == Qt::Vertical ? QRect(QPoint(0, start), thumb) : QRect(QPoint(start, 0), thumb);
}

int WScrollBar::valueAt(int pixel) const
{
    const int thumb = alongSize(stripFrame(SkinPixmapThumb));
    qint64 travel = qint64(alongSize(size())) - alongSize(stripFrame(SkinPixmapUp)) -
                    alongSize(stripFrame(SkinPixmapDown)) - thumb;
    if (travel == 0)
        travel = 1;
    const qint64 range = qint64(maximum()) - minimum();
    // Pixels up to one thumb length give the minimum. With length 200, arrows 20 and thumb 30,
    // travel is 130, and pixel 95 gives offset 65, the middle of the range.
    const qint64 offset = limited(qint64(pixel) - thumb, 0, travel);
    return limited(minimum() + range * offset / travel, minimum(), maximum());
}

int WScrollBar::stepOf(double coefficient) const
{
    // The small addition keeps binary fractions such as 10000 * 0.0023 from
    // truncating to one less.
    const double raw = double(qint64(maximum()) - minimum()) * coefficient + 1e-6;
    // Capped below the int maximum first, since converting a larger double to int is undefined.
    const int step = int(qMin(raw, 2e9));
    // Small ranges still move: 100 * 0.0023 truncates to 0 and becomes 1.
    return step == 0 ? 1 : step;
}

void WScrollBar::setFrames(int frame)
{
    frames[Up] = frames[Down] = frames[Thumb] = frame;
}

void WScrollBar::hoverAt(const QPoint &point, bool leftHeld)
{
    frames[Up] = frames[Down] = 0;
    // The thumb is tested before the arrows because the overlap can place it on top of them.
    frames[Thumb] = thumbRect().contains(point) ? 1 : 0;
    if (frames[Thumb])
        return;
    const int shown = leftHeld ? 2 : 1;
    if (upRect().contains(point))
        frames[Up] = shown;
    else if (downRect().contains(point))
        frames[Down] = shown;
}

void WScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (!skinned()) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    // Comes before the usable() test, so a bar with nothing to scroll still gets its editing
    // press.
    editingPress(event);
    update();
    if (!usable()) {
        setFrames(DisabledFrame);
        return;
    }
    setFrames(0);
    if (thumbRect().contains(at)) {
        frames[Thumb] = 2;
        setSliderDown(true);
    } else if (upRect().contains(at) || downRect().contains(at)) {
        const Part arrow = upRect().contains(at) ? Up : Down;
        frames[arrow] = 2;
        // The step is subtracted, so 1 lowers the value for the up arrow and -1 raises it for the
        // down arrow.
        direction = arrow == Up ? 1 : -1;
        setValue(value() - stepOf(stepCoefficient) * direction);
        repeatCoefficient = stepCoefficient;
        repeatTimer.start();
    } else if (event->buttons() & Qt::LeftButton) {
        setSliderPosition(valueAt(along(at)));
    }
}

void WScrollBar::stopRepeat()
{
    repeatCoefficient = 0;
    repeatTimer.stop();
}

// Ends a press whose release may never arrive, as when the bar is hidden or its window loses
// activation. Only pressed frames return to normal; hovered and disabled ones stay.
void WScrollBar::dropPress()
{
    stopRepeat();
    setSliderDown(false);
    for (int &frame : frames) {
        if (frame == 2)
            frame = 0;
    }
    update();
}

void WScrollBar::slotContinueScroll()
{
    if (repeatCoefficient == 0 || !usable()) {
        stopRepeat();
        return;
    }
    // Grown before use, so the first repeat is already based on a larger share than the press
    // itself.
    repeatCoefficient += RepeatGrowth;
    setValue(value() - stepOf(repeatCoefficient) * direction);
}

void WScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!skinned()) {
        QScrollBar::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // std::equal below compares by position, so this list must keep the order in which Up, Down
    // and Thumb index frames.
    const int before[3] = {frames[Up], frames[Down], frames[Thumb]};
    const QPoint at = event->position().toPoint();
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (!usable()) {
        // An unusable bar neither drags nor hovers.
        setFrames(DisabledFrame);
    } else if (leftHeld && frames[Up] == 0 && frames[Down] == 0) {
        frames[Thumb] = 2;
        setSliderDown(true);
        setSliderPosition(valueAt(along(at)));
    } else {
        hoverAt(at, leftHeld);
    }
    if (!std::equal(std::begin(before), std::end(before), std::begin(frames)))
        update();
}

void WScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!skinned()) {
        QScrollBar::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    editingRelease();
    stopRepeat();
    if (usable()) {
        setSliderDown(false);
        // With tracking off the value lags behind the dragged position until this commits it. It
        // precedes the hit tests below because thumbRect follows the slider.
        setValue(sliderPosition());
        setFrames(0);
        const QPoint at = event->position().toPoint();
        if (thumbRect().contains(at))
            frames[Thumb] = 1;
        else if (upRect().contains(at))
            frames[Up] = 1;
        else if (downRect().contains(at))
            frames[Down] = 1;
    } else {
        setFrames(DisabledFrame);
    }
    update();
}

void WScrollBar::leaveEvent(QEvent *event)
{
    if (!skinned()) {
        QScrollBar::leaveEvent(event);
        return;
    }
    bool changed = false;
    for (int &frame : frames) {
        // Only the hovered frame is cleared: a pressed part keeps its look while the drag goes on
        // outside the bar.
        const int shown = !usable() ? DisabledFrame : (frame == 1 ? 0 : frame);
        changed = changed || shown != frame;
        frame = shown;
    }
    if (changed)
        update();
}

void WScrollBar::hideEvent(QHideEvent *event)
{
    // Otherwise the repeat timer would go on scrolling a hidden bar.
    dropPress();
    QScrollBar::hideEvent(event);
}

void WScrollBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        dropPress();
    QScrollBar::changeEvent(event);
}

void WScrollBar::paintEvent(QPaintEvent *event)
{
    if (!skinned()) {
        QScrollBar::paintEvent(event);
        return;
    }
    // The base picture is rendered once per size and reused by later paints.
    if (background.size() != size()) {
        background = QPixmap(size());
        renderPixmap(SkinPixmapBase, &background);
    }
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, background);
        // A bar that cannot move shows its disabled frames.
        const auto shown = [this](Part part) { return usable() ? frames[part] : DisabledFrame; };
        const QRect up = upRect(), down = downRect();
        KcSkinFrame::draw(painter, up.topLeft(), *pixmap(SkinPixmapUp),
                          KcSkinFrame::cell(up.size(), shown(Up)));
        KcSkinFrame::draw(painter, down.topLeft(), *pixmap(SkinPixmapDown),
                          KcSkinFrame::cell(down.size(), shown(Down)));
        // With an empty range there is nowhere to move, so no thumb is drawn.
        if (maximum() != minimum()) {
            const QRect thumb = thumbRect();
            KcSkinFrame::draw(painter, thumb.topLeft(), *pixmap(SkinPixmapThumb),
                              KcSkinFrame::cell(thumb.size(), shown(Thumb)));
        }
    }
    drawSkinSelection(this);
}
