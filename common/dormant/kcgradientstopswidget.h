#ifndef KCGRADIENTSTOPSWIDGET_H
#define KCGRADIENTSTOPSWIDGET_H

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>

class KcGradientStop;
class KcGradientStopsModel;

// The strip on which the stops of a gradient stops model appear as round
// handles along the positions 0..1. It zooms up to 100 times and scrolls
// sideways; the horizontal scroll bar carries the offset, scale units per
// viewport width. GUI thread only.
class KcGradientStopsWidget : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ backgroundCheckered WRITE setBackgroundCheckered
                   DESIGNABLE true SCRIPTABLE true STORED true)
public:
    explicit KcGradientStopsWidget(QWidget *parent = nullptr);

    // Shows model (not owned, may be null) and follows its changes.
    void setModel(KcGradientStopsModel *model);

    bool backgroundCheckered() const { return m_backgroundCheckered; }
    void setBackgroundCheckered(bool checkered);

    // Clamps into [1, 100], keeps the middle of the view in the middle and
    // emits nothing.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    // The point at which the next slotNewStop puts its stop, in viewport
    // coordinates.
    void setClickPosition(const QPoint &pos) { clickPosition = pos; }
    QList<KcGradientStop *> stopList() const { return m_stops; }

    // Position of viewport x, and the viewport x of a position.
    double fromViewport(int x) const;
    double toViewport(double pos) const;
    // The stop whose handle holds point, the current one first, or null.
    KcGradientStop *stopAt(const QPoint &point) const;

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void slotStopAdded(KcGradientStop *stop);
    void slotStopRemoved(KcGradientStop *stop);
    void slotStopMoved(KcGradientStop *stop, qreal newPos);
    void slotStopsSwapped(KcGradientStop *stop1, KcGradientStop *stop2);
    void slotStopChanged(KcGradientStop *stop, const QColor &newColor);
    void slotStopSelected(KcGradientStop *stop, bool selected);
    void slotCurrentStopChanged(KcGradientStop *stop);
    void slotNewStop();
    void slotDelete();
    void slotFlipAll();
    void slotSelectAll();
    void slotZoomIn();
    void slotZoomOut();
    void slotResetZoom();

private:
    KcGradientStop *newStop(const QPoint &point);
    void repaintStrip();
    void changeZoom(double zoom);

    KcGradientStopsModel *model = nullptr;
    double handleSize = 12;
    int scale = 1000;
    double m_zoom = 1;
    QPoint clickPosition;
    QList<KcGradientStop *> m_stops;
    bool m_backgroundCheckered = true;
};

#endif // KCGRADIENTSTOPSWIDGET_H
