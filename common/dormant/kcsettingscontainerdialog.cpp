/*
 * Keeps a row of buttons under a slot that setPage fills, and turns clicks into the dialog's
 * signals without closing it.
 */
#include "common/dormant/kcsettingscontainerdialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

KcSettingsContainerDialog::KcSettingsContainerDialog(QWidget *parent) : QDialog(parent)
{
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("okPushButton");
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("cancelPushButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(buttons);
    // Matches the on_..._clicked slots to children by object name, so both buttons must exist and
    // be named before this call.
    QMetaObject::connectSlotsByName(this);
}

void KcSettingsContainerDialog::setPage(QWidget *page)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // At the first call index 0 holds the constructor's stretch; with it gone, the page gets the
    // spare height.
    delete layout->takeAt(0);
    layout->insertWidget(0, page, 1);
}

void KcSettingsContainerDialog::on_okPushButton_clicked()
{
    Q_EMIT accepted();
}

void KcSettingsContainerDialog::on_cancelPushButton_clicked()
{
    Q_EMIT rejected();
}
