/*
 * Answers modal boxes without showing them. The overrides join their texts with tabs into one line
 * and hand it to record(), which stores and logs it before it asks the answer function. Those with
 * a result convert the returned QVariant, and an invalid one converts to the cancelling answer.
 * Dialogs opened past the boxes reach record() through the event filter, where the answer is
 * dropped.
 */
#include "common/kcmodalboxrecorder.h"

#include "platform/log/kclogger.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace
{
KiModalBoxes *installed = nullptr;

QString dialogName(KiModalBoxes::Dialog dialog)
{
    // Indexed by the enum's value: the names must stay in the order of KiModalBoxes::Dialog, and a
    // new value there needs a name here.
    static const char *const names[] = {"SettingsDialog", "TrackInfoDialog", "PresetsEditor",
                                        "EffectsWindow",  "AboutDialog",     "AddStationDialog",
                                        "TemplateEditor", "FolderSelector",  "NameInput"};
    return QString::fromLatin1(names[dialog]);
}
} // namespace

KiModalBoxes *KiModalBoxes::current()
{
    // Has no file name and is not an event filter, so without install() lines reach only the list
    // and the log, and stray dialogs open normally.
    static KcModalBoxRecorder fallback;
    return installed ? installed : &fallback;
}

void KiModalBoxes::setCurrent(KiModalBoxes *boxes)
{
    installed = boxes;
}

void KcModalBoxRecorder::install(const QString &fileName)
{
    auto *recorder = new KcModalBoxRecorder(fileName, qApp);
    // Needs the QApplication to exist. A second install() would leave the earlier recorder
    // filtering as well, and a stray dialog would be recorded by both.
    qApp->installEventFilter(recorder);
    setCurrent(recorder);
}

KcModalBoxRecorder::KcModalBoxRecorder(const QString &file, QObject *parent) : QObject(parent), fileName(file)
{
}

QVariant KcModalBoxRecorder::record(const QString &line)
{
    recorded << line;
    if (!fileName.isEmpty()) {
        QFile file(fileName);
        // Opened and closed for each line, so the lines so far are in the file even if the run
        // dies later. A file that cannot be opened is skipped; the answer still comes.
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }
    KcLogger::info(KcLogger::GeneralLog, QStringLiteral("Modal box closed unattended: ") + line);
    return answer ? answer(line) : QVariant();
}

void KcModalBoxRecorder::critical(const QString &title, const QString &text)
{
    record(title + QLatin1Char('\t') + text);
}

void KcModalBoxRecorder::warning(QWidget *, const QString &title, const QString &text)
{
    record(title + QLatin1Char('\t') + text);
}

void KcModalBoxRecorder::notice(QWidget *, const QString &title, const QString &text)
{
    record(title + QLatin1Char('\t') + text);
}

QMessageBox::StandardButton KcModalBoxRecorder::question(QWidget *, const QString &title, const QString &text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton)
{
    const QVariant given = record(title + QLatin1Char('\t') + text);
    const auto button = QMessageBox::StandardButton(given.toInt());
    // A button the question does not offer counts as no answer: No given to Ok | Cancel with
    // default Cancel yields Cancel.
    return given.isValid() && buttons.testFlag(button) ? button : defaultButton;
}

QStringList KcModalBoxRecorder::openFileNames(QWidget *, const QString &caption, const QString &filter)
{
    return record(caption + QLatin1Char('\t') + filter).toStringList();
}

QString KcModalBoxRecorder::openFileName(QWidget *, const QString &caption, const QString &filter)
{
    return record(caption + QLatin1Char('\t') + filter).toString();
}

QString KcModalBoxRecorder::saveFileName(QWidget *, const QString &caption, const QString &filter,
                                         const QString &suffix, const QString &proposedName)
{
    const QString file = record(caption + QLatin1Char('\t') + filter +
                                (proposedName.isEmpty() ? QString() : QLatin1Char('\t') + proposedName))
                             .toString();
    // As the file dialog answers: a name typed without a suffix gets it.
    if (file.isEmpty() || suffix.isEmpty() || !QFileInfo(file).suffix().isEmpty())
        return file;
    // The suffix comes without its dot: "mix" and "m3u" make "mix.m3u", while "mix.txt" was
    // returned unchanged above.
    return file + QLatin1Char('.') + suffix;
}

int KcModalBoxRecorder::exec(Dialog dialog, QWidget *, const QVariant &input, QVariant *output)
{
    const QVariantList given = record(dialogName(dialog) + QLatin1Char('\t') + input.toString()).toList();
    if (given.isEmpty())
        return QDialog::Rejected;
    // An answer {1, "x"} returns 1 and sets output to "x"; {1} alone leaves the caller's value in
    // place.
    if (output && given.size() > 1)
        *output = given.at(1);
    return given.at(0).toInt();
}

bool KcModalBoxRecorder::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isModal())
        return false;
    const auto *box = qobject_cast<QMessageBox *>(dialog);
    record(dialog->windowTitle() + QLatin1Char('\t') + (box ? box->text() : QString()));
    // Queued, because the Show event comes before exec() enters its event loop: a reject at this
    // point would find no loop to end.
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    return false;
}
