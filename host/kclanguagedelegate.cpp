/*
 * Paints a language row in layers: the base class draws the item first, then flag, name,
 * description and check mark go on top. The texts and pictures come from the model's roles, while
 * the check mark is loaded once in the constructor. All positions are relative to the row's top
 * left corner and follow from its height.
 */
#include "host/kclanguagedelegate.h"

#include <QPainter>

#include "host/kclanguagemanager.h"
#include "host/kclanguagemodel.h"

KcLanguageDelegate::KcLanguageDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    // The manager registers the resources that hold the check mark.
    KcLanguageManager::instance();
    checkMark = QPixmap(QStringLiteral(":/check.png"));
}

QSize KcLanguageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(38);
    return size;
}

void KcLanguageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QRect rect = option.rect;
    // QRect's bottom() is top + height - 1, so this is one less than the real height: 37 for a row
    // of 38. The width is one short likewise, hence the "+ 1" further down.
    const int height = rect.bottom() - rect.top();
    const int width = rect.right() - rect.left();

    painter->save();
    painter->translate(rect.left(), rect.top());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(option.palette.currentColorGroup(), QPalette::ButtonText));
    // pixelSize() is -1 for a font whose size was set in points.
    int fontSize = option.font.pixelSize();
    if (fontSize == -1)
        fontSize = option.fontMetrics.height();

    const QPixmap flag = index.data(KcLanguageModel::FlagRole).value<QPixmap>();
    if (!flag.isNull()) {
        const QPixmap scaled =
            flag.scaled(height - 5, height - 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // With height 37 the flag is scaled to 32 x 32, and the rectangle from (5, 3) to (36, 34),
        // corners included, is just as large.
        painter->drawPixmap(QRect(QPoint(5, 3), QPoint(height - 1, height - 3)), scaled);
    }

    const int textLeft = height + 4;
    const int textWidth = width + 1 - (height - 1) - 10;
    // With height 37 and font size 12 the name's baseline is (16 + 12) / 2 = 14, and the
    // description's is 16 lower, at 30.
    const int baseline = ((height - 5) / 2 + fontSize) >> 1;
    painter->drawText(textLeft, baseline,
                      option.fontMetrics.elidedText(index.data(KcLanguageModel::NameRole).toString(),
                                                    Qt::ElideMiddle, textWidth));
    painter->setOpacity(0.5);
    painter->drawText(textLeft, baseline + (height - 5) / 2,
                      option.fontMetrics.elidedText(index.data(KcLanguageModel::DescriptionRole).toString(),
                                                    Qt::ElideRight, textWidth));

    if (!checkMark.isNull() && index.data(KcLanguageModel::SelectedRole).toBool()) {
        // The description left the opacity at one half.
        painter->setOpacity(1);
        painter->drawPixmap(width + 1 - checkMark.width(), height + 1 - checkMark.height(), checkMark);
    }
    painter->restore();
}
