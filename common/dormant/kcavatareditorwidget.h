#ifndef KCAVATAREDITORWIDGET_H
#define KCAVATAREDITORWIDGET_H

#include <QPixmap>
#include <QWidget>

class KcAnchorWidget;
class KcImageCropFrame;
class QLabel;
class QSpinBox;
class QToolButton;

// Picks a picture and cuts a square out of it: a crop frame, an anchor
// picker and spin boxes for the crop's place and size, which stays square
// and inside the picture. The file is asked for through the player's modal
// boxes. GUI thread only.
class KcAvatarEditorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcAvatarEditorWidget(QWidget *parent = nullptr);

Q_SIGNALS:
    void aboutToPixmapChange(const QPixmap &pixmap);
    void pixmapChanged(const QPixmap &pixmap);

private Q_SLOTS:
    void on_fileOpenToolButton_clicked();
    void on_clearToolButton_clicked();
    void on_imageCropFrame_cropChanged(const QPixmap &croppedPixmap, const QRect &croppedRect);
    void on_xSpinBox_valueChanged(int value);
    void on_ySpinBox_valueChanged(int value);
    void on_widthSpinBox_valueChanged(int value);
    void on_heightSpinBox_valueChanged(int value);
    void on_anchorEditWidget_anchorEdited(int oldAnchor, int newAnchor);

private:
    void sendCropRect();

    QToolButton *fileOpenToolButton;
    QToolButton *clearToolButton;
    KcImageCropFrame *imageCropFrame;
    KcAnchorWidget *anchorEditWidget;
    QSpinBox *xSpinBox;
    QSpinBox *ySpinBox;
    QSpinBox *widthSpinBox;
    QSpinBox *heightSpinBox;
    QLabel *previewLabel;
    bool updating = false;
};

#endif // KCAVATAREDITORWIDGET_H
