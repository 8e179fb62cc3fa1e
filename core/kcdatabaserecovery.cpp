#include "core/kcdatabaserecovery.h"

#include "common/kcsafefilewriter.h"
#include "common/kimodalboxes.h"
#include "core/kccorelog.h"
#include "library/db/kcdatabasesalvage.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistsalvage.h"
#include "platform/log/kclogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

using kdb::KcDatabase;
using kdb::KcDatabaseSalvage;

namespace
{

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

qint64 sizeOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// The file and its write-ahead log.
qint64 databaseSize(const QString &path)
{
    return sizeOf(path) + sizeOf(path + QStringLiteral("-wal"));
}

// The room an open needs besides what the write-ahead log may move into
// the file: the shared-memory index, a journal and the first pages of a new
// file.
constexpr qint64 RoomToOpen = 1024 * 1024;

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

void removeDatabase(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

QString quoted(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown << QLatin1Char('"') + name + QLatin1Char('"');
    return shown.join(QStringLiteral(", "));
}

} // namespace

// What the box says was kept and lost, with the playlists whose names or
// entries' places were lost.
QString KcDatabaseRecovery::summary(const kdb::KcSalvagedTable &tracks, const kdb::KcSalvagedTable &entries,
                                    const playlist::KcPlaylistSalvage::Adopted &adopted)
{
    QString text;
    if (tracks.lost > 0 || entries.lost > 0)
        text =
            tr("The database of the library and the playlists was damaged. Kestrella rebuilt it from what "
               "could still be read: %1 tracks and %2 playlist entries were kept, and about %3 tracks and %4 "
               "playlist entries were lost.")
                .arg(tracks.kept)
                .arg(entries.kept)
                .arg(tracks.lost)
                .arg(entries.lost);
    else if (!adopted.renamed.isEmpty())
        text = tr("The database of the library and the playlists was damaged. Kestrella rebuilt it from what "
                  "could still be read: %1 tracks and %2 playlist entries were kept, and only the names of "
                  "playlists were lost.")
                   .arg(tracks.kept)
                   .arg(entries.kept);
    else
        text = tr("The database of the library and the playlists was damaged. Kestrella rebuilt it from what "
                  "could still be read: %1 tracks and %2 playlist entries were kept, and nothing was lost.")
                   .arg(tracks.kept)
                   .arg(entries.kept);
    if (!adopted.renamed.isEmpty())
        text +=
            QStringLiteral("\n\n") +
            tr("Playlists whose names could not be read: %1. Their entries are kept, each in its old order, "
               "in %2.")
                .arg(adopted.renamed.size())
                .arg(quoted(adopted.renamed));
    if (!adopted.unlisted.isEmpty())
        text += QStringLiteral("\n\n") +
                tr("Entries whose place in a playlist could not be read are in the playlist \"%1\".")
                    .arg(adopted.unlisted);
    return text;
}

KcDatabaseRecovery::KcDatabaseRecovery(const QString &dataPath, KiModalBoxes *boxes,
                                       std::function<bool()> quitAsked)
    : m_path(QDir(dataPath).filePath(QStringLiteral("database.data"))), m_boxes(boxes),
      m_quitAsked(std::move(quitAsked))
{
}

KcDatabaseRecovery::~KcDatabaseRecovery()
{
    if (m_check.valid())
        m_check.wait();
}

void KcDatabaseRecovery::refuse(const QString &text)
{
    KcLogger::warning(QStringLiteral("general"), QStringLiteral("KcDatabaseRecovery: ") + text);
    m_boxes->critical(tr("Fatal error"), text);
}

bool KcDatabaseRecovery::open()
{
    const QFileInfo file(m_path);
    const QFileInfo folder(file.absolutePath());
    // SQLite needs to write the file and, for its journals, the folder. A
    // mode without the owner's write bit is the user's wish even where the
    // process could write anyway.
    const auto writable = [](const QFileInfo &info) {
        return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
    };
    if (!writable(folder) || (file.isFile() && !writable(file))) {
        refuse(tr("The database \"%1\" cannot be written: the file or its folder is read-only. Kestrella "
                  "does not make your files writable; make them writable and start it again.")
                   .arg(native(m_path)));
        return false;
    }
    if (file.isDir()) {
        m_damaged = true;
        return true;
    }
    const bool existed = file.exists();
    try {
        m_db = KcDatabase::open(m_path);
    } catch (const kdb::KexDbException &error) {
        if (!error.isDamage()) {
            refuseOpen(error);
            return false;
        }
        qCWarning(lcCore).noquote() << "KcDatabaseRecovery::open:" << error.what();
        m_damaged = true;
        return true;
    }
    // Opened on a disk without room (a write-ahead log a killed player
    // left, read without a write): the player runs, but keeps nothing.
    if (const Room room = roomToOpen(); room.available >= 0 && room.available < room.needed) {
        const QString text = tr("The disk that holds \"%1\" is full: %2 MB are free there. Kestrella "
                                "started, but it cannot keep "
                                "what you change (tracks added, playlists, settings) until about %3 MB are "
                                "free. Free some room "
                                "on that disk.")
                                 .arg(native(QFileInfo(m_path).absolutePath()), megabytes(room.available),
                                      megabytes(room.needed));
        KcLogger::warning(QStringLiteral("general"), QStringLiteral("KcDatabaseRecovery: ") + text);
        m_boxes->warning(nullptr, tr("Full disk"), text);
    }
    // A new file has nothing to check. The check runs on a thread of its
    // own, not on the file-system pool: the start and every write wait for
    // its verdict, so it keeps the normal scheduling class (the pool's
    // threads run at the background class), and the recovery joins it
    // (through the future) before it goes, where the pool's threads are
    // never joined.
    if (existed) {
        m_check = std::async(std::launch::async, [path = m_path] {
                      return KcDatabaseSalvage::check(path) != KcDatabaseSalvage::Verdict::Damaged;
                  }).share();
        m_db->holdWritesUntil(m_check);
    }
    return true;
}

QSharedPointer<KcDatabase> KcDatabaseRecovery::database()
{
    if (m_damaged)
        return rebuild();
    try {
        library::KcLibrarySchema::prepare(m_db);
    } catch (const kdb::KexDbException &error) {
        if (error.isDamage() || m_db->isDamaged())
            return recover();
        refuseOpen(error);
        return {};
    }
    return m_db;
}

bool KcDatabaseRecovery::soundAfterCheck()
{
    if (m_check.valid()) {
        QElapsedTimer waited;
        waited.start();
        const bool sound = m_check.get();
        KcLogger::info(
            QStringLiteral("general"),
            QStringLiteral("KcDatabaseRecovery::soundAfterCheck: the start waited %1 ms for the check "
                           "of the database: %2")
                .arg(waited.elapsed())
                .arg(sound ? QStringLiteral("sound") : QStringLiteral("damaged")));
        m_check = {};
        m_damaged = m_damaged || !sound;
    }
    if (!m_damaged)
        tellUntold();
    return !m_damaged;
}

QSharedPointer<KcDatabase> KcDatabaseRecovery::recover()
{
    // The check's own reading ends before the file is replaced.
    soundAfterCheck();
    return rebuild();
}

QString KcDatabaseRecovery::notePath() const
{
    return m_path + QStringLiteral(".note");
}

// The copy's name on the first line, the box's text after it.
KcDatabaseRecovery::Note KcDatabaseRecovery::readNote() const
{
    QFile file(notePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? Note{text, {}} : Note{text.left(end), text.mid(end + 1)};
}

bool KcDatabaseRecovery::writeNote(const Note &note) const
{
    return KcSafeFileWriter::write(notePath(), (note.copy + QLatin1Char('\n') + note.text).toUtf8()) &&
           KcDatabaseSalvage::sync(QFileInfo(m_path).absolutePath());
}

void KcDatabaseRecovery::removeNote() const
{
    QFile::remove(notePath());
}

void KcDatabaseRecovery::tell(const QString &text)
{
    m_boxes->warning(nullptr, tr("Damaged database"), text);
    if (m_quitAsked && m_quitAsked()) {
        KcLogger::warning(
            QStringLiteral("general"),
            QStringLiteral("KcDatabaseRecovery: a quit closed the box; it shows at the next start"));
        return;
    }
    removeNote();
}

void KcDatabaseRecovery::tellUntold()
{
    const Note note = readNote();
    if (!note.text.isEmpty()) {
        KcLogger::warning(QStringLiteral("general"),
                          QStringLiteral("KcDatabaseRecovery: the last rebuild was not told yet: ") +
                              note.text);
        tell(note.text);
    } else if (!note.copy.isEmpty()) {
        // A rebuild was cut off before the rename, and the file is sound
        // now: the copy it made stays as any other.
        removeNote();
    }
}

void KcDatabaseRecovery::tellDamageFound(const QSharedPointer<KcDatabase> &database, KiModalBoxes *boxes)
{
    const QWeakPointer<KcDatabase> watched = database;
    database->setDamageObserver([watched, boxes] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [watched, boxes] {
                if (watched.isNull())
                    return;
                const QString text =
                    tr("The database of the library and the playlists was found damaged while Kestrella ran. "
                       "Nothing more can be saved in it: what you change now (tracks added, playlists "
                       "renamed, entries removed) is not kept.\n\nQuit Kestrella and start it again: it "
                       "rebuilds the database from what can still be read.");
                KcLogger::warning(QStringLiteral("general"), QStringLiteral("KcDatabaseRecovery: ") + text);
                boxes->notice(nullptr, tr("Damaged database"), text);
            },
            Qt::QueuedConnection);
    });
}

KcDatabaseRecovery::Room KcDatabaseRecovery::roomToOpen() const
{
    return {QStorageInfo(QFileInfo(m_path).absolutePath()).bytesAvailable(),
            sizeOf(m_path + QStringLiteral("-wal")) + RoomToOpen};
}

void KcDatabaseRecovery::refuseOpen(const kdb::KexDbException &error)
{
    // SQLite tells a full disk as such only where a write found no room; an
    // open that could not grow its shared-memory index or make its journal
    // answers "disk I/O error" or "unable to open". The disk is asked then.
    const QString folder = QFileInfo(m_path).absolutePath();
    const auto [available, needed] = roomToOpen();
    const kdb::KeDbCause cause = error.cause();
    const bool full = cause == kdb::KeDbCause::DiskFull ||
                      ((cause == kdb::KeDbCause::Io || cause == kdb::KeDbCause::ReadOnly) && available >= 0 &&
                       available < needed);
    if (!full) {
        refuse(tr("The database \"%1\" cannot be opened: %2")
                   .arg(native(m_path), QString::fromUtf8(error.what())));
        return;
    }
    qCWarning(lcCore).noquote() << "KcDatabaseRecovery::refuseOpen:" << error.what() << "with"
                                << qMax<qint64>(available, 0) << "bytes free in" << folder;
    refuse(tr("The disk that holds \"%1\" is full: Kestrella cannot open its database \"%2\" there. It "
              "needs about %3 MB free in that folder (%4 MB are free now). Free some room on that disk and "
              "start Kestrella again; nothing was changed.")
               .arg(native(folder), QFileInfo(m_path).fileName(), megabytes(needed),
                    megabytes(qMax<qint64>(available, 0))));
}

void KcDatabaseRecovery::refuseForRoom(qint64 needed)
{
    refuse(
        tr("The database \"%1\" is damaged and could not be rebuilt: the disk is too full. Kestrella needs "
           "about %2 MB free in \"%3\" to keep a copy of the damaged file and build a sound one. Nothing "
           "was changed; free some room and start Kestrella again.")
            .arg(native(m_path), megabytes(needed), native(QFileInfo(m_path).absolutePath())));
}

QSharedPointer<KcDatabase> KcDatabaseRecovery::rebuild()
{
    const bool folder = QFileInfo(m_path).isDir();
    // A rebuild renamed into place but not told yet is told first; one cut
    // off before the rename left a copy of this very file, made again.
    const Note earlier = readNote();
    if (!earlier.text.isEmpty())
        tellUntold();
    const QFileInfo earlierCopy(earlier.copy);
    const bool ours =
        earlierCopy.isFile() && earlierCopy.absolutePath() == QFileInfo(m_path).absolutePath() &&
        earlierCopy.fileName().startsWith(QFileInfo(m_path).fileName() + QStringLiteral(".damaged-"));
    const QString reuse = !folder && earlier.text.isEmpty() && ours ? earlier.copy : QString();
    // The copy, and the rebuilt file of about the same size.
    const qint64 needed = 2 * databaseSize(m_path) - databaseSize(reuse);
    const qint64 available = QStorageInfo(QFileInfo(m_path).absolutePath()).bytesAvailable();
    if (!folder && available >= 0 && available < needed) {
        refuseForRoom(needed);
        return {};
    }
    // Copied before our connections close: closing may move the write-ahead
    // log into the damaged file. A folder in the file's place is moved aside.
    const QString aside = KcDatabaseSalvage::keepAside(m_path, reuse);
    if (aside.isEmpty()) {
        if (available >= 0 && QStorageInfo(QFileInfo(m_path).absolutePath()).bytesAvailable() < needed)
            refuseForRoom(needed);
        else
            refuse(tr("The database \"%1\" is damaged, and no copy of it could be kept beside it: Kestrella "
                      "leaves it as it is.")
                       .arg(native(m_path)));
        return {};
    }
    // Puts the damaged file back as it was: nothing of the rebuild is left.
    const auto undo = [&] {
        removeDatabase(m_path + QStringLiteral(".salvage"));
        if (folder) {
            QDir().rename(aside, m_path);
        } else {
            QFile::remove(aside);
            QFile::remove(aside + QStringLiteral("-wal"));
        }
        removeNote();
    };
    writeNote({aside, {}});
    const QWeakPointer<KcDatabase> old = m_db;
    m_db.reset();
    if (!old.isNull()) {
        qCWarning(lcCore) << "KcDatabaseRecovery::rebuild: the damaged database is still in use";
        undo();
        refuse(tr("The database \"%1\" is damaged and could not be rebuilt.").arg(native(m_path)));
        return {};
    }
    const QString fresh = m_path + QStringLiteral(".salvage");
    kdb::KcSalvageReport report;
    playlist::KcPlaylistSalvage::Adopted adopted;
    if (!KcDatabaseSalvage::rebuild(
            m_path, fresh,
            [](const QSharedPointer<KcDatabase> &db) { library::KcLibrarySchema::prepare(db); },
            [&adopted](sqlite3 *source, sqlite3 *db, kdb::KcSalvageReport &counts) {
                adopted = playlist::KcPlaylistSalvage::adoptOrphans(source, db, counts);
            },
            {QStringLiteral("KcPlaylistItem")}, &report)) {
        undo();
        if (report.diskFull)
            refuseForRoom(needed);
        else
            refuse(tr("The database \"%1\" is damaged and could not be rebuilt. Nothing was changed.")
                       .arg(native(m_path)));
        return {};
    }
    for (const kdb::KcSalvagedTable &table : std::as_const(report.tables))
        qCWarning(lcCore).noquote() << QStringLiteral(
                                           "KcDatabaseRecovery::rebuild: %1: %2 rows kept, %3 lost")
                                           .arg(table.name)
                                           .arg(table.kept)
                                           .arg(table.lost);
    if (report.kept() == 0) {
        const QMessageBox::StandardButton answer =
            m_boxes->question(nullptr, tr("Damaged database"),
                              tr("The database \"%1\" is damaged and nothing in it can be read.\n\nStart "
                                 "with an empty library? "
                                 "The damaged file is kept as \"%2\".")
                                  .arg(native(m_path), native(aside)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            // The damaged file stays where it was.
            undo();
            KcLogger::warning(QStringLiteral("general"),
                              QStringLiteral("KcDatabaseRecovery: the damaged database is left as it is"));
            return {};
        }
    }
    const auto counts = [&report](const char *table) {
        const kdb::KcSalvagedTable *found = report.table(QLatin1String(table));
        return found ? *found : kdb::KcSalvagedTable{};
    };
    const kdb::KcSalvagedTable tracks = counts("KcAudioTrack");
    // An entry is an item and its contents row: lost with either.
    kdb::KcSalvagedTable entries = counts("KcPlaylist_items");
    entries.lost = std::max(entries.lost, counts("KcPlaylistItem").lost);
    QString text;
    if (report.kept() == 0) {
        text = tr("Kestrella starts with an empty library. The damaged file is kept as \"%1\".")
                   .arg(native(aside));
    } else {
        text = summary(tracks, entries, adopted);
        text += QStringLiteral("\n\n") + tr("The damaged file is kept as \"%1\".").arg(native(aside));
    }
    // From here on the user learns of the rebuild, at the latest at the
    // next start.
    if (!writeNote({aside, text})) {
        undo();
        refuse(tr("The database \"%1\" is damaged and could not be replaced by the rebuilt one. Nothing was "
                  "changed.")
                   .arg(native(m_path)));
        return {};
    }
    if (!KcDatabaseSalvage::replace(fresh, m_path)) {
        // The damaged file may have lost its write-ahead log to the attempt:
        // the copy, which holds it, stays.
        removeDatabase(fresh);
        removeNote();
        refuse(tr("The database \"%1\" is damaged and could not be replaced by the rebuilt one. The damaged "
                  "file is kept as \"%2\".")
                   .arg(native(m_path), native(aside)));
        return {};
    }
    KcDatabaseSalvage::pruneCopies(m_path, KeptCopies);
    try {
        m_db = KcDatabase::open(m_path);
    } catch (const kdb::KexDbException &error) {
        refuseOpen(error);
        return {};
    }
    m_damaged = false;
    KcLogger::warning(QStringLiteral("general"), QStringLiteral("KcDatabaseRecovery: ") + text);
    if (report.kept() > 0)
        tell(text);
    else
        removeNote();
    return m_db;
}
