#ifndef KCANCHORWIDGET_H
#define KCANCHORWIDGET_H

#include <QWidget>

class KcButtonGroup;

// Nine buttons for the anchors 1 (top left) to 9 (bottom right); a click on
// another anchor than the current one reports both. GUI thread only.
class KcAnchorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcAnchorWidget(QWidget *parent = nullptr);

    KcButtonGroup *anchorButtons() const { return buttons; }
    int currentAnchor() const { return current; }

Q_SIGNALS:
    void anchorEdited(int oldAnchor, int newAnchor);

private Q_SLOTS:
    void anchorClicked(int type);

private:
    KcButtonGroup *buttons;
    int current = 1;
};

#endif // KCANCHORWIDGET_H
