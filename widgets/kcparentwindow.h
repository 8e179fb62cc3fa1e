#ifndef KCPARENTWINDOW_H
#define KCPARENTWINDOW_H

#include <QWidget>

// The hidden 1 x 1 window that parents every skinned window and carries the
// program's title. Closing it (from the desktop's task list) emits
// windowClosed(), after which the program exits.
class KcParentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit KcParentWindow(QWidget *parent = nullptr);

Q_SIGNALS:
    void windowClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
};

#endif // KCPARENTWINDOW_H
