/*
 * Loads a picture and lets the user choose a square crop by anchor or spin boxes. The crop frame
 * holds the picture: the controls send it a rectangle or an anchor, and its cropChanged signal
 * brings the result back to the preview and the boxes. The updating flag marks that way back, so
 * values written into the boxes are not sent out again as edits.
 */
#include "common/dormant/kcavatareditorwidget.h"

#include "common/dormant/kcanchorwidget.h"
#include "common/dormant/kcimagecropframe.h"
#include "common/kcbuttongroup.h"
#include "common/kimodalboxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The object name is what ties a widget to its on_name_signal slots, so it must match the slot
// names exactly.
template <typename T> T *named(QWidget *parent, const char *name)
{
    T *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

KcAvatarEditorWidget::KcAvatarEditorWidget(QWidget *parent) : QWidget(parent)
{
    fileOpenToolButton = named<QToolButton>(this, "fileOpenToolButton");
    fileOpenToolButton->setText(tr("Open..."));
    clearToolButton = named<QToolButton>(this, "clearToolButton");
    clearToolButton->setText(tr("Clear"));
    imageCropFrame = named<KcImageCropFrame>(this, "imageCropFrame");
    anchorEditWidget = named<KcAnchorWidget>(this, "anchorEditWidget");
    xSpinBox = named<QSpinBox>(this, "xSpinBox");
    ySpinBox = named<QSpinBox>(this, "ySpinBox");
    widthSpinBox = named<QSpinBox>(this, "widthSpinBox");
    heightSpinBox = named<QSpinBox>(this, "heightSpinBox");
    previewLabel = named<QLabel>(this, "previewLabel");
    previewLabel->setFixedSize(80, 80);
    previewLabel->setAlignment(Qt::AlignCenter);

    auto *side = new QVBoxLayout;
    auto *tools = new QHBoxLayout;
    tools->addWidget(fileOpenToolButton);
    tools->addWidget(clearToolButton);
    side->addLayout(tools);
    side->addWidget(anchorEditWidget);
    auto *boxes = new QFormLayout;
    boxes->addRow(tr("X"), xSpinBox);
    boxes->addRow(tr("Y"), ySpinBox);
    boxes->addRow(tr("Width"), widthSpinBox);
    boxes->addRow(tr("Height"), heightSpinBox);
    side->addLayout(boxes);
    side->addWidget(previewLabel);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(imageCropFrame, 1);
    layout->addLayout(side);
    // Comes last because it finds only children that already exist and have their names.
    QMetaObject::connectSlotsByName(this);
}

void KcAvatarEditorWidget::on_fileOpenToolButton_clicked()
{
    const QString fileName = KiModalBoxes::current()->openFileName(this, tr("Select Image"),
                                                                   tr("Image Files (*.jpg *.jpeg *.png)"));
    QPixmap picture;
    // An empty name or a file that cannot be loaded leaves the picture and the boxes as they were,
    // and no signal goes out.
    if (fileName.isEmpty() || !picture.load(fileName))
        return;
    // Fits the picture into 800 x 600, enlarging small ones too: 1600 x 900 becomes 800 x 450,
    // which limits the square's side to 450.
    const QPixmap scaled = picture.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Q_EMIT aboutToPixmapChange(scaled);
    imageCropFrame->setPixmap(scaled);
    Q_EMIT pixmapChanged(scaled);
    // A spin box clamps to its maximum, 99 by default, so the limits are raised before the anchor
    // is set.
    xSpinBox->setMaximum(scaled.width());
    ySpinBox->setMaximum(scaled.height());
    const int side = qMin(scaled.width(), scaled.height());
    widthSpinBox->setMaximum(side);
    heightSpinBox->setMaximum(side);
    imageCropFrame->setCropAnchor(1);
}

void KcAvatarEditorWidget::on_clearToolButton_clicked()
{
    imageCropFrame->setPixmap(QPixmap(":/Images/Background_800.jpg"));
    imageCropFrame->setCropAnchor(5);
    // Checking the button reports nothing, so the anchor widget keeps its
    // former anchor as the one an edit starts from.
    anchorEditWidget->anchorButtons()->setCheckedId(5);
}

void KcAvatarEditorWidget::on_imageCropFrame_cropChanged(const QPixmap &croppedPixmap,
                                                         const QRect &croppedRect)
{
    previewLabel->setPixmap(croppedPixmap.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (croppedRect.isNull())
        return;
    // setValue calls the valueChanged slots at once. Without the flag, writing X would send a
    // rectangle of the new X and the old other three values.
    updating = true;
    xSpinBox->setValue(croppedRect.x());
    ySpinBox->setValue(croppedRect.y());
    widthSpinBox->setValue(croppedRect.width());
    heightSpinBox->setValue(croppedRect.height());
    updating = false;
}

void KcAvatarEditorWidget::sendCropRect()
{
    imageCropFrame->setCropRect(
        QRect(xSpinBox->value(), ySpinBox->value(), widthSpinBox->value(), heightSpinBox->value()));
}

void KcAvatarEditorWidget::on_xSpinBox_valueChanged(int)
{
    if (!updating)
        sendCropRect();
}

void KcAvatarEditorWidget::on_ySpinBox_valueChanged(int)
{
    if (!updating)
        sendCropRect();
}

void KcAvatarEditorWidget::on_widthSpinBox_valueChanged(int value)
{
    // Done even while updating, so the limit also follows crops reported by the frame: with a
    // picture 800 wide and a width of 300, X may go up to 500.
    xSpinBox->setMaximum(imageCropFrame->pixmap().width() - value);
    if (updating)
        return;
    // Keeps the crop square. If the height changes, its slot runs within this call and sets the
    // width to the value it already has; that emits no signal, so the two slots do not call each
    // other endlessly.
    heightSpinBox->setValue(value);
    sendCropRect();
}

void KcAvatarEditorWidget::on_heightSpinBox_valueChanged(int value)
{
    // The same limit for Y: a height of 300 in a picture 450 high leaves Y at most 150.
    ySpinBox->setMaximum(imageCropFrame->pixmap().height() - value);
    if (updating)
        return;
    widthSpinBox->setValue(value);
    sendCropRect();
}

void KcAvatarEditorWidget::on_anchorEditWidget_anchorEdited(int, int newAnchor)
{
    imageCropFrame->setCropAnchor(newAnchor);
}
