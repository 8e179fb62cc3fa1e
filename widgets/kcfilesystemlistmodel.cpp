/*
 * Reads a folder or the list of drives on a pool thread and puts the finished listing into a list
 * model in a single reset. Requests end in read(), which numbers them and queues readListing();
 * the result is posted back to the GUI thread, where show() swaps the rows and emits listingDone.
 * The shared number is compared before the reading and again before showing, so a request
 * overtaken by a later one leaves the rows alone.
 */
#include "widgets/kcfilesystemlistmodel.h"

#include "common/kcfilesystempool.h"

#include <QFileIconProvider>
#include <QHash>

#include <algorithm>

namespace
{

using Kind = KcFileSystemEntry::Kind;

// An invalid index gives an empty variant and so 0, which is no Kind, as these start at 1;
// isFile(), isDir() and isLink() are then false.
int kindOf(const QModelIndex &index)
{
    return index.data(int(KcFileSystemListModel::Role::Kind)).toInt();
}

struct SharedIconProvider : QFileIconProvider {
    SharedIconProvider() { setOptions(DontUseCustomDirectoryIcons); }
};

// One provider for every model; created on first use, after the
// application object exists.
QFileIconProvider &iconProvider()
{
    static SharedIconProvider provider;
    return provider;
}

// A folder's kind is known from the listing; only other entries are looked
// at for their size (and a link for what it points to).
KcFileSystemEntry entryOf(const QFileInfo &info, const QString &path)
{
    KcFileSystemEntry entry;
    // isDir() follows links, so it is asked first: the other way round, a link to a folder would
    // be a Link and moveByIndex() would refuse it.
    entry.kind = info.isDir() ? Kind::Folder : info.isSymLink() ? Kind::Link : Kind::File;
    // A root or a drive such as "C:/" has no file name; its path is shown instead.
    entry.name = info.fileName().isEmpty() ? info.filePath() : info.fileName();
    entry.size = entry.kind == Kind::Folder ? 0 : info.size();
    entry.path = path;
    return entry;
}

void sortListing(std::vector<KcFileSystemEntry> &entries)
{
    // The name is tested before the kind because a drive root's up entry is a Link and would
    // otherwise rank 2, among the files.
    const auto rank = [](const KcFileSystemEntry &entry) {
        if (entry.name == QLatin1String(".."))
            return 0;
        return entry.kind == Kind::Folder ? 1 : 2;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&rank](const KcFileSystemEntry &a, const KcFileSystemEntry &b) {
                         if (rank(a) != rank(b))
                             return rank(a) < rank(b);
                         const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
                         // Names equal but for case, such as "a" and "A", fall through to the
                         // case-sensitive compare, which puts "A" first whatever order the folder
                         // was read in.
                         return byName != 0 ? byName < 0 : a.name < b.name;
                     });
}

} // namespace

std::function<void(const QString &path)> KcFileSystemListModel::beforeReading;

KcFileSystemListModel::KcFileSystemListModel(QObject *parent)
    : QAbstractListModel(parent), latest(std::make_shared<std::atomic<quint64>>(0))
{
    setCurrentPath(QDir::currentPath());
}

QModelIndex KcFileSystemListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= int(entries.size()))
        return QModelIndex();
    return createIndex(row, column);
}

int KcFileSystemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries.size());
}

QVariant KcFileSystemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0 || index.row() >= int(entries.size()))
        return QVariant();
    const KcFileSystemEntry &entry = entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case Qt::DecorationRole:
        return iconOf(entry);
    case int(Role::Size):
        return entry.size;
    case int(Role::Path):
        return entry.path;
    case int(Role::Kind):
        return int(entry.kind);
    default:
        return QVariant();
    }
}

bool KcFileSystemListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

Qt::ItemFlags KcFileSystemListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (!readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

QString KcFileSystemListModel::filePath(const QModelIndex &index)
{
    return index.data(int(Role::Path)).toString();
}

bool KcFileSystemListModel::isFile(const QModelIndex &index)
{
    return kindOf(index) == int(Kind::File);
}

bool KcFileSystemListModel::isDir(const QModelIndex &index)
{
    return kindOf(index) == int(Kind::Folder);
}

bool KcFileSystemListModel::isLink(const QModelIndex &index)
{
    return kindOf(index) == int(Kind::Link);
}

void KcFileSystemListModel::setReadOnly(bool enable)
{
    readOnly = enable;
}

bool KcFileSystemListModel::setCurrentPath(QString path)
{
    // An up row elsewhere carries its folder's full path, as in "/music/..", so the bare ".."
    // stands for the drives only at a drive root; otherwise read() resolves it like any relative
    // path.
    const bool drives = atDriveRoot && path == QLatin1String("..");
    if (!drives && path.isEmpty())
        return false;
    read(path, drives);
    return true;
}

void KcFileSystemListModel::initModel()
{
    read(directory.path(), showDrives);
}

void KcFileSystemListModel::read(const QString &path, bool drives)
{
    const quint64 serial = ++*latest;
    // Resolving against the working folder touches nothing.
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // One reading of a folder at a time: a folder that does not answer is
    // read once however often it is asked for.
    KcFileSystemPool::instance().start(drives ? QStringLiteral("/") : absolute,
                                       [this, answers = listings.handOver(), latest = latest, serial,
                                        asked = path, absolute, drives, filters = nameFilters] {
                                           // Only the posted function below uses the model
                                           // pointer: the model may be gone while this runs on the
                                           // pool thread, so everything here works on captured
                                           // copies.
                                           if (serial != *latest)
                                               return;
                                           auto listing = std::make_shared<Listing>(
                                               readListing(absolute, drives, filters));
                                           answers.post([this, latest, serial, asked, listing] {
                                               // Checked again on the GUI thread, where read()
                                               // raises the number, so no later request can slip in
                                               // between the check and show().
                                               if (serial == *latest)
                                                   show(asked, *listing);
                                           });
                                       });
}

KcFileSystemListModel::Listing KcFileSystemListModel::readListing(const QString &path, bool drives,
                                                                  const QStringList &filters)
{
    Listing listing;
    listing.drives = drives;
    listing.path = path;
    if (beforeReading)
        beforeReading(path);
    if (drives) {
        listing.found = true;
        for (const QFileInfo &drive : QDir::drives())
            listing.entries.push_back(entryOf(drive, drive.absoluteFilePath()));
        return listing;
    }
    if (!QFileInfo(path).isDir())
        return listing;
    listing.found = true;
    const QDir directory(path);
    // A drive root such as "C:/"; Linux has none, "/" is a plain root.
    listing.driveRoot = path.mid(1) == QLatin1String(":/");
    // Its bare ".." path is what setCurrentPath() takes for the drives and what leaves the row
    // without an icon.
    if (listing.driveRoot)
        listing.entries.push_back({Kind::Link, QStringLiteral(".."), 0, QStringLiteral("..")});
    QDir::Filters filter = QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDot;
    if (directory.isRoot())
        filter |= QDir::NoDotDot;
    const QFileInfoList listed = directory.entryInfoList(filters, filter, QDir::Unsorted);
    listing.entries.reserve(listing.entries.size() + listed.size());
    for (const QFileInfo &info : listed) {
        const bool up = info.fileName() == QLatin1String("..");
        // read() cleans this path, so the up row of "/music/rock" holds "/music/rock/.." and leads
        // to "/music".
        listing.entries.push_back(entryOf(info, up ? path + QStringLiteral("/..") : info.absoluteFilePath()));
    }
    sortListing(listing.entries);
    return listing;
}

void KcFileSystemListModel::show(const QString &asked, Listing &listing)
{
    if (listing.found) {
        beginResetModel();
        entries = std::move(listing.entries);
        showDrives = listing.drives;
        // The drives leave directory at the folder shown before; initModel() tells the two apart
        // by showDrives.
        if (!listing.drives) {
            directory.setPath(listing.path);
            atDriveRoot = listing.driveRoot;
        }
        endResetModel();
    }
    // Sent after the reset, so a slot already sees the new rows; a path that is no folder gets
    // here with the old rows intact.
    Q_EMIT listingDone(asked, listing.found);
}

bool KcFileSystemListModel::moveByIndex(QModelIndex index)
{
    if (!index.isValid() || index.column() != 0 || index.row() >= rowCount() || !isDir(index))
        return false;
    // True says only that a reading was asked for; the rows change later.
    return setCurrentPath(filePath(index));
}

void KcFileSystemListModel::relayout()
{
    // No row moves: the two signals only make attached views lay out and repaint.
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

QIcon KcFileSystemListModel::iconOf(const KcFileSystemEntry &entry) const
{
    if (entry.path == QLatin1String(".."))
        return QIcon();
    if (entry.kind == Kind::Folder)
        return iconProvider().icon(QFileIconProvider::Folder);
    // Icons by suffix: the provider may read a file's header to find its type.
    static QHash<QString, QIcon> bySuffix;
    // "a.MP3" and "b.mp3" share one icon, looked up from the first such file shown; names without
    // a suffix share one too.
    const QString suffix = QFileInfo(entry.name).suffix().toLower();
    auto found = bySuffix.constFind(suffix);
    if (found == bySuffix.constEnd())
        found = bySuffix.insert(suffix, iconProvider().icon(QFileInfo(entry.path)));
    return *found;
}
