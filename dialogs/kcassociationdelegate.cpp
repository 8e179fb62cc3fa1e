/*
 * Lays out and paints rows in row-local coordinates, as a chain: the check box gives the left edge
 * of the picture square, and the square gives the start and width of the text. sizeHint sets the
 * row heights this geometry is built on. helpEvent measures with the same width helper as paint,
 * so the tooltip and the cut text agree. The row's content comes through the model's roles, where
 * group 0 marks a header.
 */
#include "dialogs/kcassociationdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolTip>

#include "common/kcdialoglook.h"
#include "dialogs/kcassociationmodel.h"

namespace
{
// The check box's place in a row of the given size: at x = 3, centred.
QRect checkBoxRect(Qt::CheckState state, const QSize &row)
{
    // The style supplies the indicator's size, and moveTo replaces its position. A 16 px box in a
    // 38 px row gets its top at (38 - 16) / 2 = 11. A partially checked state is measured as "on".
    QStyleOptionButton button;
    button.state = state != Qt::Unchecked ? QStyle::State_On : QStyle::State_Off;
    QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button);
    box.moveTo(3, (row.height() - box.height()) / 2);
    return box;
}

// The picture square of a format row, beside its check box.
QRect pictureSquare(const QModelIndex &index, const QSize &row)
{
    // QRect corners are inclusive, so both sides come to the row height minus 6. With the box's
    // right edge at 18 and a 38 px row, the square spans x 23 to 54 and y 3 to 34, which is 32 by
    // 32.
    const int right = checkBoxRect(Qt::CheckState(index.data(Qt::CheckStateRole).toInt()), row).right();
    return QRect(QPoint(right + 5, 3), QPoint(right + row.height() - 2, row.height() - 4));
}

// The room for a format row's text: from 5 px after the picture to 5 px
// before the row's right end.
int textWidth(const QModelIndex &index, const QSize &row)
{
    // The 10 is both 5 px margins. In a 300 px row with the square ending at 54 this gives 236:
    // text from x = 59 ends at 295.
    return row.width() - pictureSquare(index, row).right() - 10;
}

QString firstLine(const QModelIndex &index)
{
    return index.data(KcAssociationModel::PatternRole).toString().toUpper() + QStringLiteral(" - ") +
           index.data(KcAssociationModel::NameRole).toString();
}
} // namespace

KcAssociationDelegate::KcAssociationDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize KcAssociationDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The picture square and both baselines follow from this height; the width stays the base
    // class's.
    size.setHeight(index.data(KcAssociationModel::GroupRole).toInt() != 0 ? 38 : 22);
    return size;
}

void KcAssociationDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const bool header = index.data(KcAssociationModel::GroupRole).toInt() == 0;
    // The base class paints selection and background. It also draws a check box, because the model
    // returns a check state, and that box is painted over below. The model's display text is
    // empty, so no text gets in the way.
    if (!header)
        QStyledItemDelegate::paint(painter, option, index);

    painter->save();
    // From here on the row starts at (0, 0), as the geometry helpers expect. The header branch and
    // the format branch each restore the painter before they return.
    painter->translate(option.rect.topLeft());
    const QRect row(QPoint(0, 0), option.rect.size());
    const auto checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    const QRect box = checkBoxRect(checkState, row.size());
    const int right = box.right();

    if (!header) {
        // The row's ground again where the style drew its box, and a box
        // that reads on it.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.rect = row;
        const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        painter->save();
        // The clip limits the repainted ground to the strip around the box. The inner save and
        // restore drop it again; otherwise picture and text would be cut off too.
        painter->setClipRect(QRect(0, 0, right + 3, row.height()));
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
        painter->restore();
        kcdialoglook::drawCheckBox(painter, box, checkState,
                                   option.palette.color(option.state & QStyle::State_Selected
                                                            ? QPalette::HighlightedText
                                                            : QPalette::Text));
    }

    if (header) {
        // The palette's button colours: readable on a light and a dark
        // palette alike.
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->setBrush(option.palette.color(QPalette::Button));
        // A one pixel pen draws the right and bottom edges just outside the rectangle's size, so
        // it is shrunk by 1 to keep the border inside the row.
        painter->drawRect(row.adjusted(0, 0, -1, -1));
        kcdialoglook::drawCheckBox(painter, box, checkState, option.palette.color(QPalette::ButtonText));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(option.palette.color(QPalette::ButtonText));
        const QString name =
            QFontMetrics(bold).elidedText(index.data(KcAssociationModel::NameRole).toString(), Qt::ElideRight,
                                          option.rect.width() - right - 10);
        // The rectangle is shifted, not narrowed, and reaches past the row's end; the elided width
        // above is what keeps the name 5 px clear of it.
        painter->drawText(row.translated(right + 5, 0), Qt::AlignVCenter, name);
        painter->restore();
        return;
    }

    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    // pixelSize() is -1 for a font sized in points, and the metrics' height stands in then.
    const int pixels = option.font.pixelSize();
    const int lineHeight = pixels != -1 ? pixels : option.fontMetrics.height();
    const QRect square = pictureSquare(index, row.size());
    const QPixmap picture = index.data(KcAssociationModel::IconRole).value<QPixmap>();
    if (!picture.isNull())
        painter->drawPixmap(square,
                            picture.scaled(square.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    const int width = textWidth(index, row.size());
    const int h = square.height();
    const int x = square.right() + 5;
    // Each line gets half of the square's height. With h = 32 and a 12 px line the baselines are
    // (16 + 12) / 2 = 14 and 14 + 16 = 30.
    const int firstBaseline = ((h / 2) + lineHeight) / 2;
    painter->drawText(QPoint(x, firstBaseline),
                      option.fontMetrics.elidedText(firstLine(index), Qt::ElideRight, width));
    painter->setOpacity(0.5);
    painter->drawText(QPoint(x, firstBaseline + h / 2),
                      option.fontMetrics.elidedText(
                          index.data(KcAssociationModel::DescriptionRole).toString(), Qt::ElideRight, width));
    painter->restore();
}

bool KcAssociationDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || index.data(KcAssociationModel::GroupRole).toInt() == 0)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A row whose lines are cut shows them whole in its tooltip.
    const QString first = firstLine(index);
    const QString description = index.data(KcAssociationModel::DescriptionRole).toString();
    const int width = textWidth(index, option.rect.size());
    if (option.fontMetrics.horizontalAdvance(first) <= width &&
        option.fontMetrics.horizontalAdvance(description) <= width)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The conversion escapes markup characters and keeps the line break, so the text shows
    // literally. Returning true tells the view that the event is handled.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(first + QLatin1Char('\n') + description),
                       view, view->visualRect(index));
    return true;
}
