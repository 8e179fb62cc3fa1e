/*
 * Connects the update dialog to the shared update manager. The constructor shows the local
 * version, connects the manager's signals and starts the first check; each answer then arrives in
 * a handler that sets the remote version label and the buttons. The "Check" button starts the same
 * round again.
 */
#include "updater/kcupdaterdialog.h"
#include "ui_kcupdaterdialog.h"

#include <QCoreApplication>
#include <QDesktopServices>

#include "common/kcsystemfunctions.h"
#include "common/kcupdatesmanager.h"

KcUpdaterDialog::KcUpdaterDialog(QWidget *parent) : QDialog(parent), ui(new Ui::KcUpdaterDialog)
{
    Q_INIT_RESOURCE(kcbranding);
    // Besides building the form, this connects the on_..._clicked slots by name, so renaming a
    // button or its slot breaks the link without a compile error.
    ui->setupUi(this);
    ui->labelLocalVersionValue->setText(QCoreApplication::applicationVersion());

    // The signals are connected before checkUpdates() runs, so that an answer given at once is not
    // lost.
    updater::KcUpdatesManager *manager = updater::KcUpdatesManager::instance();
    connect(manager, SIGNAL(notRequired()), this, SLOT(onUpdateNotRequied()));
    connect(manager, SIGNAL(newVersionAvailable(QString)), this, SLOT(onNewVersionAvailable(QString)));
    // A failed check must not leave the window without a way to try again.
    connect(manager, &updater::KcUpdatesManager::aborted, this, [this, manager] {
        ui->labelRemoteVersionValue->setText(manager->failure());
        ui->pushButtonDownload->setEnabled(false);
        ui->pushButtonCheck->setEnabled(true);
    });
    manager->checkUpdates();
}

KcUpdaterDialog::~KcUpdaterDialog()
{
    delete ui;
}

void KcUpdaterDialog::onUpdateNotRequied()
{
    ui->labelRemoteVersionValue->setText(QCoreApplication::applicationVersion());
    // Nothing to download once a later answer says the versions agree.
    ui->pushButtonDownload->setEnabled(false);
    ui->pushButtonCheck->setEnabled(true);
}

void KcUpdaterDialog::onNewVersionAvailable(QString lastVersion)
{
    ui->labelRemoteVersionValue->setText(lastVersion);
    ui->pushButtonDownload->setEnabled(true);
    ui->pushButtonCheck->setEnabled(true);
}

void KcUpdaterDialog::on_pushButtonDownload_clicked()
{
    QDesktopServices::openUrl(productSiteUrl());
}

void KcUpdaterDialog::on_pushButtonCheck_clicked()
{
    updater::KcUpdatesManager::instance()->checkUpdates();
}
