/*
 * Fills the about box's form with the version and the site link, and makes its links open outside
 * the player.
 */
#include "dialogs/kcaboutkestrelladialog.h"
#include "ui_kcaboutkestrelladialog.h"

#include <QLabel>

#include "common/kcsystemfunctions.h"

KcAboutKestrellaDialog::KcAboutKestrellaDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::KcAboutKestrellaDialog)
{
    // Registered before setupUi(), which may load images from these resources.
    Q_INIT_RESOURCE(kcbranding);
    ui->setupUi(this);
    ui->labelVersion->setText(QStringLiteral("2012.1-1") + QStringLiteral(" build ") + QString::number(80));
    const QUrl site = productSiteUrl();
    ui->label_11->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(site.toString(), site.host()));
    // Without this a QLabel only emits linkActivated() on a click.
    for (QLabel *link : {ui->label_11, ui->label_14, ui->label_6, ui->label_12, ui->label_13})
        link->setOpenExternalLinks(true);
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &QDialog::close);
}

KcAboutKestrellaDialog::~KcAboutKestrellaDialog()
{
    delete ui;
}
