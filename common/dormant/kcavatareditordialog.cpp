/*
 * Places the avatar editor above an OK and a Cancel button, which end the dialog as accepted or
 * rejected. The editor's signal ahead of a picture change makes the dialog store its geometry.
 */
#include "common/dormant/kcavatareditordialog.h"

#include "common/dormant/kcavatareditorwidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

KcAvatarEditorDialog::KcAvatarEditorDialog(QWidget *parent)
    : QDialog(parent), avatarEditorWidget(new KcAvatarEditorWidget(this))
{
    setWindowTitle(tr("Avatar"));
    avatarEditorWidget->setObjectName("avatarEditorWidget");
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("okPushButton");
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("cancelPushButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(avatarEditorWidget, 1);
    layout->addLayout(buttons);
    // Matches slots named on_object_signal to child objects, so the names must be set before this
    // call; renaming one side loses the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void KcAvatarEditorDialog::on_avatarEditorWidget_aboutToPixmapChange(const QPixmap &)
{
    m_savedGeometry = geometry();
}

void KcAvatarEditorDialog::on_okPushButton_clicked()
{
    accept();
}

void KcAvatarEditorDialog::on_cancelPushButton_clicked()
{
    reject();
}
