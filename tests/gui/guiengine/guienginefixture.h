#ifndef GUIENGINEFIXTURE_H
#define GUIENGINEFIXTURE_H

#include "common/kimodalboxes.h"
#include "storedplaylist.h"

#include <QFileInfo>
#include <QPointer>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <memory>

class FakeSoundEngine;
class KcGuiEngine;

namespace sdk::playlist
{
class KiPlaylistItem;
}

// Puts every text of the GUI engine's context in angle brackets: a text
// that is retranslated shows them.
class BracketTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return qstrcmp(context, "KcGuiEngine") == 0 ? QStringLiteral("<%1>").arg(QLatin1String(sourceText))
                                                    : QString();
    }
    bool isEmpty() const override { return false; }
};

// Modal questions answered by the test: each call is recorded as its title
// (or dialog number) and answered by the function set for its kind, else
// as a user who cancels.
class ScriptedBoxes : public KiModalBoxes
{
public:
    void critical(const QString &title, const QString &) override { calls << title; }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        calls << title + ": " + text;
    }
    void notice(QWidget *parent, const QString &title, const QString &text) override
    {
        noticeParent = parent;
        warning(parent, title, text);
    }
    void withdrawNotice(const QString &text) override { calls << "withdrawn: " + text; }
    QMessageBox::StandardButton question(QWidget *, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton defaultButton) override
    {
        calls << title;
        questions << text;
        return answer ? answer() : defaultButton;
    }
    QStringList openFileNames(QWidget *, const QString &caption, const QString &) override
    {
        calls << caption;
        return files;
    }
    QString openFileName(QWidget *, const QString &caption, const QString &) override
    {
        calls << caption;
        return files.value(0);
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &filter, const QString &suffix,
                         const QString &proposedName) override
    {
        calls << caption;
        saveFilter = filter;
        saveSuffix = suffix;
        proposed = proposedName;
        // As the file dialog answers: a name typed without a suffix gets it.
        const QString file = files.value(0);
        return file.isEmpty() || suffix.isEmpty() || !QFileInfo(file).suffix().isEmpty()
                   ? file
                   : file + '.' + suffix;
    }
    int exec(Dialog dialog, QWidget *, const QVariant &, QVariant *output) override
    {
        calls << QString::number(dialog);
        if (output)
            *output = dialogOutput;
        return dialogResult;
    }

    QStringList calls;
    // The parent of the last notice, while it exists.
    QPointer<QWidget> noticeParent;
    // The texts of the questions asked.
    QStringList questions;
    std::function<QMessageBox::StandardButton()> answer;
    QStringList files;
    QString saveFilter;
    QString saveSuffix;
    QString proposed;
    int dialogResult = 0;
    QVariant dialogOutput;
};

// The GUI engine of the test process, the fake sound engine as the active
// engine and the playlist manager over databases of the test. Built with
// the shipped Default skin, or without a skin (the "Any skin not found!"
// box then goes to the modal-box recorder).
class GuiEngineFixture
{
public:
    explicit GuiEngineFixture(bool withSkin = false);
    // Lets go of the databases while the application still exists: the
    // objects they keep must not outlive it until the exit handlers run.
    ~GuiEngineFixture();

    // A new database holding tracks in one playlist, loaded into the
    // playlist manager, active and selected, its first item current.
    void load(const QList<StoredPlaylist::Track> &tracks);
    QSharedPointer<sdk::playlist::KiPlaylistItem> item(int index) const;
    // The database of the last load.
    QSharedPointer<kdb::KcDatabase> database() const { return stored->db; }
    // An empty file in the test folder.
    QString file(const QString &name);

    QTemporaryDir dir;
    FakeSoundEngine *sound = nullptr;
    KcGuiEngine *gui = nullptr;
    ulong playlistId = 0;

private:
    std::unique_ptr<StoredPlaylist> stored;
    int databases = 0;
};

#endif // GUIENGINEFIXTURE_H
