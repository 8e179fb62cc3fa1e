#ifndef KCFANCYTABBAR_H
#define KCFANCYTABBAR_H

#include <QTabBar>

// A tab bar that highlights the tab under the pointer. GUI thread only.
class KcFancyTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit KcFancyTabBar(QWidget *parent = nullptr);

public Q_SLOTS:
    void updateHover();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect hoverRect;
};

#endif // KCFANCYTABBAR_H
