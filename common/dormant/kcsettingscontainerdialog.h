#ifndef KCSETTINGSCONTAINERDIALOG_H
#define KCSETTINGSCONTAINERDIALOG_H

#include <QDialog>

// A dialog around a settings page whose OK and Cancel only announce
// accepted() and rejected(); whoever holds the page decides when it closes.
// GUI thread only.
class KcSettingsContainerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcSettingsContainerDialog(QWidget *parent = nullptr);

    // Shows page (taken over) above the buttons.
    void setPage(QWidget *page);

private Q_SLOTS:
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();
};

#endif // KCSETTINGSCONTAINERDIALOG_H
