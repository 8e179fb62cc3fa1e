#ifndef KCBUSYWIDGET_H
#define KCBUSYWIDGET_H

#include <QTimer>
#include <QWidget>

// A spinning busy indicator: while shown it steps one frame at a time.
// GUI thread only.
class KcBusyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcBusyWidget(QWidget *parent = nullptr);

    int frame() const { return frameCounter; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void updateProgress();

private:
    QTimer timer;
    int frameCounter = 0;
};

#endif // KCBUSYWIDGET_H
