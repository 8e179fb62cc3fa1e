#ifndef KCLANGUAGEDELEGATE_H
#define KCLANGUAGEDELEGATE_H

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws a row of KcLanguageModel: the flag on the left, the name and below
// it the faded description, and a check mark at the bottom right of the
// selected language. Rows are 38 pixels high. GUI thread only.
class KcLanguageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KcLanguageDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap checkMark;
};

#endif // KCLANGUAGEDELEGATE_H
