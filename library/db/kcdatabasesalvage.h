#ifndef KCDATABASESALVAGE_H
#define KCDATABASESALVAGE_H

#include "library/db/kcdatabase.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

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
    int kept() const;
    int lost() const;
};

// Reads what can still be read of a damaged database file into a sound one.
// Nothing here writes into the damaged file. Every call may take a while on
// a large file (it reads the whole of it) and may run on any thread; none
// throws.
class KcDatabaseSalvage
{
public:
    enum class Verdict { Sound, Damaged, Unreadable };

    // SQLite's quick_check of the file at path, on a connection of its own
    // that only reads. Damaged when the check names a fault or a read
    // answers that the file is malformed or not a database; Unreadable when
    // the file cannot be opened at all (it is a folder, or not ours to read).
    static Verdict check(const QString &path);

    // Copies the file at path, and its write-ahead log when it holds any,
    // byte for byte beside it as "<path>.damaged-YYYYMMDD-HHMMSS" (with "-2",
    // "-3", ... when that name is taken: an earlier copy is never
    // overwritten). A folder in the file's place is moved aside under such a
    // name instead. The name of the copy; empty when it could not be made.
    static QString keepAside(const QString &path);

    // Makes a new database at target (removed first when it exists), readies
    // it with prepare (its tables and indexes), and copies into each of its
    // tables, in rowid order and with their rowids, every row of the table of
    // the same name in source that can still be read: a row or a page that
    // answers that it is damaged is skipped and counted. Links to rows that
    // were lost are then cleared, or their rows dropped (and counted) when
    // the link cannot be empty or the table is one of dropOrphans. The id
    // counters are kept, so no id is handed out twice. False when target
    // cannot be made or does not pass SQLite's integrity_check.
    static bool rebuild(const QString &source, const QString &target,
                        const std::function<void(const QSharedPointer<KcDatabase> &)> &prepare,
                        const QStringList &dropOrphans, KcSalvageReport *report);

    // Puts the file fresh in the place of path (whose write-ahead log and
    // index of it are removed first: they belong to the file being
    // replaced). False when the rename fails; path is then left as it was.
    static bool replace(const QString &fresh, const QString &path);
};

} // namespace kdb

#endif // KCDATABASESALVAGE_H
