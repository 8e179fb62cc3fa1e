/*
 * Builds a prompt dialog of fixed width in code: a label and a line edit above a frame with OK and
 * Cancel. The constructor creates, lays out and connects everything. A caller sets the prompt and
 * the proposed text before opening the dialog and reads text() afterwards; the edit keeps its
 * content on Cancel too, so only the dialog's result tells whether the text counts.
 */
#include "widgets/kcinputdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KcInputDialog::KcInputDialog(QWidget *parent)
    : QDialog(parent), label(new QLabel(tr("Input"), this)), lineEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("KcInputDialog"));
    setWindowTitle(tr("Form"));
    label->setObjectName(QStringLiteral("label"));
    // Without this QLabel guesses the format, and a prompt that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(6);
    inner->setContentsMargins(9, 9, 9, 9);
    inner->addWidget(label);
    inner->addWidget(lineEdit);
    outer->addLayout(inner);

    auto *buttonsFrame = new QFrame(this);
    buttonsFrame->setObjectName(QStringLiteral("buttonsFrame"));
    auto *row = new QHBoxLayout(buttonsFrame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(9, 9, 9, 9);
    row->addStretch();
    auto *ok = new QPushButton(tr("OK"), buttonsFrame);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setMinimumHeight(28);
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), buttonsFrame);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setMinimumHeight(28);
    row->addWidget(ok);
    row->addWidget(cancel);
    outer->addWidget(buttonsFrame);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineEdit, &QLineEdit::returnPressed, this, &QDialog::accept);

    // Equal minimum and maximum pin the width; the height stays free.
    setMinimumWidth(330);
    setMaximumWidth(330);
    resize(330, 103);
    // Needs the final size, so it follows resize(): half of 330 by 103 is (164, 51), and a parent
    // centred at (500, 400) on the screen puts the dialog at (336, 349).
    if (parent)
        move(parent->mapToGlobal(parent->rect().center()) - rect().center());
}

void KcInputDialog::setLabelText(const QString &text)
{
    label->setText(text);
}

void KcInputDialog::setText(const QString &text)
{
    lineEdit->setText(text);
    // What the user types replaces the proposed text.
    lineEdit->selectAll();
}

QString KcInputDialog::text() const
{
    return lineEdit->text();
}
