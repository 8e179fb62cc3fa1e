#include "program/kcmessageboxes.h"

#include "common/kcdialoglook.h"
#include "dialogs/kcaboutkestrelladialog.h"
#include "dialogs/kcaddstationdialog.h"
#include "dialogs/kcequalizerpresetseditor.h"
#include "dialogs/kcequalizersettingswindow.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "dialogs/kctemplateeditor.h"
#include "dialogs/kctrackinfodialog.h"
#include "gui/kcguiengine.h"
#include "widgets/kcbasewindow.h"
#include "widgets/kcfolderselector.h"
#include "widgets/kcinputdialog.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QTreeView>

namespace
{
// Where a dialog opens: on the player and the windows docked to it while the
// player is shown, else on the screen (an empty frame).
QRect playerFrame()
{
    const auto shown = [](const QWidget *window) {
        return window && window->isVisible() && !window->isMinimized();
    };
    KcGuiEngine *gui = KcGuiEngine::instance();
    const KcBaseWindow *player = gui ? gui->window(Gui::WindowPlayer) : nullptr;
    if (!shown(player))
        return QRect();
    QList<QRect> others;
    for (const int window : {Gui::WindowEqualizer, Gui::WindowPlaylist})
        if (const KcBaseWindow *other = gui->window(window); shown(other))
            others << other->frameGeometry();
    return kcdialoglook::group(player->frameGeometry(), others);
}

// Every dialog of the player wears the dark look and opens centred on the
// player (on the screen while the player is hidden).
int run(QDialog &dialog)
{
    kcdialoglook::apply(&dialog);
    kcdialoglook::place(&dialog, playerFrame());
    return dialog.exec();
}

// Every box reads its text as written: the boxes quote file names, titles
// and skin names, which Qt would read as markup, opening any file an <img>
// in them names.
void showPlainly(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

QMessageBox::StandardButton box(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox message(icon, title, QString(), buttons, parent);
    showPlainly(message, text);
    message.setDefaultButton(defaultButton);
    // As Qt's own boxes answer: Cancel when the box went without a button.
    if (run(message) == -1)
        return QMessageBox::Cancel;
    return message.standardButton(message.clickedButton());
}

// Qt's file dialog; saving, it gives its default suffix to every name that
// does not end with it, "Live 5.30" too (Qt gives it only to names without
// a dot), before it asks whether an existing file is to be replaced.
class SuffixingFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString ending = QLatin1Char('.') + defaultSuffix();
        if (name && acceptMode() == AcceptSave && !defaultSuffix().isEmpty()) {
            const QString typed = name->text();
            if (!typed.isEmpty() && !typed.endsWith(ending, Qt::CaseInsensitive) &&
                !QFileInfo(directory().filePath(typed)).isDir())
                name->setText(typed + ending);
        }
        QFileDialog::accept();
    }
};

// Qt's own file dialog, which takes the dark look and the place of the
// other dialogs (the desktop's would stand light wherever its toolkit puts
// it). AnyFile asks for a file to save.
QStringList chooseFiles(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                        QFileDialog::FileMode mode, const QString &suffix = QString())
{
    SuffixingFileDialog dialog(parent, caption, start, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    // Given before the dialog's own question about replacing a file.
    dialog.setDefaultSuffix(suffix);
    // The detail view's size, type and date show whole; the name takes the
    // rest of the width.
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (run(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
} // namespace

QStringList KcMessageBoxes::openFileNames(QWidget *parent, const QString &caption, const QString &filter)
{
    const QStringList files =
        chooseFiles(parent, caption, folder.start(), filter, QFileDialog::ExistingFiles);
    folder.chosen(files.value(0));
    return files;
}

QString KcMessageBoxes::openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    const QString file =
        chooseFiles(parent, caption, folder.start(), filter, QFileDialog::ExistingFile).value(0);
    folder.chosen(file);
    return file;
}

QString KcMessageBoxes::saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                     const QString &suffix, const QString &proposedName)
{
    const QString start =
        proposedName.isEmpty() ? folder.start() : QDir(folder.start()).filePath(proposedName);
    const QString file = chooseFiles(parent, caption, start, filter, QFileDialog::AnyFile, suffix).value(0);
    folder.chosen(file);
    return file;
}

void KcMessageBoxes::critical(const QString &title, const QString &text)
{
    box(QMessageBox::Critical, nullptr, title, text, QMessageBox::Ok);
}

void KcMessageBoxes::warning(QWidget *parent, const QString &title, const QString &text)
{
    box(QMessageBox::Warning, parent, title, text, QMessageBox::Ok);
}

void KcMessageBoxes::notice(QWidget *parent, const QString &title, const QString &text)
{
    // A notice while another shows joins it: a box over the other would hide it.
    if (openNotice) {
        noticeTexts << text;
        openNotice->setText(noticeTexts.join(QLatin1String("\n\n")));
        return;
    }
    noticeTexts = QStringList{text};
    openNotice = new QMessageBox(QMessageBox::Warning, title, QString(), QMessageBox::Ok, parent);
    showPlainly(*openNotice, text);
    openNotice->setAttribute(Qt::WA_DeleteOnClose);
    openNotice->setWindowModality(Qt::NonModal);
    kcdialoglook::apply(openNotice);
    kcdialoglook::place(openNotice, playerFrame());
    openNotice->show();
}

void KcMessageBoxes::withdrawNotice(const QString &text)
{
    if (!openNotice || !noticeTexts.removeOne(text))
        return;
    if (noticeTexts.isEmpty())
        openNotice->close();
    else
        openNotice->setText(noticeTexts.join(QLatin1String("\n\n")));
}

QMessageBox::StandardButton KcMessageBoxes::question(QWidget *parent, const QString &title,
                                                     const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return box(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

int KcMessageBoxes::exec(Dialog dialog, QWidget *parent, const QVariant &input, QVariant *output)
{
    QVariant result;
    int code = QDialog::Rejected;
    switch (dialog) {
    case AboutDialog: {
        KcAboutKestrellaDialog about(parent);
        code = run(about);
        break;
    }
    case TrackInfoDialog: {
        KcTrackInfoDialog info(parent);
        info.setTrack(input.value<QSharedPointer<sdk::playlist::KiPlaylistItem>>());
        code = run(info);
        break;
    }
    case PresetsEditor: {
        KcEqualizerPresetsEditor presets(parent);
        code = run(presets);
        break;
    }
    case EffectsWindow: {
        KcEqualizerSettingsWindow effects(parent);
        code = run(effects);
        break;
    }
    case AddStationDialog: {
        KcAddStationDialog station(parent);
        code = run(station);
        result = QStringList({station.title(), station.url()});
        break;
    }
    case TemplateEditor: {
        KcTemplateEditor editor(parent);
        editor.setText(input.toString());
        code = run(editor);
        result = editor.text();
        break;
    }
    case FolderSelector: {
        KcFolderSelector selector(parent);
        code = run(selector);
        result = QVariantMap({{QStringLiteral("paths"), QStringList(selector.selectedPaths().keys())},
                              {QStringLiteral("recursive"), selector.isRecursive()}});
        break;
    }
    case NameInput: {
        const QStringList texts = input.toStringList();
        KcInputDialog ask(parent);
        // Playlist and preset names alike: the rename pencil.
        QIcon pencil(QStringLiteral(":/Images/RenameIcon_16.png"));
        pencil.addFile(QStringLiteral(":/Images/RenameIcon_32.png"));
        ask.setWindowIcon(pencil);
        ask.setWindowTitle(texts.value(0));
        ask.setLabelText(texts.value(1));
        ask.setText(texts.value(2));
        code = run(ask);
        result = ask.text();
        break;
    }
    case SettingsDialog: {
        KcPlayerSettingsDialog settings(parent);
        settings.setCurrentPage(input.toInt());
        settings.activateWindow();
        code = run(settings);
        break;
    }
    }
    if (output)
        *output = result;
    return code;
}
