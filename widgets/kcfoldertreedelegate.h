#ifndef KCFOLDERTREEDELEGATE_H
#define KCFOLDERTREEDELEGATE_H

#include <QStyledItemDelegate>

// The rows of the folder selector's tree with a check box that reads alike
// on every row, highlighted or not: an empty frame when unticked, a frame
// with a tick when ticked, both in the row's text colour over the row's own
// background (a style's box, filled with the base colour, shows as a solid
// square on a highlighted row). GUI thread only.
class KcFolderTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

#endif // KCFOLDERTREEDELEGATE_H
