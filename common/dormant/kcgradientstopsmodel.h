#ifndef KCGRADIENTSTOPSMODEL_H
#define KCGRADIENTSTOPSMODEL_H

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>

class KcGradientStopsModel;

// One colour stop of a gradient being edited. Handled by pointer; only its
// model writes it.
class KcGradientStop
{
public:
    qreal position() const { return m_position; }
    QColor color() const { return m_color; }

private:
    friend class KcGradientStopsModel;
    KcGradientStop() = default;

    qreal m_position = 0;
    QColor m_color = Qt::white;
};

// The colour stops of one gradient, at most one per position in [0, 1], with
// a selection and a current stop. Every change is announced before it is made
// (stopAdded after), so a receiver still sees the old state. Changes naming a
// stop of another model, and non-finite positions, do nothing. Owns its stops.
// GUI thread only.
class KcGradientStopsModel : public QObject
{
    Q_OBJECT
public:
    explicit KcGradientStopsModel(QObject *parent = nullptr);
    ~KcGradientStopsModel() override;

    QMap<qreal, KcGradientStop *> stops() const { return positionIndex; }
    KcGradientStop *at(qreal pos) const { return positionIndex.value(pos); }
    // The gradient's colour at pos: interpolated between the neighbouring
    // stops, the end stop's colour outside them, a grey of pos when empty.
    QColor color(qreal pos) const;
    QList<KcGradientStop *> selectedStops() const { return selection.keys(); }
    KcGradientStop *currentStop() const { return current; }
    KcGradientStop *firstSelected() const;
    KcGradientStop *lastSelected() const;

    // The new stop, or null when its clamped position is taken.
    KcGradientStop *addStop(qreal pos, const QColor &color);
    void removeStop(KcGradientStop *stop);
    void moveStop(KcGradientStop *stop, qreal newPos);
    void swapStops(KcGradientStop *stop1, KcGradientStop *stop2);
    void changeStop(KcGradientStop *stop, const QColor &newColor);
    void selectStop(KcGradientStop *stop, bool select);
    void setCurrentStop(KcGradientStop *stop);

    // Moves the selected stops and the current stop together so that the
    // current one lands on newPosition; stops in the way are removed.
    void moveStops(double newPosition);
    void flipAll();
    void selectAll();
    void deleteStops();
    void clearSelection();

Q_SIGNALS:
    void stopAdded(KcGradientStop *stop);
    void stopRemoved(KcGradientStop *stop);
    void stopMoved(KcGradientStop *stop, qreal newPos);
    void stopsSwapped(KcGradientStop *stop1, KcGradientStop *stop2);
    void stopChanged(KcGradientStop *stop, const QColor &newColor);
    void stopSelected(KcGradientStop *stop, bool selected);
    void currentStopChanged(KcGradientStop *stop);

private:
    bool owns(KcGradientStop *stop) const { return stop && stopIndex.contains(stop); }

    QMap<qreal, KcGradientStop *> positionIndex;
    QMap<KcGradientStop *, qreal> stopIndex;
    QMap<KcGradientStop *, bool> selection;
    KcGradientStop *current = nullptr;
};

#endif // KCGRADIENTSTOPSMODEL_H
