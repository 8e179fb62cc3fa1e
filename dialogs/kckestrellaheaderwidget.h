#ifndef KCKESTRELLAHEADERWIDGET_H
#define KCKESTRELLAHEADERWIDGET_H

#include <QPixmap>
#include <QWidget>

// The header of the settings dialog: a centred image with the selected
// page's caption below it.
class KcKestrellaHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcKestrellaHeaderWidget(QWidget *parent = nullptr);

    void setImage(const QPixmap &image);
    // Replaces the caption and repaints.
    void setTitle(const QString &title);
    QString title() const { return caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap image;
    QString caption;
};

#endif // KCKESTRELLAHEADERWIDGET_H
