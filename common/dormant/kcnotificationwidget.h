#ifndef KCNOTIFICATIONWIDGET_H
#define KCNOTIFICATIONWIDGET_H

#include <QTimeLine>
#include <QTimer>
#include <QWidget>

// A notification that rises and fades in at the bottom right corner of the
// primary screen's work area, stands for its display time and fades out,
// then closes. Showing it starts the appearing. While the pointer is over it
// or it is held, its display time does not start. GUI thread only.
class KcNotificationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcNotificationWidget(QWidget *parent = nullptr);

    // Distance in pixels above the lowest place; set by the queue.
    int stackOffset() const { return m_stackOffset; }
    void setStackOffset(int offset) { m_stackOffset = offset; }
    int displayTime() const { return m_displayTime; }
    void setDisplayTime(int milliseconds) { m_displayTime = milliseconds; }
    // While held, a notification that has appeared stays.
    void setHeld(bool held) { m_held = held; }
    bool isDisplayTimerActive() const { return displayTimer.isActive(); }

    // Appearing: sets showing and runs the animation from its start.
    void startShowing();

public Q_SLOTS:
    void smoothHide();

private Q_SLOTS:
    void valueChanged(qreal value);

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QTimeLine timeLine;
    bool showing = false;
    bool hiding = false;
    QTimer displayTimer;
    int m_displayTime = 5000;
    bool m_held = false;
    bool mouseOver = false;
    int m_stackOffset = 0;
};

#endif // KCNOTIFICATIONWIDGET_H
