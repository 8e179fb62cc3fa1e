#ifndef KCASSOCIATIONDELEGATE_H
#define KCASSOCIATIONDELEGATE_H

#include <QStyledItemDelegate>

// Draws the association rows: a grey header bar with a tri-state box and
// the group's name in bold, and two-line format rows with the picture, the
// pattern and name, and the description at half opacity; text that does
// not fit the row is cut at its right end and shown whole in the row's
// tooltip. GUI thread only.
class KcAssociationDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KcAssociationDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

#endif // KCASSOCIATIONDELEGATE_H
