#ifndef KCGROUPBOX_H
#define KCGROUPBOX_H

#include <QGroupBox>

// A group box that folds its contents away when its check box is cleared
// and unfolds them when it is set again. GUI thread only.
class KcGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit KcGroupBox(const QString &title = QString(), QWidget *parent = nullptr);

Q_SIGNALS:
    void collapsed();
    void expanded();

private:
    void fold(bool open);
};

#endif // KCGROUPBOX_H
