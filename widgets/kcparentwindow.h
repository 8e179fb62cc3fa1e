#ifndef KCPARENTWINDOW_H
#define KCPARENTWINDOW_H

#include <QWidget>

// The hidden 1 x 1 window that parents every skinned window and carries the
// program's title. While shown normally the user cannot see it, so the
// window manager is told not to offer it (task list, pager, Alt+Tab) and it
// takes no focus; minimised, it is the player's entry in the task list,
// which brings the windows back and emits restored(): the window to take
// the keyboard is another one. Closing it (from the desktop's task list)
// emits windowClosed(), after which the program exits. GUI thread only.
class KcParentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit KcParentWindow(QWidget *parent = nullptr);

Q_SIGNALS:
    void windowClosed();
    // No longer minimised.
    void restored();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void offerWhenMinimised();
};

#endif // KCPARENTWINDOW_H
