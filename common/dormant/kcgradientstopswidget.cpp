/*
 * Draws a model's stops as round handles and turns zoom and editing slots into model calls. The
 * slots do not touch the strip's picture directly: the model emits signals, and the slots
 * connected in setModel update m_stops and schedule a repaint. The order of m_stops is the
 * stacking order, front entry on top, and both hit testing and painting depend on it. Zoom lives
 * in the scroll bar's range, so fromViewport and toViewport need only the bar and the viewport
 * width.
 */
#include "common/dormant/kcgradientstopswidget.h"

#include "common/dormant/kcgradientstopsmodel.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace
{

// The nearest integer, halves going up.
int nearest(double x)
{
    return int(std::floor(x + 0.5));
}

} // namespace

KcGradientStopsWidget::KcGradientStopsWidget(QWidget *parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setRange(0, 0);
    // A page is one viewport width, which is scale units at every zoom; only the range grows.
    horizontalScrollBar()->setPageStep(scale);
}

void KcGradientStopsWidget::setModel(KcGradientStopsModel *newModel)
{
    // Dropping the old connections first also keeps a repeated call with the same model from
    // connecting every slot twice.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = newModel;
    m_stops.clear();
    if (model) {
        connect(model, &KcGradientStopsModel::stopAdded, this, &KcGradientStopsWidget::slotStopAdded);
        connect(model, &KcGradientStopsModel::stopRemoved, this, &KcGradientStopsWidget::slotStopRemoved);
        connect(model, &KcGradientStopsModel::stopMoved, this, &KcGradientStopsWidget::slotStopMoved);
        connect(model, &KcGradientStopsModel::stopsSwapped, this, &KcGradientStopsWidget::slotStopsSwapped);
        connect(model, &KcGradientStopsModel::stopChanged, this, &KcGradientStopsWidget::slotStopChanged);
        connect(model, &KcGradientStopsModel::stopSelected, this, &KcGradientStopsWidget::slotStopSelected);
        connect(model, &KcGradientStopsModel::currentStopChanged, this,
                &KcGradientStopsWidget::slotCurrentStopChanged);
        // Stops start in position order, with the current one then moved to the front so that it
        // is hit first and drawn on top.
        m_stops = model->stops().values();
        if (KcGradientStop *current = model->currentStop()) {
            m_stops.removeAll(current);
            m_stops.prepend(current);
        }
    }
    repaintStrip();
}

void KcGradientStopsWidget::setBackgroundCheckered(bool checkered)
{
    m_backgroundCheckered = checkered;
    repaintStrip();
}

double KcGradientStopsWidget::fromViewport(int x) const
{
    const double w = viewport()->width();
    // A strip without width shows no positions; answering 0 keeps NaN away
    // from the model.
    if (w <= 0)
        return 0;
    const QScrollBar *bar = horizontalScrollBar();
    // The whole strip is scale + maximum units long. At zoom 2 (maximum 1000), with bar value 500
    // and width 200, x = 100 gives (100000 + 100000) / (200 * 2000) = 0.5; toViewport is the
    // inverse and gives 100 again.
    return (double(scale) * x + w * bar->value()) / (w * (scale + bar->maximum()));
}

double KcGradientStopsWidget::toViewport(double pos) const
{
    const QScrollBar *bar = horizontalScrollBar();
    return viewport()->width() * ((scale + bar->maximum()) * pos - bar->value()) / scale;
}

void KcGradientStopsWidget::setZoom(double zoom)
{
    zoom = qBound(1.0, zoom, 100.0);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    QScrollBar *bar = horizontalScrollBar();
    const int oldMax = bar->maximum();
    // Read before setRange, which may pull the value into a smaller range when zooming out.
    const int oldValue = bar->value();
    const int newMax = nearest((zoom - 1) * scale);
    bar->setRange(0, newMax);
    // Scales the unit in the middle of the view and subtracts half a page again. From zoom 1 to 2:
    // (0 + 500) * 2000 / 1000 - 500 = 500, so position 0.5 stays centred.
    bar->setValue(nearest((oldValue + scale / 2.0) * (newMax + scale) / (oldMax + scale) - scale / 2.0));
    repaintStrip();
}

void KcGradientStopsWidget::changeZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    setZoom(zoom);
    // Sends m_zoom, the value after clamping, not the one asked for.
    Q_EMIT zoomChanged(m_zoom);
}

KcGradientStop *KcGradientStopsWidget::stopAt(const QPoint &point) const
{
    const double r = handleSize / 2;
    for (KcGradientStop *stop : m_stops) {
        const double dx = point.x() - toViewport(stop->position());
        const double dy = point.y() - r;
        // Handles are centred at y = r, touching the top edge of the viewport. The comparison is
        // strict, so a point exactly on the rim misses.
        if (dx * dx + dy * dy < r * r)
            return stop;
    }
    return nullptr;
}

// Needs a model. Returns the stop already at the exact position, if any; otherwise adds one,
// coloured like the handle under the point or, with no handle there, like the gradient. The result
// can be null, as when a point beyond the strip clamps to an occupied end.
KcGradientStop *KcGradientStopsWidget::newStop(const QPoint &point)
{
    KcGradientStop *hit = stopAt(point);
    const double pos = fromViewport(point.x());
    if (KcGradientStop *existing = model->at(pos))
        return existing;
    QColor color = hit ? hit->color() : model->color(pos);
    if (!color.isValid())
        color = Qt::white;
    return model->addStop(pos, color);
}

void KcGradientStopsWidget::repaintStrip()
{
    // update() only schedules the painting. The model emits most signals before it changes, so
    // painting at once would show the old state.
    viewport()->update();
}

void KcGradientStopsWidget::slotStopAdded(KcGradientStop *stop)
{
    m_stops.append(stop);
    repaintStrip();
}

void KcGradientStopsWidget::slotStopRemoved(KcGradientStop *stop)
{
    // The model deletes the stop right after this signal, so the pointer has to leave the list
    // now.
    m_stops.removeAll(stop);
    repaintStrip();
}

void KcGradientStopsWidget::slotStopMoved(KcGradientStop *, qreal)
{
    repaintStrip();
}

void KcGradientStopsWidget::slotStopsSwapped(KcGradientStop *, KcGradientStop *)
{
    repaintStrip();
}

void KcGradientStopsWidget::slotStopChanged(KcGradientStop *, const QColor &)
{
    repaintStrip();
}

void KcGradientStopsWidget::slotStopSelected(KcGradientStop *, bool)
{
    repaintStrip();
}

void KcGradientStopsWidget::slotCurrentStopChanged(KcGradientStop *stop)
{
    if (!model)
        return;
    repaintStrip();
    if (!stop)
        return;
    // Brings the new current stop to the front. When the current stop is cleared, the order stays
    // as it was.
    m_stops.removeAll(stop);
    m_stops.prepend(stop);
}

void KcGradientStopsWidget::slotNewStop()
{
    if (!model)
        return;
    KcGradientStop *stop = newStop(clickPosition);
    if (!stop)
        return;
    model->clearSelection();
    model->selectStop(stop, true);
    model->setCurrentStop(stop);
}

void KcGradientStopsWidget::slotDelete()
{
    if (model)
        model->deleteStops();
}

void KcGradientStopsWidget::slotFlipAll()
{
    if (model)
        model->flipAll();
}

void KcGradientStopsWidget::slotSelectAll()
{
    if (model)
        model->selectAll();
}

void KcGradientStopsWidget::slotZoomIn()
{
    // Doubles up to the limit, so 64 goes to 100. At the limit changeZoom sees no difference and
    // emits nothing.
    changeZoom(qMin(m_zoom * 2, 100.0));
}

void KcGradientStopsWidget::slotZoomOut()
{
    changeZoom(qMax(m_zoom / 2, 1.0));
}

void KcGradientStopsWidget::slotResetZoom()
{
    changeZoom(1);
}

void KcGradientStopsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const double r = handleSize / 2;
    // Runs backwards so that the front entry is painted last and covers overlapping handles,
    // matching the order in which stopAt searches.
    for (auto it = m_stops.crbegin(); it != m_stops.crend(); ++it) {
        painter.setBrush((*it)->color());
        painter.drawEllipse(QPointF(toViewport((*it)->position()), r), r, r);
    }
}
