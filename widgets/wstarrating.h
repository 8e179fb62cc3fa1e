#ifndef WSTARRATING_H
#define WSTARRATING_H

#include "widgets/kceditablewidget.h"
#include "widgets/kcstarratingwidget.h"

// The skinned star rating: its stars come from the element's "RatingPixmap"
// (four columns by "Count" rows), re-read before every event so they follow
// the element's current picture; "Count" is the number of stars. In the
// editing modes (2, 3) a press selects it and a drag or an arrow key moves
// it. GUI thread only.
class WStarRating : public KcEditableWidget<WStarRating, KcStarRatingWidget>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WStarRating(QWidget *parent = nullptr);

    void applySkin() override;

Q_SIGNALS:
    void signalSelected();
    void signalMoved();
    void mouseReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshStrip();
};

#endif // WSTARRATING_H
