#ifndef KCUPDATERDIALOG_H
#define KCUPDATERDIALOG_H

#include <QDialog>
#include <QString>

namespace Ui
{
class KcUpdaterDialog;
}

// The update program's one window: the running version beside the one the
// update service names, "Check" to ask again and "Download" to open the
// product's web site. Asks once at construction; the buttons stay disabled
// until the first answer. A failed check enables "Check" and says why in
// place of the remote version. GUI thread only.
class KcUpdaterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KcUpdaterDialog(QWidget *parent = nullptr);
    ~KcUpdaterDialog() override;

private Q_SLOTS:
    void onUpdateNotRequied();
    void onNewVersionAvailable(QString lastVersion);
    void on_pushButtonDownload_clicked();
    void on_pushButtonCheck_clicked();

private:
    Ui::KcUpdaterDialog *ui;
};

#endif // KCUPDATERDIALOG_H
