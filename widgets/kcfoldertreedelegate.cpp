/*
 * Lets the style paint the whole row, then paints the row's background over its check box and
 * draws another box there in the text colour.
 */
#include "widgets/kcfoldertreedelegate.h"

#include "common/kcdialoglook.h"

#include <QApplication>
#include <QPainter>

void KcFolderTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem item = option;
    // Fills in the features and check state of this index, which the test below and the drawing
    // depend on.
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    const QWidget *widget = item.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);

    // Restored at the end, or the clip would cut off the rows painted next.
    painter->save();
    // The row's background again where the style drew its box.
    painter->setClipRect(area);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    // Picked as for the row's text, so the box keeps its contrast on a highlighted row.
    const QColor ink = item.palette.color(
        group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    kcdialoglook::drawCheckBox(painter, area, item.checkState, ink);
    painter->restore();
}
