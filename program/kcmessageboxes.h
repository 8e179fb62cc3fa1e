#ifndef KCMESSAGEBOXES_H
#define KCMESSAGEBOXES_H

#include "common/kimodalboxes.h"
#include "gui/kcdialogfolder.h"

#include <QPointer>

// The player's modal boxes as Qt message boxes, file dialogs (opening in
// the folder last used) and the program's dialogs. GUI thread only.
class KcMessageBoxes : public KiModalBoxes
{
public:
    void critical(const QString &title, const QString &text) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    void notice(QWidget *parent, const QString &title, const QString &text) override;
    void withdrawNotice(const QString &text) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &suffix, const QString &proposedName = QString()) override;
    int exec(Dialog dialog, QWidget *parent, const QVariant &input, QVariant *output) override;

private:
    KcDialogFolder folder;
    // The notice shown, null once closed, and the texts it shows.
    QPointer<QMessageBox> openNotice;
    QStringList noticeTexts;
};

#endif // KCMESSAGEBOXES_H
