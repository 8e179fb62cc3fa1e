/*
 * Keeps the colour stops of a gradient in two mirrored maps, position to stop and stop to
 * position, next to a selection set and a current stop. Editing calls drop stops the model doesn't
 * own, emit their signal, then update both maps and the stop's own position together; lookups and
 * the group operations rely on the three agreeing. Group operations are built from the single-stop
 * ones, so each stop they touch is announced separately. Since signals go out in the middle of an
 * operation, receivers should only read the model.
 */
#include "common/dormant/kcgradientstopsmodel.h"

#include <QSet>

#include <cmath>

namespace
{

qreal clampUnit(qreal pos)
{
    return qBound<qreal>(0.0, pos, 1.0);
}

} // namespace

KcGradientStopsModel::KcGradientStopsModel(QObject *parent) : QObject(parent) {}

KcGradientStopsModel::~KcGradientStopsModel()
{
    // Each stop sits in positionIndex exactly once, so this frees every stop once. No stopRemoved
    // is emitted here.
    qDeleteAll(positionIndex);
}

QColor KcGradientStopsModel::color(qreal pos) const
{
    if (positionIndex.isEmpty()) {
        const float grey = float(std::isfinite(pos) ? clampUnit(pos) : 0.0);
        return QColor::fromRgbF(grey, grey, grey, 1.0f);
    }
    if (KcGradientStop *hit = positionIndex.value(pos))
        return hit->color();
    // lowerBound gives the first stop not left of pos. Exact hits have already returned, so from
    // here pos lies strictly between two stops or outside them all.
    auto after = positionIndex.lowerBound(pos);
    if (after == positionIndex.begin())
        return after.value()->color();
    if (after == positionIndex.end())
        return positionIndex.last()->color();
    const auto before = std::prev(after);
    const QColor c0 = before.value()->color();
    const QColor c1 = after.value()->color();
    // The two keys differ, so the divisor is never zero. With stops at 0.25 and 0.75, pos 0.375
    // gives t = 0.125 / 0.5 = 0.25, a quarter of the way from c0 to c1 in each channel, alpha
    // included.
    const float t = float((pos - before.key()) / (after.key() - before.key()));
    return QColor::fromRgbF(
        c0.redF() + (c1.redF() - c0.redF()) * t, c0.greenF() + (c1.greenF() - c0.greenF()) * t,
        c0.blueF() + (c1.blueF() - c0.blueF()) * t, c0.alphaF() + (c1.alphaF() - c0.alphaF()) * t);
}

// Walks positionIndex rather than selection, because selection is ordered by pointer and says
// nothing about position.
KcGradientStop *KcGradientStopsModel::firstSelected() const
{
    for (auto it = positionIndex.cbegin(); it != positionIndex.cend(); ++it)
        if (selection.contains(it.value()))
            return it.value();
    return nullptr;
}

KcGradientStop *KcGradientStopsModel::lastSelected() const
{
    for (auto it = positionIndex.cend(); it != positionIndex.cbegin();) {
        // cend() points past the last entry, so the step back has to come before the iterator is
        // read.
        --it;
        if (selection.contains(it.value()))
            return it.value();
    }
    return nullptr;
}

KcGradientStop *KcGradientStopsModel::addStop(qreal pos, const QColor &color)
{
    if (!std::isfinite(pos))
        return nullptr;
    // Clamping comes before the occupancy test, so 1.3 competes for position 1 and yields null if
    // a stop is already there.
    pos = clampUnit(pos);
    if (positionIndex.contains(pos))
        return nullptr;
    auto *stop = new KcGradientStop;
    stop->m_position = pos;
    stop->m_color = color;
    positionIndex.insert(pos, stop);
    stopIndex.insert(stop, pos);
    // Emitted once both maps hold the stop, so a receiver can already look it up or pass it back
    // to the model.
    Q_EMIT stopAdded(stop);
    return stop;
}

void KcGradientStopsModel::removeStop(KcGradientStop *stop)
{
    if (!owns(stop))
        return;
    // The stop gives up its current and selected roles before stopRemoved, so receivers hear of
    // those changes while the pointer is still valid.
    if (stop == current) {
        Q_EMIT currentStopChanged(nullptr);
        current = nullptr;
    }
    if (selection.contains(stop)) {
        Q_EMIT stopSelected(stop, false);
        selection.remove(stop);
    }
    Q_EMIT stopRemoved(stop);
    // take() drops the stop from stopIndex and returns its position, which is the key to remove
    // from positionIndex. Both must happen before the delete; receivers have to forget the pointer
    // during stopRemoved.
    positionIndex.remove(stopIndex.take(stop));
    delete stop;
}

void KcGradientStopsModel::moveStop(KcGradientStop *stop, qreal newPos)
{
    if (!owns(stop) || !std::isfinite(newPos))
        return;
    // Occupancy is tested on the clamped position: testing the requested one
    // would let two stops share an end and one drop out of the index.
    newPos = clampUnit(newPos);
    // This also catches a move to the stop's own position, which then ends without a signal.
    if (positionIndex.contains(newPos))
        return;
    Q_EMIT stopMoved(stop, newPos);
    // The old key is read from m_position, so it has to be removed before m_position is
    // overwritten.
    positionIndex.remove(stop->m_position);
    stop->m_position = newPos;
    stopIndex.insert(stop, newPos);
    positionIndex.insert(newPos, stop);
}

void KcGradientStopsModel::swapStops(KcGradientStop *stop1, KcGradientStop *stop2)
{
    if (stop1 == stop2 || !owns(stop1) || !owns(stop2))
        return;
    Q_EMIT stopsSwapped(stop1, stop2);
    const qreal pos1 = stop1->m_position;
    const qreal pos2 = stop2->m_position;
    stop1->m_position = pos2;
    stop2->m_position = pos1;
    stopIndex.insert(stop1, pos2);
    stopIndex.insert(stop2, pos1);
    // Both keys exist already and insert replaces their values, so nothing needs removing. Two
    // moveStop calls could not do this, as each target is occupied.
    positionIndex.insert(pos1, stop2);
    positionIndex.insert(pos2, stop1);
}

void KcGradientStopsModel::changeStop(KcGradientStop *stop, const QColor &newColor)
{
    if (!owns(stop) || stop->m_color == newColor)
        return;
    Q_EMIT stopChanged(stop, newColor);
    stop->m_color = newColor;
}

// Being a key in selection is what marks a stop as selected; the stored bool is always true.
// Asking for the state a stop already has emits nothing, and the current stop is unaffected.
void KcGradientStopsModel::selectStop(KcGradientStop *stop, bool select)
{
    if (!owns(stop) || selection.contains(stop) == select)
        return;
    Q_EMIT stopSelected(stop, select);
    if (select)
        selection.insert(stop, true);
    else
        selection.remove(stop);
}

void KcGradientStopsModel::setCurrentStop(KcGradientStop *stop)
{
    // Null is accepted and clears the current stop.
    if ((stop && !owns(stop)) || stop == current)
        return;
    Q_EMIT currentStopChanged(stop);
    current = stop;
}

void KcGradientStopsModel::moveStops(double newPosition)
{
    if (!current || !std::isfinite(newPosition))
        return;
    newPosition = clampUnit(newPosition);
    if (newPosition == current->m_position)
        return;
    double offset = newPosition - current->m_position;
    KcGradientStop *first = firstSelected();
    KcGradientStop *last = lastSelected();
    if (first && last) {
        // Limits the offset to the room left beside the outermost selected stops. With these at
        // 0.25 and 0.875, an offset of 0.5 is cut to 0.125.
        if (offset > 1 - last->m_position)
            offset = 1 - last->m_position;
        else if (offset < -first->m_position)
            offset = -first->m_position;
    }
    if (offset == 0)
        return;

    // Keyed by position, the group comes out sorted from left to right, and a current stop that is
    // also selected appears only once.
    QMap<qreal, KcGradientStop *> group;
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        group.insert(it.key()->m_position, it.key());
    group.insert(current->m_position, current);
    const QSet<KcGradientStop *> members(group.cbegin(), group.cend());

    QList<KcGradientStop *> order = group.values();
    // The stop at the leading edge must go first, because moveStop refuses an occupied target.
    // Moving 0.25 and 0.5 right by 0.25 takes 0.5 to 0.75 first, which frees 0.5 for the other.
    if (offset > 0)
        std::reverse(order.begin(), order.end());
    for (KcGradientStop *stop : order) {
        const qreal target = stop == current ? newPosition : clampUnit(stop->m_position + offset);
        KcGradientStop *inTheWay = positionIndex.value(target);
        // Only stops outside the group are removed; group members move away themselves.
        if (inTheWay && !members.contains(inTheWay))
            removeStop(inTheWay);
        moveStop(stop, target);
    }
}

void KcGradientStopsModel::flipAll()
{
    // Iterates over a copy because the moves change positionIndex. In the live map, a stop moved
    // from 0.25 to 0.75 would be met again and sent back.
    const QMap<qreal, KcGradientStop *> snapshot = positionIndex;
    QSet<KcGradientStop *> handled;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        KcGradientStop *stop = it.value();
        if (handled.contains(stop))
            continue;
        const qreal mirrored = 1 - it.key();
        // Stops at 0.25 and 0.75 trade places in one swap, and handled keeps the second from
        // swapping them back. A stop at 0.5 is its own partner, which swapStops ignores.
        if (KcGradientStop *partner = snapshot.value(mirrored)) {
            handled.insert(partner);
            swapStops(stop, partner);
        } else {
            moveStop(stop, mirrored);
        }
    }
}

void KcGradientStopsModel::selectAll()
{
    for (KcGradientStop *stop : std::as_const(positionIndex)) {
        if (selection.contains(stop))
            continue;
        Q_EMIT stopSelected(stop, true);
        selection.insert(stop, true);
    }
}

void KcGradientStopsModel::deleteStops()
{
    // A copied list is needed, since removeStop takes entries out of selection during the loop.
    const QList<KcGradientStop *> selected = selectedStops();
    for (KcGradientStop *stop : selected)
        removeStop(stop);
    // If the current stop was among the selected ones, removeStop has already reset current to
    // null, so this only deletes an unselected current stop.
    if (current)
        removeStop(current);
}

void KcGradientStopsModel::clearSelection()
{
    const QList<KcGradientStop *> selected = selectedStops();
    for (KcGradientStop *stop : selected) {
        Q_EMIT stopSelected(stop, false);
        selection.remove(stop);
    }
}
