/*
 * Builds the tag editor's widgets in code and ties two of them to the item live. The constructor
 * remembers the title and year, fills the fields and only then connects the signals, so that
 * filling them writes nothing back to the item. After that an edit goes through its slot to the
 * item at once, which leaves accepting with nothing to store and makes reject the place where
 * changes are undone.
 */
#include "library/playlist/kctagseditdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace playlist
{

// The dialog shares ownership of the item, so the item outlives its removal from a playlist while
// the dialog is open. The widgets belong to the dialog through their Qt parents.
KcTagsEditDialog::KcTagsEditDialog(QSharedPointer<sdk::playlist::KiPlaylistItem> item, QWidget *parent)
    : QDialog(parent), m_item(std::move(item)), titleLineEdit(new QLineEdit(this)),
      artistLineEdit(new QLineEdit(this)), albumLineEdit(new QLineEdit(this)),
      genreComboBox(new QComboBox(this)), trackSpinBox(new QSpinBox(this)), yearSpinBox(new QSpinBox(this)),
      commentPlainTextEdit(new QPlainTextEdit(this)), okPushButton(new QPushButton(tr("Ok"), this)),
      cancelPushButton(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Edit tags"));
    titleLineEdit->setObjectName(QStringLiteral("titleLineEdit"));
    artistLineEdit->setObjectName(QStringLiteral("artistLineEdit"));
    albumLineEdit->setObjectName(QStringLiteral("albumLineEdit"));
    genreComboBox->setObjectName(QStringLiteral("genreComboBox"));
    genreComboBox->setEditable(true);
    trackSpinBox->setObjectName(QStringLiteral("trackSpinBox"));
    trackSpinBox->setRange(0, 9999);
    yearSpinBox->setObjectName(QStringLiteral("yearSpinBox"));
    // Must come before setValue, which clamps to the range: with a spin box's default maximum of
    // 99, the year 1994 would show as 99.
    yearSpinBox->setRange(0, 9999);
    commentPlainTextEdit->setObjectName(QStringLiteral("commentPlainTextEdit"));
    okPushButton->setObjectName(QStringLiteral("okPushButton"));
    cancelPushButton->setObjectName(QStringLiteral("cancelPushButton"));
    if (m_item) {
        originalTitle = m_item->title();
        originalYear = m_item->year();
        titleLineEdit->setText(originalTitle);
        yearSpinBox->setValue(originalYear);
    }

    auto *form = new QFormLayout;
    form->addRow(tr("Title:"), titleLineEdit);
    form->addRow(tr("Artist:"), artistLineEdit);
    form->addRow(tr("Album:"), albumLineEdit);
    form->addRow(tr("Genre:"), genreComboBox);
    form->addRow(tr("Track:"), trackSpinBox);
    form->addRow(tr("Year:"), yearSpinBox);
    form->addRow(tr("Comment:"), commentPlainTextEdit);
    auto *buttons = new QDialogButtonBox;
    // The roles only arrange the buttons. The box's own accepted and rejected signals are not
    // connected; the clicks are, further down.
    buttons->addButton(okPushButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelPushButton, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected by hand: the genre box reports its text with
    // currentTextChanged in this Qt.
    connect(titleLineEdit, &QLineEdit::textEdited, this, &KcTagsEditDialog::on_titleLineEdit_textEdited);
    connect(artistLineEdit, &QLineEdit::textEdited, this, &KcTagsEditDialog::on_artistLineEdit_textEdited);
    connect(albumLineEdit, &QLineEdit::textEdited, this, &KcTagsEditDialog::on_albumLineEdit_textEdited);
    connect(genreComboBox, &QComboBox::currentTextChanged, this,
            &KcTagsEditDialog::on_genreComboBox_currentIndexChanged);
    connect(trackSpinBox, &QSpinBox::valueChanged, this, &KcTagsEditDialog::on_trackSpinBox_valueChanged);
    connect(yearSpinBox, &QSpinBox::valueChanged, this, &KcTagsEditDialog::on_yearSpinBox_valueChanged);
    connect(commentPlainTextEdit, &QPlainTextEdit::textChanged, this,
            &KcTagsEditDialog::on_commentPlainTextEdit_textChanged);
    connect(okPushButton, &QPushButton::clicked, this, &KcTagsEditDialog::on_okPushButton_clicked);
    connect(cancelPushButton, &QPushButton::clicked, this, &KcTagsEditDialog::on_cancelPushButton_clicked);
}

KcTagsEditDialog::~KcTagsEditDialog() = default;

void KcTagsEditDialog::reject()
{
    // The undo sits here and not in the Cancel slot because Escape and closing the window also
    // reach reject. It comes before the base call, which emits rejected and finished, so that
    // their receivers find the old values in place.
    if (m_item) {
        m_item->setTitle(originalTitle);
        m_item->setYear(originalYear);
    }
    QDialog::reject();
}

void KcTagsEditDialog::on_titleLineEdit_textEdited(QString text)
{
    if (m_item)
        m_item->setTitle(text);
}

void KcTagsEditDialog::on_artistLineEdit_textEdited(QString) {}

void KcTagsEditDialog::on_albumLineEdit_textEdited(QString) {}

void KcTagsEditDialog::on_genreComboBox_currentIndexChanged(QString) {}

void KcTagsEditDialog::on_trackSpinBox_valueChanged(int) {}

void KcTagsEditDialog::on_yearSpinBox_valueChanged(int i)
{
    // Runs for intermediate values too: typing 1994 over a selected year sets 1, 19, 199 and then
    // 1994 on the item.
    if (m_item)
        m_item->setYear(i);
}

void KcTagsEditDialog::on_commentPlainTextEdit_textChanged() {}

void KcTagsEditDialog::on_okPushButton_clicked()
{
    accept();
}

void KcTagsEditDialog::on_cancelPushButton_clicked()
{
    // Goes to the override above, which puts the old title and year back.
    reject();
}

} // namespace playlist
