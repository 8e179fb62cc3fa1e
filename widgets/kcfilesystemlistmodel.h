#ifndef KCFILESYSTEMLISTMODEL_H
#define KCFILESYSTEMLISTMODEL_H

#include "common/kchandovertarget.h"

#include <QAbstractListModel>
#include <QDir>
#include <QIcon>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// One row of the file-system list.
struct KcFileSystemEntry {
    // What a row is; the kind role answers it as an int.
    enum class Kind {
        File = 1,
        Folder = 2, // a link to a folder included
        Link = 3,   // any other link, or the up entry of a drive root
    };

    Kind kind = Kind::File;
    QString name;
    qint64 size = 0;
    QString path;
};

// A flat list of one folder's entries (folders, files, links) or of the
// drives, for browsing folders in the playlist view. Listings are read on
// the file-system pool (KcFileSystemPool), never on the GUI thread, so that
// a folder on a mount that does not answer holds only its own reading: the
// shown listing stays until the reading asked for last answers, and a
// reading asked for after it replaces it. A listing leaves hidden entries
// out and is ordered as a user looks for it: the up entry, the folders, then
// the files, each by name without regard to case. A folder's kind comes
// from the listing itself: folders are not looked at (their size is 0), so
// that listing a folder that holds a dead mount never touches the mount.
// Icons are looked up when a row first shows them and shared per suffix.
// Roles: the display role the name, the decoration role the icon, and those
// of Role; anything else is empty. GUI thread only.
class KcFileSystemListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Role {
        Size = 33, // qint64
        Path = 34,
        Kind = 35, // KcFileSystemEntry::Kind as an int
    };

    // Reads the process's current folder. Deleting the model drops the
    // readings under way without waiting for them.
    explicit KcFileSystemListModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // These read through the index, so they take proxy indexes as well.
    static QString filePath(const QModelIndex &index);
    static bool isFile(const QModelIndex &index);
    static bool isDir(const QModelIndex &index);
    static bool isLink(const QModelIndex &index);

public Q_SLOTS:
    void setReadOnly(bool enable);
    // Reads the folder at path (relative to the working folder) and shows
    // it when it is one; the listing stays when it is not. ".." while a
    // drive root is shown reads the drives. False, and nothing read, for an
    // empty path. listingDone answers.
    bool setCurrentPath(QString path);
    // Reads the shown folder (or the drives) again.
    void initModel();
    // Reads the folder of a folder row; false for anything else.
    bool moveByIndex(QModelIndex index);
    void relayout();

Q_SIGNALS:
    // The reading asked for last ended: listed when path (as asked) is
    // shown now, false when it is no folder. A reading replaced by a later
    // one before it ended is not answered.
    void listingDone(const QString &path, bool listed);

public:
    // Called by a reading on its thread before it touches path; tests stall
    // it to stand for a mount that does not answer.
    static std::function<void(const QString &path)> beforeReading;

private:
    // What a reading found, handed over whole to the GUI thread.
    struct Listing {
        // The path is a folder (or the drives were read).
        bool found = false;
        bool drives = false;
        // Absolute and clean.
        QString path;
        bool driveRoot = false;
        std::vector<KcFileSystemEntry> entries;
    };
    // On a thread of the pool.
    static Listing readListing(const QString &path, bool drives, const QStringList &filters);
    void read(const QString &path, bool drives);
    void show(const QString &asked, Listing &listing);
    QIcon iconOf(const KcFileSystemEntry &entry) const;

    std::vector<KcFileSystemEntry> entries;
    QStringList nameFilters;
    bool readOnly = true;
    QDir directory;
    bool showDrives = false;
    bool atDriveRoot = false;
    // The number of the reading asked for last, shared with the readings:
    // one replaced before it starts is spared, and its answer is dropped.
    std::shared_ptr<std::atomic<quint64>> latest;
    // Where the readings hand their listings; one that answers after the
    // model went is dropped.
    KcHandOverTarget listings{this};
};

#endif // KCFILESYSTEMLISTMODEL_H
