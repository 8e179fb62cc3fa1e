/*
 * A filter on the application object sees a dialog's Show event before the dialog does, writes its
 * line, and leaves the rejection to a later turn of the event loop.
 */
#include "core/kcmodalboxrecorder.h"

#include "platform/log/kclogger.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMessageBox>

void KcModalBoxRecorder::install(const QString &fileName)
{
    qApp->installEventFilter(new KcModalBoxRecorder(fileName, qApp));
}

KcModalBoxRecorder::KcModalBoxRecorder(const QString &file, QObject *parent) : QObject(parent), fileName(file)
{
}

bool KcModalBoxRecorder::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isModal())
        return false;
    const auto *box = qobject_cast<QMessageBox *>(dialog);
    const QString line = dialog->windowTitle() + QLatin1Char('\t') + (box ? box->text() : QString());
    QFile file(fileName);
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
    KcLogger::info(QStringLiteral("general"), QStringLiteral("Modal box closed unattended: ") + line);
    // Queued because the dialog is still being shown: the rejection has to come after the show to
    // close it and end a waiting exec(). Returning false then lets the dialog handle its Show
    // event as usual.
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    return false;
}
