/*
 * Builds a fixed-size form in code, loads a picture from disk and turns the chosen size and
 * placement into an image format that names a resource in the given text document. The constructor
 * lays out the form and locks OK and the size boxes; a successful browse fills the picture,
 * preview and sizes and unlocks them. imageFormat then reads the widgets as they stand at the time
 * of the call. Button slots are wired by object name, so the names given during setup are part of
 * the behaviour.
 */
#include "common/dormant/kcinsertimagedialog.h"

#include "common/kcbuttongroup.h"
#include "common/kimodalboxes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The dialog's form: every widget under the name the slots and the style
// look for.
struct KcInsertImageDialog::Form {
    QLabel *imageFileLabel;
    QLineEdit *imageFileNameLineEdit;
    QToolButton *browseImageFileToolButton;
    QLabel *floatLeftLabel;
    QLabel *label_7;
    QLabel *label_6;
    QRadioButton *leftFlowRadioButton;
    QRadioButton *inFlowRadioButton;
    QRadioButton *rightFlowRadioButton;
    QLabel *imagePreviewLabel;
    QLabel *widthLabel;
    QSpinBox *widthSpinBox;
    QLabel *heightLabel;
    QSpinBox *heightSpinBox;
    QFrame *line;
    QWidget *widget;
    QPushButton *okPushButton;
    QPushButton *cancelPushButton;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

namespace
{

// The parent owns the new widget, so Form never deletes its pointers. The object name is what ties
// a button to its slot, so it must match the name inside the slot's own name.
template <typename T> T *named(QWidget *parent, const char *name)
{
    T *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

QLabel *pictureLabel(QWidget *parent, const char *name, const char *picture)
{
    QLabel *label = named<QLabel>(parent, name);
    label->setFixedSize(52, 64);
    label->setPixmap(QPixmap(picture));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

void KcInsertImageDialog::Form::setupUi(QDialog *dialog)
{
    // A name set beforehand is kept; otherwise the dialog gets the default one.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("KcInsertImageDialog");
    dialog->setFixedSize(430, 250);
    dialog->setWindowIcon(QIcon(":/Images/Editor/AddImageIcon_16.png"));
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(11, 11, 11, 6);
    auto *fileRow = new QGridLayout;
    fileRow->setObjectName("gridLayout");
    imageFileLabel = named<QLabel>(dialog, "imageFileLabel");
    imageFileLabel->setMinimumWidth(60);
    imageFileNameLineEdit = named<QLineEdit>(dialog, "imageFileNameLineEdit");
    // Read-only, so the path shown can come only from the browse slot and stays that of the loaded
    // picture.
    imageFileNameLineEdit->setReadOnly(true);
    browseImageFileToolButton = named<QToolButton>(dialog, "browseImageFileToolButton");
    browseImageFileToolButton->setIcon(QIcon(":/Images/BrowseImageIcon_16.png"));
    fileRow->addWidget(imageFileLabel, 0, 0);
    fileRow->addWidget(imageFileNameLineEdit, 0, 1);
    fileRow->addWidget(browseImageFileToolButton, 0, 2);
    body->addLayout(fileRow);

    auto *grid = new QGridLayout;
    grid->setObjectName("gridLayout_3");
    floatLeftLabel = pictureLabel(dialog, "floatLeftLabel", ":/Images/Editor/FloatLeftIcon_64.png");
    label_7 = pictureLabel(dialog, "label_7", ":/Images/Editor/FloatInIcon_64.png");
    label_6 = pictureLabel(dialog, "label_6", ":/Images/Editor/FloatRightIcon_64.png");
    leftFlowRadioButton = named<QRadioButton>(dialog, "leftFlowRadioButton");
    inFlowRadioButton = named<QRadioButton>(dialog, "inFlowRadioButton");
    rightFlowRadioButton = named<QRadioButton>(dialog, "rightFlowRadioButton");
    imagePreviewLabel = named<QLabel>(dialog, "imagePreviewLabel");
    imagePreviewLabel->setFixedSize(160, 160);
    imagePreviewLabel->setFrameShape(QFrame::StyledPanel);
    imagePreviewLabel->setAlignment(Qt::AlignCenter);
    widthLabel = named<QLabel>(dialog, "widthLabel");
    widthSpinBox = named<QSpinBox>(dialog, "widthSpinBox");
    // The lower bound of 1 keeps an empty size from ever reaching the scaling in imageFormat.
    widthSpinBox->setRange(1, 9999);
    heightLabel = named<QLabel>(dialog, "heightLabel");
    heightSpinBox = named<QSpinBox>(dialog, "heightSpinBox");
    heightSpinBox->setRange(1, 9999);
    // The placement pictures span rows 0 and 1 with their radio buttons in row 2; the size boxes
    // take rows 3 and 4, and the preview spans rows 0 to 5 in column 3.
    grid->addWidget(floatLeftLabel, 0, 0, 2, 1, Qt::AlignHCenter);
    grid->addWidget(label_7, 0, 1, 2, 1, Qt::AlignHCenter);
    grid->addWidget(label_6, 0, 2, 2, 1, Qt::AlignHCenter);
    grid->addWidget(leftFlowRadioButton, 2, 0, Qt::AlignHCenter);
    grid->addWidget(inFlowRadioButton, 2, 1, Qt::AlignHCenter);
    grid->addWidget(rightFlowRadioButton, 2, 2, Qt::AlignHCenter);
    grid->addWidget(widthLabel, 3, 0);
    grid->addWidget(widthSpinBox, 3, 1, 1, 2);
    grid->addWidget(heightLabel, 4, 0);
    grid->addWidget(heightSpinBox, 4, 1, 1, 2);
    // The otherwise empty row 5 takes up the spare height, so the rows above stay packed together
    // beside the 160-pixel preview.
    grid->setRowStretch(5, 1);
    grid->addWidget(imagePreviewLabel, 0, 3, 6, 1);
    body->addLayout(grid);
    // Only the body has a stretch factor, so it takes the spare height and the line and button bar
    // stay at the bottom edge.
    outer->addLayout(body, 1);

    line = named<QFrame>(dialog, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    outer->addWidget(line);
    widget = named<QWidget>(dialog, "widget");
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    widget->setAutoFillBackground(true);
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
    auto *buttons = new QHBoxLayout(widget);
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->addStretch();
    okPushButton = named<QPushButton>(widget, "okPushButton");
    cancelPushButton = named<QPushButton>(widget, "cancelPushButton");
    buttons->addWidget(okPushButton);
    buttons->addWidget(cancelPushButton);
    outer->addWidget(widget);

    // Each call places its second widget right after its first, so the chain has to be built in
    // this order and after all the widgets exist.
    QWidget::setTabOrder(imageFileNameLineEdit, browseImageFileToolButton);
    QWidget::setTabOrder(browseImageFileToolButton, leftFlowRadioButton);
    QWidget::setTabOrder(leftFlowRadioButton, inFlowRadioButton);
    QWidget::setTabOrder(inFlowRadioButton, rightFlowRadioButton);
    QWidget::setTabOrder(rightFlowRadioButton, widthSpinBox);
    QWidget::setTabOrder(widthSpinBox, heightSpinBox);
    QWidget::setTabOrder(heightSpinBox, okPushButton);
    QWidget::setTabOrder(okPushButton, cancelPushButton);
    retranslateUi(dialog);
    // Must come after every button has been created and named: it searches the dialog's
    // descendants and connects, for example, okPushButton's clicked signal to
    // on_okPushButton_clicked. Renaming only the widget or only the slot still compiles but leaves
    // the button dead.
    QMetaObject::connectSlotsByName(dialog);
}

// Touches texts only, so it can run again at any time without losing the picture, sizes or
// placement.
void KcInsertImageDialog::Form::retranslateUi(QDialog *dialog)
{
    // The context is the one tr uses in the dialog's own methods, so all of the dialog's texts
    // share one set of translations.
    const auto tr = [](const char *text) { return QCoreApplication::translate("KcInsertImageDialog", text); };
    dialog->setWindowTitle(tr("Insert image"));
    imageFileLabel->setText(tr("Image file"));
    leftFlowRadioButton->setText(tr("Left"));
    inFlowRadioButton->setText(tr("In"));
    rightFlowRadioButton->setText(tr("Right"));
    widthLabel->setText(tr("Width"));
    heightLabel->setText(tr("Height"));
    okPushButton->setText(tr("OK"));
    cancelPushButton->setText(tr("Cancel"));
}

// The document is kept as a plain pointer, so it must still be alive whenever imageFormat is
// called.
KcInsertImageDialog::KcInsertImageDialog(QTextDocument *givenDocument, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Form>()), document(givenDocument),
      placementGroup(std::make_unique<KcButtonGroup>())
{
    ui->setupUi(this);
    ui->leftFlowRadioButton->setChecked(true);
    // Each button is registered under its QTextFrameFormat position, Left 1, Right 2 and In 0, so
    // the checked id serves as the placement without any mapping.
    placementGroup->addButton(ui->leftFlowRadioButton, QTextFrameFormat::FloatLeft);
    placementGroup->addButton(ui->rightFlowRadioButton, QTextFrameFormat::FloatRight);
    placementGroup->addButton(ui->inFlowRadioButton, QTextFrameFormat::InFlow);
    // The browse slot lifts these locks once a picture has loaded, so OK cannot be clicked without
    // one.
    ui->okPushButton->setEnabled(false);
    ui->widthSpinBox->setEnabled(false);
    ui->heightSpinBox->setEnabled(false);
}

// Defaulted here rather than in the header because the unique_ptr members need the complete Form
// and KcButtonGroup types to delete them.
KcInsertImageDialog::~KcInsertImageDialog() = default;

void KcInsertImageDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void KcInsertImageDialog::on_browseImageFileToolButton_clicked()
{
    const QString fileName = KiModalBoxes::current()->openFileName(this, tr("Select Image"),
                                                                   tr("Image Files (*.jpg *.jpeg *.png)"));
    if (fileName.isEmpty())
        return;
    // Loading goes into a local first, so a cancelled box or an unreadable file leaves the earlier
    // picture, preview and sizes as they were.
    QPixmap loaded;
    if (!loaded.load(fileName))
        return;
    picture = loaded;
    // Only the preview is shrunk or enlarged, a 640 by 320 picture to 160 by 80; the member keeps
    // full resolution for imageFormat to scale from.
    ui->imagePreviewLabel->setPixmap(
        picture.scaled(ui->imagePreviewLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->imageFileNameLineEdit->setText(fileName);
    // The box clamps to its range, so a picture 12000 pixels wide starts at 9999.
    ui->widthSpinBox->setValue(picture.width());
    ui->heightSpinBox->setValue(picture.height());
    ui->okPushButton->setEnabled(true);
    ui->widthSpinBox->setEnabled(true);
    ui->heightSpinBox->setEnabled(true);
}

void KcInsertImageDialog::on_okPushButton_clicked()
{
    accept();
}

void KcInsertImageDialog::on_cancelPushButton_clicked()
{
    reject();
}

KcImageInsertion KcInsertImageDialog::imageFormat()
{
    KcImageInsertion insertion;
    // The two boxes are independent: setting the width of a 640 by 320 picture to 320 leaves the
    // height at 320, and the picture is squeezed to that square.
    const int width = ui->widthSpinBox->value();
    const int height = ui->heightSpinBox->value();
    insertion.format.setWidth(width);
    insertion.format.setHeight(height);
    // Without a document or a picture the result still carries size and placement, but no name.
    if (document && !picture.isNull()) {
        // A huge size may not be scalable at all; such a picture is left out
        // rather than hashed and inserted empty.
        const QImage scaled =
            picture.toImage().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.isNull()) {
            // The PNG bytes serve only as input to the hash; the document receives the QImage
            // itself.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            scaled.save(&buffer, "PNG");
            // The name depends on content alone, as 32 hex digits, so inserting the same picture
            // at the same size again reuses one resource.
            const QString name =
                QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex());
            // The resource URL and the format's name must be the same string, since the document
            // finds the picture through that name.
            document->addResource(QTextDocument::ImageResource, QUrl(name), scaled);
            insertion.format.setName(name);
        }
    }
    insertion.placement = placementGroup->checkedId();
    return insertion;
}
