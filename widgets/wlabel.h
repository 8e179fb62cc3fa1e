#ifndef WLABEL_H
#define WLABEL_H

#include "skins/kccoloredfont.h"
#include "widgets/kceditablewidget.h"
#include "widgets/kcskinlayoutitem.h"

#include <QLabel>

// A transparent skinned text label: size and place from "Geometry", font and
// colour from "Font" (12 px without a size), text alignment "AlignmentText"
// centred vertically. Its text is plain text, never markup (titles and
// tags land here); one wider than the label is elided at the right with
// "…", never wrapped. The colour is set through a style sheet, and only when it
// changed, since setting one re-polishes the label.
//
// Its layout-item facet follows the parent's width instead of the rectangle
// a layout offers, by "Alignment": 1 back to the skin position, 2 moves by
// the change of width, 132 by half of it, 8 back to the skin position and
// half of it wider; nothing moves while no parent rectangle was recorded.
//
// Labels take every mouse event in every mode, so none reaches the window
// below; in the editing modes (2, 3) a press selects and a drag or an arrow
// key moves the label. GUI thread only.
class WLabel : public KcEditableWidget<WLabel, KcSkinLayoutItem<QLabel>>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WLabel(QWidget *parent = nullptr);

    void applySkin() override;
    // Reads the skin font again (its colour follows the skin colour).
    void refreshFont();

Q_SIGNALS:
    void signalSelected();
    void signalMoved();
    void mouseReleased();

public Q_SLOTS:
    void setText(const QString &text) { QLabel::setText(text); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    KcColoredFont skinFont;
};

#endif // WLABEL_H
