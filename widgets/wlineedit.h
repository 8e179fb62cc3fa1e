#ifndef WLINEEDIT_H
#define WLINEEDIT_H

#include "skins/kccoloredfont.h"
#include "widgets/kaskinable.h"
#include "widgets/kceditingdrag.h"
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
class WLineEdit : public KcSkinLayoutItem<QLineEdit>, public KaSkinable
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WLineEdit(QWidget *parent = nullptr);

    using KaSkinable::property;
    using KaSkinable::setProperty;
    using QObject::property;
    using QObject::setProperty;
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawHint();

    KcColoredFont textStyle;
    KcColoredFont hintStyle;
    QString hint;
    KcEditingDrag editingDrag;
};

#endif // WLINEEDIT_H
