/*
 * Paints the rows of the hot-key list and runs the editing of its key cells. For a key cell the
 * view gets a KcHotkeyEditWidget, filled from the model's KeyRole and read back into the same
 * role; other cells fall back to the standard delegate. The editor's finished() leads to
 * onFinishEdit(), which has the view commit and then close it.
 */
#include "gui/kchotkeydelegate.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

#include "gui/kchotkey.h"
#include "gui/kchotkeyeditwidget.h"
#include "gui/kchotkeymodel.h"

namespace
{
bool isKeyCell(const QModelIndex &index)
{
    // Column 0 holds the name and group rows have no keys, so both keep the standard editor.
    return index.column() > 0 && !index.data(KcHotkeyModel::GroupRole).toBool();
}
} // namespace

KcHotkeyDelegate::KcHotkeyDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void KcHotkeyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(KcHotkeyModel::GroupRole).toBool()) {
        // The bar for the whole row is drawn with column 0. The other columns of a group row draw
        // nothing, which keeps them from painting over it.
        if (index.column() == 0) {
            painter->setRenderHint(QPainter::TextAntialiasing);
            painter->translate(0, option.rect.top());
            // The bar is wider than the cell of column 0, so clipping has to be off. Only the top
            // of the row is translated, so the bar starts at the left edge of the paint device
            // whatever the cell's own position.
            painter->setClipping(false);
            const int width = painter->device()->width();
            // One less than the device width, because an outline reaches one pixel past its
            // rectangle's width: for 400 pixels the bar is 399 wide and its right edge stays
            // visible.
            const QRect bar(0, 0, width - 1, option.rect.height());
            // The palette's button colours: readable on a light and a dark
            // palette alike.
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->setBrush(option.palette.color(QPalette::Button));
            painter->drawRoundedRect(bar, 2, 2);
            QFont font = option.font;
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(option.palette.color(QPalette::ButtonText));
            painter->drawText(bar, Qt::AlignCenter,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, width - 10));
        }
        painter->restore();
        return;
    }
    painter->setPen(QPen(Qt::gray, 0.2));
    painter->drawRect(option.rect);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    if (index.column() == 0) {
        // Five pixels are kept free on each side, and the text is elided to what is left: a cell
        // 120 wide gives the name 110.
        const QRect cell = option.rect.adjusted(5, 0, -5, 0);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, cell.width()));
    } else {
        painter->drawText(option.rect, Qt::AlignCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.width()));
    }
    painter->restore();
}

QSize KcHotkeyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // pixelSize() is -1 for a font whose size was set in points, and then the height of the font
    // metrics is used. A 12 pixel font gives rows 16 high.
    const int pixels = option.font.pixelSize();
    size.setHeight((pixels > 0 ? pixels : option.fontMetrics.height()) + 4);
    return size;
}

QWidget *KcHotkeyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (!isKeyCell(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new KcHotkeyEditWidget(parent);
    // The model's key columns are the key types.
    editor->setGlobal(index.column() == KcHotkey::GlobalChanged);
    connect(editor, &KcHotkeyEditWidget::finished, this, &KcHotkeyDelegate::onFinishEdit);
    connect(editor, &KcHotkeyEditWidget::refused, this, &KcHotkeyDelegate::globalKeyRefused);
    return editor;
}

void KcHotkeyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *keyEditor = qobject_cast<KcHotkeyEditWidget *>(editor);
    if (!keyEditor || !isKeyCell(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    keyEditor->setKeySequence(index.data(KcHotkeyModel::KeyRole).value<QKeySequence>());
}

void KcHotkeyDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    // The standard delegate also commits when an editor loses the focus. If no key was captured by
    // then, the editor still returns the key it was given, so that one is written back.
    auto *keyEditor = qobject_cast<KcHotkeyEditWidget *>(editor);
    if (!keyEditor || !isKeyCell(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The editor's key, not its text: modifiers held alone are no key.
    model->setData(index, QVariant::fromValue(keyEditor->keySequence()), KcHotkeyModel::KeyRole);
}

bool KcHotkeyDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The standard filter would commit and close the editor on these keys by itself. Returning
    // false hands them to the widget alone, so an editor of a global key can refuse a plain Return
    // and stay open.
    if (event->type() == QEvent::KeyPress && qobject_cast<KcHotkeyEditWidget *>(object)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void KcHotkeyDelegate::onFinishEdit()
{
    // sender() is the editor that emitted finished(), so this slot works only when reached through
    // that signal.
    auto *editor = qobject_cast<QWidget *>(sender());
    // The commit has to come first: the view answers it with setModelData(), which reads the key
    // from the editor that closeEditor() then gives up.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor);
}
