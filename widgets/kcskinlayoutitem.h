#ifndef KCSKINLAYOUTITEM_H
#define KCSKINLAYOUTITEM_H

#include "widgets/kaskinable.h"

#include <QLayoutItem>
#include <QWidget>

// The layout-item facet of a skinned widget: Widget (a toolkit widget
// class) that is also the item a container's layout holds. The item takes
// the widget's size hint, never expands, is never empty, and on each layout
// pass ignores the rectangle offered and re-anchors the widget to its
// parent's width instead (KaSkinable::anchoredRect with justifyDivisor):
// nothing moves while the parent keeps its geometry or has none. A layout
// holding the item must give it back (takeAt) before the widget is deleted.
// The class deriving from it must derive from KaSkinable too. GUI thread
// only.
template <typename Widget> class KcSkinLayoutItem : public Widget, public QLayoutItem
{
public:
    explicit KcSkinLayoutItem(QWidget *parent = nullptr) : Widget(parent) {}

    QSize sizeHint() const override { return Widget::sizeHint(); }
    QSize minimumSize() const override { return QWidget::minimumSize(); }
    QSize maximumSize() const override { return QWidget::maximumSize(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    QRect geometry() const override { return QWidget::geometry(); }
    bool isEmpty() const override { return false; }

    void setGeometry(const QRect &) override
    {
        const QWidget *parent = QWidget::parentWidget();
        if (!parent)
            return;
        const QRect current = parent->geometry();
        if (current == parentRect)
            return;
        const auto *skinable = dynamic_cast<const KaSkinable *>(this);
        const QRect rect = skinable->anchoredRect(QWidget::geometry(), parentRect, current, justifyDivisor);
        if (fixedSize)
            QWidget::setFixedSize(rect.size());
        QWidget::setGeometry(rect);
        parentRect = current;
    }

protected:
    // The parent's geometry at the last anchoring (null: none yet).
    QRect parentRect;
    // A justified widget grows by the parent's change of width divided by it.
    int justifyDivisor = 2;
    // Whether the anchored size is also fixed.
    bool fixedSize = false;
};

#endif // KCSKINLAYOUTITEM_H
