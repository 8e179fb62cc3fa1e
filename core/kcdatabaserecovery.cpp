#include "core/kcdatabaserecovery.h"

#include "common/kchandovertarget.h"
#include "common/kcsafefilewriter.h"
#include "common/kimodalboxes.h"
#include "core/kccorelog.h"
#include "core/kcdatabaserecoveryrebuild.h"
#include "library/db/kcdatabasesalvage.h"
#include "library/kclibraryschema.h"
#include "platform/log/kclogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

using kdb::KcDatabase;
using kdb::KcDatabaseSalvage;

namespace
{

// The room an open needs besides what the write-ahead log may move into
// the file: the shared-memory index, a journal and the first pages of a new
// file.
constexpr qint64 RoomToOpen = 1024 * 1024;

QString quoted(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown << QLatin1Char('"') + name + QLatin1Char('"');
    return shown.join(QStringLiteral(", "));
}

} // namespace

QString KcDatabaseRecovery::native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

qint64 KcDatabaseRecovery::sizeOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

QString KcDatabaseRecovery::megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

// What was kept and lost, with the playlists whose names or entries' places
// were lost, and where the damaged copy is.
QString KcDatabaseRecovery::boxText(const RebuildReport &report)
{
    if (report.empty)
        return tr("Kestrella starts with an empty library. The damaged file is kept as \"%1\".")
            .arg(native(report.copy));
    const kdb::KcSalvagedTable &tracks = report.tracks;
    const kdb::KcSalvagedTable &entries = report.entries;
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
    else if (!report.renamed.isEmpty())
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
    if (!report.renamed.isEmpty())
        text +=
            QStringLiteral("\n\n") +
            tr("Playlists whose names could not be read: %1. Their entries are kept, each in its old order, "
               "in %2.")
                .arg(report.renamed.size())
                .arg(quoted(report.renamed));
    if (!report.unlisted.isEmpty())
        text += QStringLiteral("\n\n") +
                tr("Entries whose place in a playlist could not be read are in the playlist \"%1\".")
                    .arg(report.unlisted);
    text += QStringLiteral("\n\n") + tr("The damaged file is kept as \"%1\".").arg(native(report.copy));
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
    if (m_checkThread.joinable())
        m_checkThread.join();
}

void KcDatabaseRecovery::refuse(const QString &text)
{
    KcLogger::warning(KcLogger::GeneralLog, QStringLiteral("KcDatabaseRecovery: ") + text);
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
        KcLogger::warning(KcLogger::GeneralLog, QStringLiteral("KcDatabaseRecovery: ") + text);
        m_boxes->warning(nullptr, tr("Full disk"), text);
    }
    // A new file has nothing to check. The check runs on a thread of its
    // own, not on the file-system pool: the start and every write wait for
    // its verdict, so it keeps the normal scheduling class (the pool's
    // threads run at the background class), and the recovery joins it
    // before it goes, where the pool's threads are never joined.
    if (existed) {
        std::packaged_task<bool()> check([path = m_path] {
            return KcDatabaseSalvage::check(path) != KcDatabaseSalvage::Verdict::Damaged;
        });
        m_check = check.get_future().share();
        m_checkThread = std::thread(std::move(check));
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
            KcLogger::GeneralLog,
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
            KcLogger::GeneralLog,
            QStringLiteral("KcDatabaseRecovery: a quit closed the box; it shows at the next start"));
        return;
    }
    removeNote();
}

void KcDatabaseRecovery::tellUntold()
{
    const Note note = readNote();
    if (!note.text.isEmpty()) {
        KcLogger::warning(KcLogger::GeneralLog,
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
    // Damage is found by whichever thread reads the page.
    const KcHandOver toGuiThread = (new KcHandOverTarget(QCoreApplication::instance()))->handOver();
    database->setDamageObserver([toGuiThread, watched, boxes] {
        toGuiThread.post([watched, boxes] {
            if (watched.isNull())
                return;
            const QString text =
                tr("The database of the library and the playlists was found damaged while Kestrella ran. "
                   "Nothing more can be saved in it: what you change now (tracks added, playlists "
                   "renamed, entries removed) is not kept.\n\nQuit Kestrella and start it again: it "
                   "rebuilds the database from what can still be read.");
            KcLogger::warning(KcLogger::GeneralLog, QStringLiteral("KcDatabaseRecovery: ") + text);
            boxes->notice(nullptr, tr("Damaged database"), text);
        });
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

QSharedPointer<KcDatabase> KcDatabaseRecovery::rebuild()
{
    Rebuild rebuild(*this);
    if (!rebuild.run()) {
        if (rebuild.refusal().isEmpty())
            KcLogger::warning(KcLogger::GeneralLog,
                              QStringLiteral("KcDatabaseRecovery: the damaged database is left as it is"));
        else
            refuse(rebuild.refusal());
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
    KcLogger::warning(KcLogger::GeneralLog, QStringLiteral("KcDatabaseRecovery: ") + rebuild.boxText());
    if (rebuild.report().empty)
        removeNote();
    else
        tell(rebuild.boxText());
    return m_db;
}
