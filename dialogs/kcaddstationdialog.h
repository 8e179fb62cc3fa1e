#ifndef KCADDSTATIONDIALOG_H
#define KCADDSTATIONDIALOG_H

#include <QDialog>
#include <QString>

namespace Ui
{
class KcAddStationDialog;
}

// Asks for an internet radio station: a title and a stream address, both
// returned as typed; checks and stores nothing. Opens centred over its
// parent. GUI thread only.
class KcAddStationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KcAddStationDialog(QWidget *parent = nullptr);
    ~KcAddStationDialog() override;

    QString title() const;
    QString url() const;

private:
    Ui::KcAddStationDialog *ui;
};

#endif // KCADDSTATIONDIALOG_H
