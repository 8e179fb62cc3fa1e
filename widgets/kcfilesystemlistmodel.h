#ifndef KCFILESYSTEMLISTMODEL_H
#define KCFILESYSTEMLISTMODEL_H

#include <QAbstractListModel>
#include <QDir>
#include <QIcon>
#include <QStringList>

#include <vector>

// One row of the file-system list.
struct KcFileSystemEntry {
    // 1 file, 2 folder (a link to a folder included), 3 other link, or the
    // up entry of a drive root.
    int kind = 1;
    QString name;
    qint64 size = 0;
    QString path;
};

// A flat list of one folder's entries (folders, files, links) or of the
// drives, for browsing folders in the playlist view. Listings are read on
// the GUI thread without hidden entries and ordered as a user looks for
// them: the up entry, the folders, then the files, each by name without
// regard to case; icons are looked up
// when a row first shows them and shared per suffix. Roles: 0 name, 1 icon,
// 33 size (qint64), 34 path, 35 kind; anything else is empty. GUI thread
// only.
class KcFileSystemListModel : public QAbstractListModel
{
    Q_OBJECT
public:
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

public Q_SLOTS:
    void setReadOnly(bool enable);
    // Shows the folder at path; false (listing kept) when it is no folder.
    // ".." while a drive root is shown lists the drives.
    bool setCurrentPath(QString path);
    // Reads the listing again.
    void initModel();
    // Enters the folder of a kind-2 row; false for anything else.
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
