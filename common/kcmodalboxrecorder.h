#ifndef KCMODALBOXRECORDER_H
#define KCMODALBOXRECORDER_H

#include "common/kimodalboxes.h"

#include <QObject>
#include <QString>

#include <functional>

// The modal boxes of runs without anyone at the screen (tests, benchmarks).
// Every question is recorded as one line "title<TAB>text" ("dialog<TAB>
// input" for exec) in recorded, in the general log and, with a file name,
// appended to that file. The answer comes from the answer function when it
// gives a valid value (a StandardButton as int, a QStringList or QString of
// paths, a dialog result as int, or a QVariantList {result, output} for
// exec); otherwise the recorder answers as a user who cancels: the default
// button, no paths, Rejected.
//
// install() also watches every widget of the application: a modal dialog
// that opens without going through the boxes is recorded the same way and
// rejected. main installs one when the environment variable
// KESTRELLA_MODAL_BOX_LOG names the file. GUI thread only.
class KcModalBoxRecorder : public QObject, public KiModalBoxes
{
    Q_OBJECT
public:
    // Makes a recorder the current boxes and the application's event filter;
    // a child of the application.
    static void install(const QString &fileName);

    explicit KcModalBoxRecorder(const QString &fileName = QString(), QObject *parent = nullptr);

    void critical(const QString &title, const QString &text) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    void notice(QWidget *parent, const QString &title, const QString &text) override;
    // Nothing is shown, so nothing is withdrawn.
    void withdrawNotice(const QString &) override {}
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &suffix, const QString &proposedName = QString()) override;
    int exec(Dialog dialog, QWidget *parent, const QVariant &input, QVariant *output) override;

    // Called with the recorded line of each question.
    std::function<QVariant(const QString &line)> answer;
    QStringList recorded;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVariant record(const QString &line);

    const QString fileName;
};

#endif // KCMODALBOXRECORDER_H
