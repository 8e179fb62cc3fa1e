#ifndef KCWIDGET_H
#define KCWIDGET_H

#include <QWidget>

// A widget that asks for its texts again when the language changes.
// GUI thread only.
class KcWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcWidget(QWidget *parent = nullptr);

Q_SIGNALS:
    void retranslateUi();

protected:
    void changeEvent(QEvent *event) override;
};

#endif // KCWIDGET_H
