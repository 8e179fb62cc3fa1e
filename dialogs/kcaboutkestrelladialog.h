#ifndef KCABOUTKESTRELLADIALOG_H
#define KCABOUTKESTRELLADIALOG_H

#include <QDialog>

namespace Ui
{
class KcAboutKestrellaDialog;
}

// The about box: the product's logo and title, its version, links to the
// product's web pages (opened in the web browser), the credits and the
// maker. GUI thread only.
class KcAboutKestrellaDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KcAboutKestrellaDialog(QWidget *parent = nullptr);
    ~KcAboutKestrellaDialog() override;

private:
    Ui::KcAboutKestrellaDialog *ui;
};

#endif // KCABOUTKESTRELLADIALOG_H
