#ifndef KCFILESYSTEMLISTMODEL_H
#define KCFILESYSTEMLISTMODEL_H

#include <QAbstractListModel>
#include <QDir>
#include <QIcon>
#include <QStringList>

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
// the GUI thread without hidden entries and ordered as a user looks for
// them: the up entry, the folders, then the files, each by name without
// regard to case; icons are looked up when a row first shows them and shared
// per suffix. Roles: the display role the name, the decoration role the
// icon, and those of Role; anything else is empty. GUI thread only.
class KcFileSystemListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Role {
        Size = 33, // qint64
        Path = 34,
        Kind = 35, // KcFileSystemEntry::Kind as an int
    };

    // Shows the process's current folder.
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
    // Shows the folder at path; false (listing kept) when it is no folder.
    // ".." while a drive root is shown lists the drives.
    bool setCurrentPath(QString path);
    // Reads the listing again.
    void initModel();
    // Enters the folder of a folder row; false for anything else.
    bool moveByIndex(QModelIndex index);
    void relayout();

private:
    void append(const QFileInfo &info, const QString &path);
    void sortListing();
    QIcon iconOf(const KcFileSystemEntry &entry) const;

    std::vector<KcFileSystemEntry> entries;
    QStringList nameFilters;
    bool readOnly = true;
    QDir directory;
    bool showDrives = false;
    bool atDriveRoot = false;
};

#endif // KCFILESYSTEMLISTMODEL_H
