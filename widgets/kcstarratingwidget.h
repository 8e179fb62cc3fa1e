#ifndef KCSTARRATINGWIDGET_H
#define KCSTARRATINGWIDGET_H

#include <QWidget>

// A row of stars showing a rating: pointing at a star previews the rating up
// to it, a press (any button) applies it and emits ratingChanged once. The
// strip holds four columns of equal width (empty, previewed, rated,
// disabled) and one row per star; the widget is (column width x maximum)
// by the row height. The left half of the first star means no star.
// Without a strip nothing is drawn and the pointer previews nothing.
// GUI thread only.
class KcStarRatingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcStarRatingWidget(QWidget *parent = nullptr);

    // The star pictures; not owned, null for none. Updates the size.
    void setStrip(const QPixmap *strip);
    // The number of stars; 0 or less draws none. Updates the size.
    void setMaximum(int maximum);
    int maximum() const { return stars; }
    int rating() const { return rated; }
    // The stars under the pointer, 0 while it is off the widget.
    int hoverCount() const { return hovered; }

Q_SIGNALS:
    void ratingChanged(int rating);

public Q_SLOTS:
    // Shows rating (drawn up to the maximum) without a signal.
    void slotSetRating(int rating);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize cellSize() const;
    void updateSize();

    const QPixmap *strip = nullptr;
    int stars = 5;
    int rated = 3;
    int hovered = 0;
};

#endif // KCSTARRATINGWIDGET_H
