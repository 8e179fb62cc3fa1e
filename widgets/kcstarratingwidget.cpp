/*
 * Turns pointer moves into a hover count and a press into the rating. The two handlers meet in
 * hovered alone: a press reads that count, not its own position, so a move must come first.
 * Painting and hit testing both take their cell from cellSize.
 */
#include "widgets/kcstarratingwidget.h"

#include "widgets/kcskinframe.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
enum Column { Empty = 0, Preview = 1, Rated = 2, Disabled = 3 };
}

KcStarRatingWidget::KcStarRatingWidget(QWidget *parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void KcStarRatingWidget::setStrip(const QPixmap *pictures)
{
    strip = pictures;
    updateSize();
}

void KcStarRatingWidget::setMaximum(int maximum)
{
    stars = maximum;
    updateSize();
}

void KcStarRatingWidget::slotSetRating(int rating)
{
    rated = rating;
    update();
}

QSize KcStarRatingWidget::cellSize() const
{
    if (!strip || strip->isNull())
        return {};
    return QSize(strip->width() / 4, stars > 0 ? strip->height() / stars : strip->height());
}

void KcStarRatingWidget::updateSize()
{
    const QSize cell = cellSize();
    if (cell.width() == 0 && cell.height() == 0)
        return;
    setFixedSize(cell.width() * qMax(0, stars), cell.height());
}

void KcStarRatingWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int c = cellSize().width();
    if (c <= 0)
        return;
    const int x = int(event->position().x());
    // With cells 20 wide, x 9 gives 0, x 10 gives 1 and x 25 gives 2; a drag past the right edge
    // is capped at the number of stars.
    const int count = qMin(x < c / 2 ? 0 : x / c + 1, qMax(0, stars));
    if (count != hovered) {
        hovered = count;
        repaint();
    }
}

void KcStarRatingWidget::leaveEvent(QEvent *)
{
    if (hovered != 0) {
        hovered = 0;
        update();
    }
}

void KcStarRatingWidget::mousePressEvent(QMouseEvent *)
{
    if (hovered == rated)
        return;
    rated = hovered;
    Q_EMIT ratingChanged(rated);
    update();
}

void KcStarRatingWidget::paintEvent(QPaintEvent *)
{
    const QSize cell = cellSize();
    if (cell.isEmpty())
        return;
    QPainter painter(this);
    for (int i = 0; i < stars; ++i) {
        int column = Disabled;
        // Rated wins over previewed: a rating of 3 with 5 hovered paints three rated and two
        // previewed stars, and hovering 2 changes nothing.
        if (isEnabled())
            column = i < rated ? Rated : i < hovered ? Preview : Empty;
        KcSkinFrame::draw(painter, QPoint(i * cell.width(), 0), *strip, KcSkinFrame::cell(cell, column, i));
    }
}
