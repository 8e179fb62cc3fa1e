#ifndef KCDATABASESALVAGE_H
#define KCDATABASESALVAGE_H

#include "library/db/kcdatabase.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace kdb
{

// What a salvage kept of one table: the rows copied, and about how many it
// could not read (the ids it had to skip over, and the rows it dropped
// because what they refer to was lost).
struct KcSalvagedTable {
    QString name;
    int kept = 0;
    int lost = 0;
};

struct KcSalvageReport {
    QList<KcSalvagedTable> tables;
    // A rebuild that failed because the disk of the new file was full.
    bool diskFull = false;
    int kept() const;
    int lost() const;
    // The counts of the table called name; null when there is none.
    KcSalvagedTable *table(const QString &name);
    const KcSalvagedTable *table(const QString &name) const;
};

// Reads what can still be read of a damaged database file into a sound one.
// Nothing here writes into the damaged file. Every call may take a while on
// a large file (it reads the whole of it) and may run on any thread; none
// throws.
class KcDatabaseSalvage
{
public:
    enum class Verdict { Sound, Damaged, Unreadable };

    // Called on the new file before its links to lost rows are cleared: a
    // step of the caller's that gives rows whose parent was lost a new one
    // (within the rebuild's transaction; it may change the counts). source
    // is the damaged file, opened only to read (null when it cannot be
    // read), where what the copy could not reach may still be found through
    // an index.
    using Adopt = std::function<void(sqlite3 *source, sqlite3 *db, KcSalvageReport &report)>;

    // SQLite's quick_check of the file at path, on a connection of its own
    // that only reads. Damaged when the check names a fault or a read
    // answers that the file is malformed or not a database; Unreadable when
    // the file cannot be opened at all (it is a folder, or not ours to read).
    static Verdict check(const QString &path);

    // The copies kept beside path by keepAside, oldest first.
    static QStringList copiesOf(const QString &path);

    // Copies the file at path, and its write-ahead log when it holds any,
    // byte for byte beside it as "<path>.damaged-YYYYMMDD-HHMMSS" (with "-2",
    // "-3", ... when that name is taken: an earlier copy is never
    // overwritten), or into reuse when it is given (the copy an interrupted
    // rebuild of the same file made). The copy and the folder are on the
    // disk when it returns. A folder in the file's place is moved aside
    // under such a name instead. The name of the copy; empty when it could
    // not be made (nothing of it is then left).
    static QString keepAside(const QString &path, const QString &reuse);
    // Removes the oldest of the copies beside path until keep are left.
    static void pruneCopies(const QString &path, int keep);

    // Makes a new database at target (removed first when it exists), readies
    // it with prepare (its tables and indexes), and copies into each of its
    // tables, in rowid order and with their rowids, every row of the table of
    // the same name in source that can still be read: a row or a page that
    // answers that it is damaged is skipped and counted. A source whose
    // 100-byte header is damaged is read with a header rebuilt from its
    // pages. Rows whose parent was lost are then handed to adopt; links to
    // rows that were lost are cleared, or their rows dropped (and counted)
    // when the link cannot be empty or the table is one of dropOrphans. The
    // id counters are kept, so no id is handed out twice. False when target
    // cannot be made or does not pass SQLite's integrity_check; target is
    // then removed.
    static bool rebuild(const QString &source, const QString &target,
                        const std::function<void(const QSharedPointer<KcDatabase> &)> &prepare,
                        const Adopt &adopt, const QStringList &dropOrphans, KcSalvageReport *report);

    // Puts the file fresh in the place of path (whose write-ahead log and
    // index of it are removed first: they belong to the file being
    // replaced). fresh and the folder are flushed to the disk before the
    // rename, the folder again after it. False when the rename fails; path
    // is then left as it was.
    static bool replace(const QString &fresh, const QString &path);

    // Flushes the file or folder at path to the disk. False when the system
    // refuses.
    static bool sync(const QString &path);
    // Called with the path of each flush, before it is made (tests follow
    // the order of the flushes and the renames through it; renames are
    // given as "rename <from> <to>"). Null for none.
    static void setSyncObserver(std::function<void(const QString &)> observer);
};

} // namespace kdb

#endif // KCDATABASESALVAGE_H
