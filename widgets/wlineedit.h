#ifndef WLINEEDIT_H
#define WLINEEDIT_H

#include "skins/kccoloredfont.h"
#include "widgets/kceditablewidget.h"
#include "widgets/kcskinlayoutitem.h"

#include <QLineEdit>

// The skinned one-line text field (the playlist's search box): transparent
// and borderless, its text in the colour of the skin's "Font" (set through a
// style sheet, and only when it changed), with a hint text in "FontHint"
// (grey bold italic without one) drawn while the field is empty and
// unfocused. Place and size come from
// "Geometry", the text alignment from "AlignmentText". textChanged(QString)
// is its working interface.
//
// Its layout-item facet follows the parent's width instead of the rectangle
// a layout offers, by "Alignment": 1 back to the skin position, 2 moves by
// the change of width, 132 by half of it, 8 back to the skin position and
// the full change wider; the first pass after applySkin moves nothing.
//
// In the editing modes (2, 3) a press selects the field and a drag or an
// arrow key moves it. GUI thread only.
class WLineEdit : public KcEditableWidget<WLineEdit, KcSkinLayoutItem<QLineEdit>>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WLineEdit(QWidget *parent = nullptr);

    // The text's alignment, not the layout item's.
    using QLineEdit::alignment;
    using QLineEdit::setAlignment;

    void applySkin() override;

    QString hintText() const { return hint; }
    // Stores the hint (an empty one draws none) and repaints.
    void setHintText(const QString &text);

Q_SIGNALS:
    void signalSelected();
    void signalMoved();
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawHint();

    KcColoredFont textStyle;
    KcColoredFont hintStyle;
    QString hint;
};

#endif // WLINEEDIT_H
