/*
 * Rebuilds the damaged file by running a chain of steps, each of which leaves its result in
 * members for the next: the copy's name, the salvage counts, the box's text. A step that cannot go
 * on sets m_refusal and answers false, which ends the chain. From the moment the copy exists, an
 * Undo object on run()'s stack cleans up on each way out until it is committed.
 */
#include "core/kcdatabaserecoveryrebuild.h"

#include "common/kimodalboxes.h"
#include "core/kccorelog.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistsalvage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

using kdb::KcDatabase;
using kdb::KcDatabaseSalvage;

namespace
{

// SQLite may keep part of a database in side files named after it. One left behind would be taken
// up by the next database built under the same name, so they go together; removing a file that is
// not there does nothing.
void removeDatabase(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

// Undoes the rebuild when it ends before it was committed.
class KcDatabaseRecovery::Rebuild::Undo
{
public:
    explicit Undo(Rebuild &rebuild) : m_rebuild(rebuild) {}
    ~Undo()
    {
        // Runs on each return from run() after the guard was made, so the steps need no cleaning
        // up of their own.
        if (!m_committed)
            m_rebuild.undo(m_copyStays);
    }
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;

    void keepCopy() { m_copyStays = true; }
    void commit() { m_committed = true; }

private:
    Rebuild &m_rebuild;
    bool m_copyStays = false;
    bool m_committed = false;
};

// Whether a folder stands there is asked once, here: keepAside() moves it away, and undo() must
// still know of it. m_fresh and m_folder are made from m_path, so m_path must stay declared before
// them.
KcDatabaseRecovery::Rebuild::Rebuild(KcDatabaseRecovery &recovery)
    : m_recovery(recovery), m_path(recovery.m_path), m_fresh(m_path + QStringLiteral(".salvage")),
      m_folder(QFileInfo(m_path).isDir())
{
}

bool KcDatabaseRecovery::Rebuild::run()
{
    if (!measureRoom() || !keepAside())
        return false;
    // The guard starts only after keepAside() succeeded, because undo() works on the copy named in
    // m_report.
    Undo undo(*this);
    noteTheCopy();
    // The order matters: the old database is closed before the salvage, the question needs the
    // salvage's counts, and the box's text is noted last, just before the file is replaced.
    if (!letGoOfTheDamaged() || !salvage() || !startEmptyIfNothingRead() || !noteTheBox())
        return false;
    // The damaged file may lose its write-ahead log to the replacement: the
    // copy, which holds it, stays from now on.
    undo.keepCopy();
    if (!replace())
        return false;
    undo.commit();
    return true;
}

bool KcDatabaseRecovery::Rebuild::measureRoom()
{
    // A rebuild renamed into place but not told yet is told first; one cut
    // off before the rename left a copy of this very file, made again.
    const Note earlier = m_recovery.readNote();
    if (!earlier.text.isEmpty())
        m_recovery.tellUntold();
    const QFileInfo earlierCopy(earlier.copy);
    // The name is read from a file on the disk, and undo() removes the copy it leads to. It is
    // therefore taken only when it names an existing file in the database's own folder that begins
    // like a copy, such as "database.data.damaged-1".
    const bool ours =
        earlierCopy.isFile() && earlierCopy.absolutePath() == QFileInfo(m_path).absolutePath() &&
        earlierCopy.fileName().startsWith(QFileInfo(m_path).fileName() + QStringLiteral(".damaged-"));
    m_reuse = !m_folder && earlier.text.isEmpty() && ours ? earlier.copy : QString();
    // The copy, and the rebuilt file of about the same size: each a file
    // and its write-ahead log.
    const auto databaseSize = [](const QString &path) {
        return sizeOf(path) + sizeOf(path + QStringLiteral("-wal"));
    };
    // A 40 MB file with a 10 MB log needs 2 * 50 = 100 MB. An earlier copy of 50 MB is written
    // over, so its room counts as free and 50 MB are enough.
    m_needed = 2 * databaseSize(m_path) - databaseSize(m_reuse);
    m_available = QStorageInfo(QFileInfo(m_path).absolutePath()).bytesAvailable();
    // Unknown room (-1) does not stop the rebuild. A folder is moved and not copied, so the sum
    // does not apply to it.
    if (!m_folder && m_available >= 0 && m_available < m_needed) {
        m_refusal = roomRefusal();
        return false;
    }
    return true;
}

bool KcDatabaseRecovery::Rebuild::keepAside()
{
    // Copied before our connections close: closing may move the write-ahead
    // log into the damaged file. A folder in the file's place is moved aside.
    m_report.copy = KcDatabaseSalvage::keepAside(m_path, m_reuse);
    if (!m_report.copy.isEmpty())
        return true;
    // The room is measured again, as the disk may have filled since measureRoom(); this only
    // chooses which reason the user is told.
    if (m_available >= 0 && QStorageInfo(QFileInfo(m_path).absolutePath()).bytesAvailable() < m_needed)
        m_refusal = roomRefusal();
    else
        m_refusal = tr("The database \"%1\" is damaged, and no copy of it could be kept beside it: Kestrella "
                       "leaves it as it is.")
                        .arg(native(m_path));
    return false;
}

// The empty text marks a rebuild that has not reached the rename. A failed write is let pass here:
// noteTheBox() writes the note again and stops the rebuild if it cannot.
void KcDatabaseRecovery::Rebuild::noteTheCopy()
{
    m_recovery.writeNote({m_report.copy, {}});
}

bool KcDatabaseRecovery::Rebuild::letGoOfTheDamaged()
{
    // The weak pointer does not keep the database alive, so after the reset it is null unless
    // someone else still holds it. In that case its connections may be open and the file must not
    // be replaced.
    const QWeakPointer<KcDatabase> old = m_recovery.m_db;
    m_recovery.m_db.reset();
    if (old.isNull())
        return true;
    qCWarning(lcCore) << "KcDatabaseRecovery::rebuild: the damaged database is still in use";
    m_refusal = tr("The database \"%1\" is damaged and could not be rebuilt.").arg(native(m_path));
    return false;
}

bool KcDatabaseRecovery::Rebuild::salvage()
{
    playlist::KcPlaylistSalvage::Adopted adopted;
    if (!KcDatabaseSalvage::rebuild(
            m_path, m_fresh,
            [](const QSharedPointer<KcDatabase> &db) { library::KcLibrarySchema::prepare(db); },
            [&adopted](sqlite3 *source, sqlite3 *db, kdb::KcSalvageReport &counts) {
                adopted = playlist::KcPlaylistSalvage::adoptOrphans(source, db, counts);
            },
            {QStringLiteral("KcPlaylistItem")}, &m_salvaged)) {
        if (m_salvaged.diskFull)
            m_refusal = roomRefusal();
        else
            m_refusal = tr("The database \"%1\" is damaged and could not be rebuilt. Nothing was changed.")
                            .arg(native(m_path));
        return false;
    }
    for (const kdb::KcSalvagedTable &table : std::as_const(m_salvaged.tables))
        qCWarning(lcCore).noquote() << QStringLiteral(
                                           "KcDatabaseRecovery::rebuild: %1: %2 rows kept, %3 lost")
                                           .arg(table.name)
                                           .arg(table.kept)
                                           .arg(table.lost);
    // A table the salvage did not report gives a default entry, so the report can be filled
    // without checking for each table.
    const auto counts = [this](const char *table) {
        const kdb::KcSalvagedTable *found = m_salvaged.table(QLatin1String(table));
        return found ? *found : kdb::KcSalvagedTable{};
    };
    m_report.tracks = counts("KcAudioTrack");
    m_report.entries = counts("KcPlaylist_items");
    // An entry can lose its item, its contents row or both, so the losses are not added up: 3 lost
    // contents rows and 5 lost items count as 5 entries, not 8.
    m_report.entries.lost = std::max(m_report.entries.lost, counts("KcPlaylistItem").lost);
    m_report.renamed = adopted.renamed;
    m_report.unlisted = adopted.unlisted;
    m_report.empty = m_salvaged.kept() == 0;
    return true;
}

// A No leaves m_refusal empty, so run() fails with nothing more to tell, and the guard removes the
// copy or moves the folder back.
bool KcDatabaseRecovery::Rebuild::startEmptyIfNothingRead()
{
    if (!m_report.empty)
        return true;
    // No means the damaged file stays where it was.
    return m_recovery.m_boxes->question(nullptr, tr("Damaged database"),
                                        tr("The database \"%1\" is damaged and nothing in it can be read.\n\n"
                                           "Start with an empty library? "
                                           "The damaged file is kept as \"%2\".")
                                            .arg(native(m_path), native(m_report.copy)),
                                        QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No) == QMessageBox::Yes;
}

// A note that cannot be written ends the rebuild while the damaged file is still in place, so the
// copy is not needed and goes too.
bool KcDatabaseRecovery::Rebuild::noteTheBox()
{
    m_boxText = KcDatabaseRecovery::boxText(m_report);
    // From here on the user learns of the rebuild, at the latest at the
    // next start.
    if (m_recovery.writeNote({m_report.copy, m_boxText}))
        return true;
    m_refusal = tr("The database \"%1\" is damaged and could not be replaced by the rebuilt one. Nothing was "
                   "changed.")
                    .arg(native(m_path));
    return false;
}

bool KcDatabaseRecovery::Rebuild::replace()
{
    if (KcDatabaseSalvage::replace(m_fresh, m_path))
        return true;
    m_refusal = tr("The database \"%1\" is damaged and could not be replaced by the rebuilt one. The damaged "
                   "file is kept as \"%2\".")
                    .arg(native(m_path), native(m_report.copy));
    return false;
}

// A folder was moved aside, so it is renamed back. A file was only copied, so its copy and the
// copy's log are removed and the file in place is not touched.
void KcDatabaseRecovery::Rebuild::undo(bool copyStays)
{
    removeDatabase(m_fresh);
    if (!copyStays) {
        if (m_folder) {
            QDir().rename(m_report.copy, m_path);
        } else {
            QFile::remove(m_report.copy);
            QFile::remove(m_report.copy + QStringLiteral("-wal"));
        }
    }
    m_recovery.removeNote();
}

// Names the room in m_needed, so it is of use only after measureRoom() has worked it out.
QString KcDatabaseRecovery::Rebuild::roomRefusal() const
{
    return tr("The database \"%1\" is damaged and could not be rebuilt: the disk is too full. Kestrella "
              "needs "
              "about %2 MB free in \"%3\" to keep a copy of the damaged file and build a sound one. Nothing "
              "was changed; free some room and start Kestrella again.")
        .arg(native(m_path), megabytes(m_needed), native(QFileInfo(m_path).absolutePath()));
}
