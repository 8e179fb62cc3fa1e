#include "library/kclibraryentity.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QSet>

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

} // namespace

void KcLibraryEntity::setHashWatcher(QObject *watcher)
{
    QMutexLocker locker(&hashWatching);
    hashWatcher = watcher;
}

QString KcLibraryEntity::sharedExtension(const QString &extension)
{
    // Bounded: odd names beyond the first few hundred extensions stay apart.
    static QMutex mutex;
    static QSet<QString> known;
    QMutexLocker locker(&mutex);
    if (const auto found = known.constFind(extension); found != known.cend())
        return *found;
    if (known.size() < 256)
        known.insert(extension);
    return extension;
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
    change(m_originalTitle, originalTitle);
}

void KcLibraryEntity::setFile(const QString &file)
{
    if (m_file == file)
        return;
    const QString oldHash = m_hash;
    {
        QMutexLocker locker(&m_fieldsMutex);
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
        QMutexLocker locker(&m_fieldsMutex);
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
    change(m_fileExtension, sharedExtension(fileExtension));
}

void KcLibraryEntity::setPlaysCount(const int &playsCount)
{
    change(m_playsCount, playsCount);
}

void KcLibraryEntity::setLastPlays(const QDateTime &lastPlays)
{
    change(m_lastPlays, lastPlays);
}

void KcLibraryEntity::announceHash(const QString &oldHash)
{
    Q_EMIT signalChanged();
    if (m_hash == oldHash)
        return;
    Q_EMIT signalHashChanged(oldHash, m_hash);
    QMutexLocker locker(&hashWatching);
    if (hashWatcher)
        QMetaObject::invokeMethod(hashWatcher, "onTrackHashChanged", Qt::QueuedConnection, Q_ARG(QString, oldHash),
                                  Q_ARG(QString, m_hash));
}

} // namespace library
