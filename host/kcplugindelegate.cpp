/*
 * Lays out a plug-in row by hand over the standard item background, taking its texts, icon and
 * loaded state from the model's roles. paint() and helpEvent() share firstLine() and
 * firstLineWidth(), so that the tooltip appears for just the rows whose text was cut. A change to
 * the text widths in one must be made in the other as well.
 */
#include "host/kcplugindelegate.h"

#include "host/kcpluginmodel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

namespace
{
// The text of the upper line, built in one place for drawing and for measuring.
QString firstLine(const QModelIndex &index)
{
    return index.data(KcPluginModel::DisplayNameRole).toString() + " (" + KcPluginDelegate::tr("version") +
           " " + index.data(KcPluginModel::VersionRole).toString() + ")";
}

// The room for the first line of a row of the given size: from the text's
// start, past the icon, to 10 px before the row's right end.
int firstLineWidth(const QRect &row)
{
    // QRect's right and bottom are inclusive, so h is the height less one. A row of 400 by 40
    // gives h = 39 and a width of 399 + 1 - 40 - 10 = 350.
    const int h = row.bottom() - row.top();
    return row.right() - row.left() + 1 - (h + 1) - 10;
}
} // namespace

// Stands outside the namespace above because Q_INIT_RESOURCE cannot be used inside one.
static void initDelegateResources()
{
    // ":/check.png" lives with the language list's pictures.
    Q_INIT_RESOURCE(kclanguages);
}

KcPluginDelegate::KcPluginDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    // The resource has to be registered before the pixmap is read from it, or the pixmap would be
    // null.
    initDelegateResources();
    checkMark = QPixmap(":/check.png");
}

QSize KcPluginDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for two text lines: a font height of 16 gives 2 * 16 + 6 = 38.
    size.setHeight(2 * option.fontMetrics.height() + 6);
    return size;
}

void KcPluginDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The base class goes first, so that the drawing below lies on top of its background.
    QStyledItemDelegate::paint(painter, option, index);
    const QRect rect = option.rect;
    const int h = rect.bottom() - rect.top();
    const int w = rect.right() - rect.left();

    painter->save();
    painter->translate(rect.left(), rect.top());

    // The mark is drawn at full opacity; without it, the icon and first line of the row are faded.
    if (index.data(KcPluginModel::LoadedRole).toBool())
        painter->drawPixmap(w - checkMark.width() - 5, h - checkMark.height() - 2, checkMark);
    else
        painter->setOpacity(0.7);

    const QPixmap icon = index.data(KcPluginModel::IconRole).value<QPixmap>();
    // With h at 3 or less the scaled size would not be positive.
    if (!icon.isNull() && h > 3) {
        const QPixmap scaled = icon.scaled(h - 3, h - 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Both corners are inclusive, so this is a square of h - 3, the size of the scaled icon.
        painter->drawPixmap(QRect(QPoint(5, 2), QPoint(h + 1, h - 2)), scaled);
    }

    painter->setFont(option.font);
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(option.palette.color(group, QPalette::ButtonText));
    const QFontMetrics metrics(option.font);
    // pixelSize() is -1 for a font set in points; the line height then stands in.
    const int fontSize = option.font.pixelSize() == -1 ? metrics.height() : option.font.pixelSize();
    const int x = h + 6;
    const int available = firstLineWidth(rect);

    // In a row 38 high with a font height of 16, h is 37 and half the room is 17: the baselines
    // are (16 + 17) / 2 = 16 and 16 + 17 = 33.
    const int firstBaseline = (fontSize + (h - 3) / 2) / 2;
    painter->drawText(x, firstBaseline, metrics.elidedText(firstLine(index), Qt::ElideRight, available));

    // Replaces the opacity set above rather than multiplying it, so descriptions are equally dim
    // in loaded and unloaded rows.
    painter->setOpacity(0.5);
    const QString secondLine = index.data(KcPluginModel::DisplayDescriptionRole).toString();
    painter->drawText(x, firstBaseline + (h - 3) / 2,
                      metrics.elidedText(secondLine, Qt::ElideRight, available - checkMark.width() - 5));
    painter->restore();
}

bool KcPluginDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A row whose lines are cut shows them whole in its tooltip.
    const QFontMetrics metrics(option.font);
    const QString first = firstLine(index);
    const QString description = index.data(KcPluginModel::DisplayDescriptionRole).toString();
    const int width = firstLineWidth(option.rect);
    if (metrics.horizontalAdvance(first) <= width &&
        metrics.horizontalAdvance(description) <= width - checkMark.width() - 5)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The conversion escapes the texts, so a "<" in a description is shown and not read as markup.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(first + QLatin1Char('\n') + description),
                       view, view->visualRect(index));
    return true;
}
