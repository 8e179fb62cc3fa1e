#ifndef KCSKINDELEGATE_H
#define KCSKINDELEGATE_H

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws a row of the skin list (KcSkinModel): the screenshot as a square
// thumbnail, "name (version v)" and the author beside it, and a check mark
// on the skin in use; the other rows are faded. GUI thread only.
class KcSkinDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KcSkinDelegate(QObject *parent = nullptr);

    // The standard size with a height of two text lines plus 6.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QPixmap checkMark;
};

#endif // KCSKINDELEGATE_H
