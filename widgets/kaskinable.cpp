/*
 * Gives skinned widgets their access to the skin element and the drawing they share. A widget
 * receives its element through setSkinElement and reads it through the small accessors, which all
 * tolerate a missing element. anchoredRect works out a widget's place after its window is resized,
 * and renderPixmap passes a role's picture and stretch areas on to stretchPixmap. The editing
 * frame is drawn separately by drawSkinSelection.
 */
#include "widgets/kaskinable.h"

#include "skins/kcskinelement.h"
#include "skins/keskinpixmapdirection.h"
#include "skins/keskinproperty.h"
#include "widgets/kcwidgetslog.h"

#include <QMap>
#include <QPainter>
#include <QWidget>

KaSkinable::~KaSkinable() = default;

void KaSkinable::setSkinElement(KcSkinElement *value)
{
    // Stored first, because applySkin reads its values through this pointer.
    element = value;
    applySkin();
}

QPixmap *KaSkinable::pixmap(int role) const
{
    return element ? element->pixmap(role) : nullptr;
}

QVariant KaSkinable::property(int id) const
{
    return element ? element->property(id) : QVariant();
}

void KaSkinable::setProperty(int id, const QVariant &value)
{
    if (element)
        element->setProperty(id, value);
}

QPoint KaSkinable::position() const
{
    return element ? element->position() : QPoint();
}

QRect KaSkinable::anchoredRect(QRect rect, const QRect &oldParent, const QRect &newParent,
                               int justifyDivisor) const
{
    // A null old geometry has no width to compare with, so dW would be the whole new width and
    // throw the widget far off.
    const bool recorded = !oldParent.isNull();
    const int dW = newParent.width() - oldParent.width();
    // The value must equal one constant exactly; a combination such as right with top, or no
    // element at all (0), leaves rect unchanged. With a window going from 300 to 340 wide, dW is
    // 40: right shifts by 40, centre by 20, and justify with a divisor of 2 grows by 20.
    switch (property(SkinPropertyAlignment).toInt()) {
    case Qt::AlignLeft:
        rect.setTopLeft(position());
        break;
    case Qt::AlignRight:
        if (recorded)
            rect.translate(dW, 0);
        break;
    case Qt::AlignCenter:
        if (recorded)
            rect.translate(dW / 2, 0);
        break;
    case Qt::AlignJustify:
        if (recorded) {
            // setTopLeft leaves the right edge where it was, so the next line adds the share of
            // the growth to the old edge. The divisor must not be 0.
            rect.setTopLeft(position());
            rect.setRight(rect.right() + dW / justifyDivisor);
        }
        break;
    default:
        break;
    }
    return rect;
}

Qt::Orientation KaSkinable::orientation() const
{
    return element ? element->orientation() : Qt::Vertical;
}

int KaSkinable::elementType() const
{
    return element ? element->type : 0;
}

int KaSkinable::elementId() const
{
    return element ? element->id : 0;
}

void KaSkinable::renderPixmap(int role, QPixmap *target) const
{
    if (!element || !target)
        return;
    const QPixmap *source = element->pixmap(role);
    if (!source)
        return;
    const KcSkinPixmap record = element->pixmaps.value(role, KcSkinPixmap());
    stretchPixmap(source, target, record.rects, record.direction);
}

namespace
{
// Draws one piece given by inclusive corners; pieces under one pixel wide or
// high (a target narrower than its source) are left out.
void drawPiece(QPainter &painter, const QPixmap &source, const QRect &from, const QRect &to)
{
    // A shrinking target makes the extra width negative: from 10 to 2 pixels it is -8, and an area
    // at 4 to 5 would end at -3.
    if (from.width() < 1 || from.height() < 1 || to.width() < 1 || to.height() < 1)
        return;
    painter.drawPixmap(to, source, from);
}

QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
} // namespace

// Walks the stretch areas in order and draws, for each, the fixed piece before it and then the
// area itself, enlarged; the rest of the source follows last. Example: source 10 wide, target 16,
// one area from 4 to 5. The extra is 6, so source 0-4 goes to 0-4, 4-5 to 4-11, and the tail 5-9
// to 11-15. Without areas the tail is the whole source, stretched evenly.
void stretchPixmap(const QPixmap *source, QPixmap *target, const QList<QRect> &rects, int direction)
{
    if (!source || !target) {
        qCWarning(lcWidgets) << "KaSkinable::stretchPixmap: NULL pointer";
        return;
    }
    // Clears old content, which would show through transparent parts of the source. It has to
    // happen before a painter is open on the target.
    target->fill(QColor(0, 0, 0, 0));
    QPainter painter(target);
    if (target->size() == source->size()) {
        painter.drawPixmap(0, 0, *source);
        return;
    }
    const int sw = source->width(), sh = source->height();
    const int tw = target->width(), th = target->height();
    int s = 0, t = 0, a = 0;
    if (direction == int(KeSkinPixmapDirection::Horizontal)) {
        // Keyed by the left edge, so the areas come out from left to right whatever their order in
        // the skin; of two with the same edge the later one stays.
        QMap<int, QRect> ordered;
        for (const QRect &rect : rects)
            ordered.insert(rect.left(), rect);
        // Whole pixels only: 7 extra over two areas gives 3 each, and the tail takes up the last
        // one because it always ends at the target's edge.
        const int extra = (tw - sw) / (ordered.isEmpty() ? 1 : int(ordered.size()));
        for (const QRect &r : std::as_const(ordered)) {
            drawPiece(painter, *source, corners(s, 0, r.left(), sh - 1), corners(t, 0, r.left() + a, sh - 1));
            drawPiece(painter, *source, r, corners(r.left() + a, 0, r.right() + a + extra, sh - 1));
            // From here on, a is the total shift of everything right of this area; t and s are the
            // target and source columns where the next piece starts.
            a += extra;
            t = r.right() + a;
            s = r.right();
        }
        drawPiece(painter, *source, corners(s, 0, sw - 1, sh - 1), corners(t, 0, tw - 1, th - 1));
    } else {
        QMap<int, QRect> ordered;
        for (const QRect &rect : rects)
            ordered.insert(rect.top(), rect);
        const int extra = (th - sh) / (rects.isEmpty() ? 1 : int(rects.size()));
        for (const QRect &r : std::as_const(ordered)) {
            drawPiece(painter, *source, corners(0, s, sw - 1, r.top()), corners(0, t, sw - 1, r.top() + a));
            drawPiece(painter, *source, r, corners(0, r.top() + a, sw - 1, r.bottom() + a + extra));
            a += extra;
            t = r.bottom() + a;
            s = r.bottom();
        }
        drawPiece(painter, *source, corners(0, s, sw - 1, sh - 1), corners(0, t, tw - 1, th - 1));
    }
}

void drawSkinSelection(QWidget *widget)
{
    // Casts across from the toolkit class to the widget's second base. A null widget or one that
    // is not skinned gives null and gets no frame.
    const KaSkinable *skinable = dynamic_cast<KaSkinable *>(widget);
    if (!skinable)
        return;
    if (skinable->mode() != KeSkinMode::EditingFramed &&
        !(skinable->mode() == KeSkinMode::Editing && skinable->isSelected()))
        return;
    QPainter painter(widget);
    painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(widget->width() - 1, widget->height() - 1)));
}
