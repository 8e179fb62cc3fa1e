#ifndef KCHOTKEYDELEGATE_H
#define KCHOTKEYDELEGATE_H

#include <QStyledItemDelegate>

// Draws the hot-key list (group rows as a bar across the view, hot-key rows
// as framed cells) and edits the key cells with KcHotkeyEditWidget, which
// commits and closes itself when it has captured a key; the editor of the
// global column refuses keys without a modifier, which globalKeyRefused()
// announces for the page to explain. GUI thread only.
class KcHotkeyDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KcHotkeyDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    // A key the editor of a global key refused; the edit goes on.
    void globalKeyRefused(const QKeySequence &key);

protected:
    // Return and Enter go to the key editor as keys to capture; the view
    // keeps Tab, Backtab and Escape.
    bool eventFilter(QObject *object, QEvent *event) override;

private Q_SLOTS:
    void onFinishEdit();
};

#endif // KCHOTKEYDELEGATE_H
