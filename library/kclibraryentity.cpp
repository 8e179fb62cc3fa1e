#include "library/kclibraryentity.h"

#include <QCryptographicHash>
#include <QPointer>

#include <algorithm>
#include <array>

namespace library
{

KcLibraryEntity::KcLibraryEntity() = default;

KcLibraryEntity::~KcLibraryEntity() = default;

QString KcLibraryEntity::makeHash(const QString &file, int start)
{
    QString path = file;
    path.replace(u'\\', u'/');
    // Two chained arg() calls on purpose: stored hashes depend on it.
    const QString text = QString(QStringLiteral("%1:%2")).arg(path).arg(start);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

namespace
{

QMutex hashWatching;
QPointer<QObject> hashWatcher;

// The shared copies of file extensions, kept for the process: a large
// library holds a handful of distinct ones, each in every track. Slot 0
// stays empty; a copy never changes once its slot is handed out.
QMutex extensionsMutex;
std::array<QString, 256> extensions;
std::size_t extensionCount = 1;

// The slot of the extension's shared copy; 0 once all slots are taken.
quint8 extensionSlot(const QString &extension)
{
    QMutexLocker locker(&extensionsMutex);
    const auto end = extensions.cbegin() + extensionCount;
    if (const auto found = std::find(extensions.cbegin() + 1, end, extension); found != end)
        return quint8(found - extensions.cbegin());
    if (extensionCount == extensions.size())
        return 0;
    extensions[extensionCount] = extension;
    return quint8(extensionCount++);
}

} // namespace

void KcLibraryEntity::setHashWatcher(QObject *watcher)
{
    QMutexLocker locker(&hashWatching);
    hashWatcher = watcher;
}

QMutex &KcLibraryEntity::fieldsMutex() const
{
    static QMutex locks[61];
    return locks[qHash(quintptr(this)) % std::size(locks)];
}

const QString &KcLibraryEntity::fileExtension() const
{
    return m_fileExtension ? extensions[m_fileExtension] : note(&Notes::fileExtension);
}

void KcLibraryEntity::setType(const int &type)
{
    change(m_type, type);
}

void KcLibraryEntity::setTitle(const QString &title)
{
    change(m_title, title);
}

void KcLibraryEntity::setOriginalTitle(const QString &originalTitle)
{
    setNote(&Notes::originalTitle, originalTitle);
}

void KcLibraryEntity::setFile(const QString &file)
{
    if (m_file == file)
        return;
    const QString oldHash = m_hash;
    {
        QMutexLocker locker(&fieldsMutex());
        m_file = file;
        m_hash = makeHash(m_file, m_start);
    }
    announceHash(oldHash);
}

void KcLibraryEntity::setExists(const bool &exists)
{
    change(m_exists, exists);
}

void KcLibraryEntity::setYear(const int &year)
{
    change(m_year, year);
}

void KcLibraryEntity::setLength(const int &length)
{
    change(m_length, length);
}

void KcLibraryEntity::setStart(const int &start)
{
    if (m_start == start)
        return;
    const QString oldHash = m_hash;
    {
        QMutexLocker locker(&fieldsMutex());
        m_start = start;
        m_hash = makeHash(m_file, m_start);
    }
    announceHash(oldHash);
}

void KcLibraryEntity::setRating(const int &rating)
{
    change(m_rating, rating);
}

void KcLibraryEntity::setFileSize(const int &fileSize)
{
    change(m_fileSize, fileSize);
}

void KcLibraryEntity::setFileExtension(const QString &fileExtension)
{
    if (this->fileExtension() == fileExtension)
        return;
    {
        QMutexLocker locker(&fieldsMutex());
        assignFileExtension(fileExtension);
    }
    Q_EMIT signalChanged();
}

void KcLibraryEntity::setPlaysCount(const int &playsCount)
{
    change(m_playsCount, playsCount);
}

void KcLibraryEntity::setLastPlays(const QDateTime &lastPlays)
{
    setNote(&Notes::lastPlays, lastPlays);
}

KcLibraryEntity::Notes &KcLibraryEntity::notes()
{
    if (!m_notes)
        m_notes = std::make_unique<Notes>();
    return *m_notes;
}

void KcLibraryEntity::assignFileExtension(const QString &fileExtension)
{
    m_fileExtension = extensionSlot(fileExtension);
    if (!m_fileExtension)
        notes().fileExtension = fileExtension;
    else if (m_notes)
        m_notes->fileExtension.clear();
}

void KcLibraryEntity::announceHash(const QString &oldHash)
{
    Q_EMIT signalChanged();
    if (m_hash == oldHash)
        return;
    Q_EMIT signalHashChanged(oldHash, m_hash);
    // An entity given its first hash is in no cache under an older one: the
    // watcher has nothing to move (an addition gives every new track one).
    if (oldHash.isEmpty())
        return;
    QMutexLocker locker(&hashWatching);
    if (hashWatcher)
        QMetaObject::invokeMethod(hashWatcher, "onTrackHashChanged", Qt::QueuedConnection,
                                  Q_ARG(QString, oldHash), Q_ARG(QString, m_hash));
}

} // namespace library
