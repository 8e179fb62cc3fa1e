#ifndef KCHOTKEYEDITWIDGET_H
#define KCHOTKEYEDITWIDGET_H

#include <QLineEdit>
#include <QRect>

// The key editor of the hot-key list: a read-only line that captures one
// key combination (modifiers show while held, the first other key ends the
// edit with finished()) and has a small clear cross at its right end that
// empties the key and ends the edit. GUI thread only.
class KcHotkeyEditWidget : public QLineEdit
{
    Q_OBJECT

public:
    explicit KcHotkeyEditWidget(QWidget *parent = nullptr);

    // The clear cross, in widget coordinates.
    QRect clearButtonRect() const;

Q_SIGNALS:
    void finished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#endif // KCHOTKEYEDITWIDGET_H
