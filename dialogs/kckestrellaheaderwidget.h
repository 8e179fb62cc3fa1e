#ifndef KCKESTRELLAHEADERWIDGET_H
#define KCKESTRELLAHEADERWIDGET_H

#include "skins/kcskinelement.h"
#include "widgets/wbutton.h"

#include <QPixmap>
#include <QWidget>

// The banner across the top of the dialogs that have no title bar: the
// product banner centred, the dialog's title in dark grey at its bottom,
// and a close button in the top-right corner that closes the window the
// strip sits in. Exactly as high as the banner (68 px). Presses outside the
// button are left to the dialog, which moves itself with them. GUI thread
// only.
class KcKestrellaHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcKestrellaHeaderWidget(QWidget *parent = nullptr);

    // Replaces the title and repaints.
    void setTitle(const QString &title);
    QString title() const { return caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption;
    QPixmap banner;
    KcSkinElement closeElement;
    WButton closeButton;
};

#endif // KCKESTRELLAHEADERWIDGET_H
