#ifndef KIMODALBOXES_H
#define KIMODALBOXES_H

#include <QMessageBox>
#include <QStringList>
#include <QVariant>

class QWidget;

// Every modal question the player asks: message boxes, file dialogs and the
// dialogs it opens with exec(). The program installs the implementation that
// shows them; without one, current() is a KcModalBoxRecorder that logs each
// call and answers as a user who cancels, so that nothing blocks a run
// without a screen. GUI thread only.
class KiModalBoxes
{
public:
    // The dialogs opened through exec(), with what goes in and comes out.
    enum Dialog {
        SettingsDialog,  // in: page (int, 1..5)
        TrackInfoDialog, // in: QSharedPointer<sdk::playlist::KiPlaylistItem>
        PresetsEditor,   // equalizer presets
        EffectsWindow,   // equalizer sound effects
        AboutDialog,
        AddStationDialog, // out: QStringList {title, url}
        TemplateEditor,   // in and out: the template (QString)
        FolderSelector,   // out: QVariantMap {"paths": QStringList, "recursive": bool}
        NameInput,        // in: QStringList {title, label, text}; out: the text
    };

    virtual ~KiModalBoxes() = default;

    // The installed boxes; never null.
    static KiModalBoxes *current();
    // Installs boxes (not owned); null puts the recorder back.
    static void setCurrent(KiModalBoxes *boxes);

    // An error box with no parent and the one button Ok; returns when it is
    // closed.
    virtual void critical(const QString &title, const QString &text) = 0;
    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
    // A warning box with the one button Ok that returns at once: the
    // windows stay usable (the player may quit) while it shows. A notice
    // while one shows adds its text to that box.
    virtual void notice(QWidget *parent, const QString &title, const QString &text) = 0;
    // A notice that is no longer true (a save that works again) leaves the
    // open box, which closes when none is left; nothing when it shows none.
    virtual void withdrawNotice(const QString &text) = 0;
    // The button chosen; defaultButton when the box is closed otherwise.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
    // The files chosen; empty when cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &filter) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter) = 0;
    // A file to save; empty when cancelled. suffix (without the dot) is
    // given to a name typed without one before the dialog asks whether an
    // existing file is to be replaced, so that it asks about the file that
    // will be written; the answer carries it. proposedName, when given, is
    // the file name the dialog offers.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &suffix, const QString &proposedName = QString()) = 0;
    // Opens dialog modally with input and returns its result
    // (QDialog::Accepted, Rejected or the dialog's own code), with what it
    // gives back in output when output is not null. A dialog the program does
    // not have is logged and answers Rejected.
    virtual int exec(Dialog dialog, QWidget *parent, const QVariant &input, QVariant *output) = 0;
};

#endif // KIMODALBOXES_H
