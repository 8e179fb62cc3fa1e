#include "widgets/kcinputdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

KcInputDialog::KcInputDialog(QWidget *parent)
    : QDialog(parent), label(new QLabel(this)), lineEdit(new QLineEdit(this))
{
    setModal(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lineEdit);
    layout->addWidget(buttons);
    if (parent) {
        adjustSize();
        move(parent->geometry().center() - rect().center());
    }
}

void KcInputDialog::setLabelText(const QString &text)
{
    label->setText(text);
}

void KcInputDialog::setText(const QString &text)
{
    lineEdit->setText(text);
}

QString KcInputDialog::text() const
{
    return lineEdit->text();
}
