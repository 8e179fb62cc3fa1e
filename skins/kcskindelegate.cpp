/*
 * Paints the rows of the skin list: the base class draws the standard item, then the pictures and
 * texts go over it in coordinates relative to the row's corner. What is shown comes from the
 * index's skin roles, and the thumbnail and text lines are placed from the row's height.
 */
#include "skins/kcskindelegate.h"

#include "skins/keskinmodelrole.h"

#include <QPainter>

KcSkinDelegate::KcSkinDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    // The check mark is the language list's, a resource of the host library.
    Q_INIT_RESOURCE(kclanguages);
    checkMark = QPixmap(QStringLiteral(":/check.png"));
}

QSize KcSkinDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(option.fontMetrics.height() * 2 + 6);
    return size;
}

void KcSkinDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QRect row = option.rect;
    const int w = row.right() - row.left();
    const int h = row.bottom() - row.top();
    // QRect::right() and bottom() lie one short of left plus width and top plus height, so a row
    // 40 pixels high gives h = 39 and needs the 1 back.
    const int rowHeight = h + 1;
    const int rowWidth = w + 1;

    painter->save();
    painter->translate(row.left(), row.top());
    if (index.data(SkinModelRoleCurrent).toBool())
        painter->drawPixmap(w - checkMark.width() - 5, h - checkMark.height() - 2, checkMark);
    else
        painter->setOpacity(0.7);

    const int side = rowHeight - 4;
    const QPixmap screenshot = index.data(SkinModelRoleScreenshot).value<QPixmap>();
    if (!screenshot.isNull())
        painter->drawPixmap(5, 2,
                            screenshot.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    painter->setFont(option.font);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->setPen(option.palette.color(group, QPalette::ButtonText));
    // pixelSize() is -1 for a font set in points; the height of its metrics stands in.
    const int fontSize = option.font.pixelSize() > 0 ? option.font.pixelSize() : option.fontMetrics.height();
    // Both values are text baselines: a 40-pixel row has side 36, so a 12-pixel font gives (12 +
    // 18) / 2 = 15 and 15 + 18 = 33.
    const int first = (fontSize + side / 2) / 2;
    const int second = first + side / 2;
    const int textWidth = rowWidth - rowHeight - 10;
    const QString title = index.data(SkinModelRoleName).toString() + QStringLiteral(" (") + tr("version") +
                          QLatin1Char(' ') + index.data(SkinModelRoleVersion).toString() + QLatin1Char(')');
    painter->drawText(rowHeight + 5, first, option.fontMetrics.elidedText(title, Qt::ElideMiddle, textWidth));
    painter->setOpacity(0.5);
    painter->drawText(
        rowHeight + 5, second,
        option.fontMetrics.elidedText(index.data(SkinModelRoleAuthor).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}
