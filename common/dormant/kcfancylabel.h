#ifndef KCFANCYLABEL_H
#define KCFANCYLABEL_H

#include <QLabel>

// A label that acts as a link: a click on it emits linkActivated(). GUI
// thread only.
class KcFancyLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KcFancyLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void linkActivated();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif // KCFANCYLABEL_H
