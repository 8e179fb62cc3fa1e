/*
 * Builds the form, wires its two buttons to accept and reject, and reads title and address
 * straight from the line edits, so both stay readable after the dialog closes until it is
 * destroyed.
 */
#include "dialogs/kcaddstationdialog.h"
#include "ui_kcaddstationdialog.h"

KcAddStationDialog::KcAddStationDialog(QWidget *parent) : QDialog(parent), ui(new Ui::KcAddStationDialog)
{
    ui->setupUi(this);
    connect(ui->pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (parent) {
        // Centred in the parent's own coordinates, then mapped to the screen, which is what move()
        // expects of a window.
        const QRect area = parent->rect();
        QRect own = rect();
        own.moveCenter(QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2));
        move(parent->mapToGlobal(own.topLeft()));
    }
}

KcAddStationDialog::~KcAddStationDialog()
{
    delete ui;
}

QString KcAddStationDialog::title() const
{
    return ui->lineEditTitle->text();
}

QString KcAddStationDialog::url() const
{
    return ui->lineEditUrl->text();
}
