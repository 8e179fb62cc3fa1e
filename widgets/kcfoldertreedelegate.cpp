#include "widgets/kcfoldertreedelegate.h"

#include <algorithm>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>

void KcFolderTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    const QWidget *widget = item.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);

    painter->save();
    // The row's background again where the style drew its box.
    painter->setClipRect(area);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const QColor ink = item.palette.color(
        group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    const int side = std::min(area.width(), area.height()) - 2;
    const QRectF frame(area.x() + (area.width() - side) / 2 + 0.5,
                       area.y() + (area.height() - side) / 2 + 0.5, side - 1, side - 1);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ink, 1));
    painter->drawRect(frame);
    if (item.checkState != Qt::Unchecked) {
        QPainterPath tick;
        tick.moveTo(frame.left() + frame.width() * 0.22, frame.top() + frame.height() * 0.52);
        tick.lineTo(frame.left() + frame.width() * 0.42, frame.top() + frame.height() * 0.74);
        tick.lineTo(frame.left() + frame.width() * 0.80, frame.top() + frame.height() * 0.28);
        painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(tick);
    }
    painter->restore();
}
