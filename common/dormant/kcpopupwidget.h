#ifndef KCPOPUPWIDGET_H
#define KCPOPUPWIDGET_H

#include <QPoint>
#include <QTimeLine>
#include <QWidget>

// A pop-up that fades in 10 px off the desktop's panel, at the panel's end
// (or shifted back towards an anchor on the panel), stays until smoothHide
// and fades out, then closes. Both ends of an animation emit
// popupAnimationEnd. GUI thread only.
class KcPopupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcPopupWidget(QWidget *parent = nullptr);

    // A screen point on the panel that the pop-up lines up with; (0, 0) is
    // none.
    void setAnchor(const QPoint &anchor) { m_anchor = anchor; }
    QPoint anchor() const { return m_anchor; }

    // Appearing: sets showing, emits popupAnimationBegin and runs the
    // animation from its start.
    void startShowing();

Q_SIGNALS:
    void popupAnimationBegin();
    void popupAnimationEnd();

public Q_SLOTS:
    void smoothHide();

private Q_SLOTS:
    void onValueChanged(qreal value);

protected:
    bool isShowing() const { return showing; }

private:
    QTimeLine timeLine;
    QPoint m_anchor;
    bool showing = false;
    bool hiding = false;
};

#endif // KCPOPUPWIDGET_H
