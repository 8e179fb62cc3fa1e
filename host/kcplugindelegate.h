#ifndef KCPLUGINDELEGATE_H
#define KCPLUGINDELEGATE_H

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws a plug-in row of KcPluginModel: icon, name and version, the
// description dimmed below, a check mark for loaded plug-ins; rows of
// plug-ins that are not loaded are faded. Text that does not fit is cut at
// its right end and shown whole in the row's tooltip.
class KcPluginDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KcPluginDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QPixmap checkMark;
};

#endif // KCPLUGINDELEGATE_H
