#include "library/kclibraryentity.h"

#include "common/kchandovertarget.h"
#include "library/kctaglimits.h"
#include "sdk/kclocalfilename.h"

#include <QCryptographicHash>
#include <QList>
#include <QMetaMethod>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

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
    return QString::fromLatin1(
        QCryptographicHash::hash(KcLocalFileName::encode(text), QCryptographicHash::Md5).toHex());
}

// A held hash text. An addition holds one for every track and lets them go
// once the tracks are stored: sized like the block its made text takes (see
// heldHash()), the holder leaves no pages of a common size partly used.
struct KcLibraryEntity::HeldHash {
    explicit HeldHash(const QString &hash) : text(hash) {}

    QString text;
    std::byte room[104 - sizeof(QString)];
};

namespace
{

QMutex hashWatching;
QPointer<QObject> hashWatcher;
// To the watcher's thread; dropped with the watcher.
KcHandOver hashWatcherHandOver;
// Changes of hashes (old, new) not yet taken by the watcher's thread.
QList<std::pair<QString, QString>> hashChanges;

// On the watcher's thread: every change that waits, to the watcher's slot.
// The call carries nothing: the changes are taken under the lock.
void deliverHashChanges()
{
    QPointer<QObject> watcher;
    QList<std::pair<QString, QString>> taken;
    {
        QMutexLocker locker(&hashWatching);
        watcher = hashWatcher;
        taken.swap(hashChanges);
    }
    if (!watcher)
        return;
    static const QByteArray signature =
        QMetaObject::normalizedSignature("onTrackHashChanged(QString,QString)");
    const QMetaMethod slot = watcher->metaObject()->method(watcher->metaObject()->indexOfMethod(signature));
    for (const auto &[oldHash, newHash] : std::as_const(taken))
        slot.invoke(watcher, Qt::DirectConnection, Q_ARG(QString, oldHash), Q_ARG(QString, newHash));
}

// Guard the hashes made on demand, a few locks for all entities (two may
// share one), so that a thread waits only for threads at the same lock, not
// for every thread that makes a hash: the GUI thread letting go of an
// addition's hashes does not wait for a reader, preempted on a busy machine,
// that holds the lock of another track. Taken after an entity's fields lock.
QMutex &madeHashes(const void *entity)
{
    static QMutex locks[61];
    return locks[qHash(quintptr(entity)) % std::size(locks)];
}

// makeHash(file, start) as an entity holds it. An addition makes one for
// every track and lets them go once the tracks are stored; the allocator
// gives memory back a page at a time, and only pages of one size of block.
// Held in a block of a size that the texts and objects that stay seldom
// have, the made hashes leave no pages of the common sizes partly used.
QString heldHash(const QString &file, int start)
{
    QString hash;
    hash.reserve(44);
    hash.append(KcLibraryEntity::makeHash(file, start));
    return hash;
}

// Whether hash is makeHash(file, start), without the texts makeHash builds.
bool isHashOf(const QString &hash, const QString &file, int start)
{
    if (file.contains(u'%'))
        return hash == KcLibraryEntity::makeHash(file, start);
    QByteArray text = file.toUtf8();
    text.replace('\\', '/');
    text += ':';
    text += QByteArray::number(start);
    return hash == QLatin1StringView(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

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

QString KcLibraryEntity::compact(const QString &text)
{
    if (text.capacity() <= text.size())
        return text;
    return QString(text.constData(), text.size());
}

void KcLibraryEntity::setHashWatcher(QObject *watcher)
{
    QMutexLocker locker(&hashWatching);
    hashWatcher = watcher;
    hashWatcherHandOver = watcher ? (new KcHandOverTarget(watcher))->handOver() : KcHandOver();
    // The call posted for changes that wait went with an earlier watcher.
    if (!hashChanges.isEmpty())
        hashWatcherHandOver.post(deliverHashChanges);
}

QMutex &KcLibraryEntity::fieldsMutex() const
{
    static QMutex locks[61];
    return locks[qHash(quintptr(this)) % std::size(locks)];
}

const QString &KcLibraryEntity::hash() const
{
    static const QString none;
    if (!m_madeHash)
        return m_hash ? m_hash->text : none;
    QMutexLocker locker(&madeHashes(this));
    if (!m_hash)
        m_hash = std::make_unique<HeldHash>(heldHash(m_file, start()));
    return m_hash->text;
}

QString KcLibraryEntity::storedHash() const
{
    if (!m_madeHash)
        return m_hash ? m_hash->text : QString();
    {
        QMutexLocker locker(&madeHashes(this));
        if (m_hash)
            return m_hash->text;
    }
    return makeHash(m_file, start());
}

void KcLibraryEntity::releaseHash()
{
    std::unique_ptr<HeldHash> released;
    QMutexLocker locker(&fieldsMutex());
    QMutexLocker made(&madeHashes(this));
    if (m_madeHash)
        released = std::move(m_hash);
}

void KcLibraryEntity::adoptStoredHash(const QString &stored)
{
    m_madeHash = isHashOf(stored, m_file, start());
    if (m_madeHash || stored.isNull())
        m_hash.reset();
    else
        m_hash = std::make_unique<HeldHash>(stored);
}

void KcLibraryEntity::holdHash(const QString &hash)
{
    // A text held before keeps its place: a reference hash() gave stays
    // valid and reads the new hash.
    if (m_hash)
        m_hash->text = hash;
    else
        m_hash = std::make_unique<HeldHash>(hash);
    m_madeHash = true;
}

const QString &KcLibraryEntity::fileExtension() const
{
    return m_fileExtension ? extensions[m_fileExtension] : note(&Notes::fileExtension);
}

void KcLibraryEntity::setType(const int &type)
{
    setNote(&Notes::type, type);
}

void KcLibraryEntity::setTitle(const QString &title)
{
    change(m_title, compact(KcTagLimits::shortText(title)));
}

void KcLibraryEntity::setOriginalTitle(const QString &originalTitle)
{
    setNote(&Notes::originalTitle, originalTitle);
}

void KcLibraryEntity::setFile(const QString &file)
{
    if (m_file == file)
        return;
    const QString oldHash = hash();
    const QString newHash = heldHash(file, start());
    const QString kept = compact(file);
    {
        QMutexLocker locker(&fieldsMutex());
        QMutexLocker made(&madeHashes(this));
        m_file = kept;
        holdHash(newHash);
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
    if (this->start() == start)
        return;
    const QString oldHash = hash();
    const QString newHash = heldHash(m_file, start);
    {
        QMutexLocker locker(&fieldsMutex());
        QMutexLocker made(&madeHashes(this));
        notes().start = start;
        holdHash(newHash);
    }
    announceHash(oldHash);
}

void KcLibraryEntity::setRating(const int &rating)
{
    setNote(&Notes::rating, rating);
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
    setNote(&Notes::playsCount, playsCount);
}

void KcLibraryEntity::setLastPlays(const QDateTime &lastPlays)
{
    setNote(&Notes::lastPlays, lastPlays);
}

const KcLibraryEntity::Notes &KcLibraryEntity::noNotes()
{
    static const Notes none;
    return none;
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
    const QString newHash = hash();
    if (newHash == oldHash)
        return;
    Q_EMIT signalHashChanged(oldHash, newHash);
    // An entity given its first hash is in no cache under an older one: the
    // watcher has nothing to move (an addition gives every new track one).
    if (oldHash.isEmpty())
        return;
    QMutexLocker locker(&hashWatching);
    if (!hashWatcher)
        return;
    hashChanges.append({oldHash, newHash});
    if (hashChanges.size() == 1)
        hashWatcherHandOver.post(deliverHashChanges);
}

} // namespace library
