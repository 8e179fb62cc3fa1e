#ifndef KCPLAYLISTSALVAGE_H
#define KCPLAYLISTSALVAGE_H

#include <QCoreApplication>
#include <QString>

struct sqlite3;

namespace kdb
{
struct KcSalvageReport;
}

namespace playlist
{

// The entries a rebuild of a damaged database would lose with their
// playlist: contents rows whose playlist row could not be read, and items
// no contents row lists any more (their row was lost). They go, in their
// order (by playlist and position, then the items by id), into a new
// playlist "Recovered" made after every id the damaged file handed out.
// Runs on the rebuild's connection inside its transaction, before the links
// to lost rows are cleared (an entry whose track was lost still goes then).
class KcPlaylistSalvage
{
    Q_DECLARE_TR_FUNCTIONS(playlist::KcPlaylistSalvage)
public:
    // The name of the playlist the entries go to.
    static QString recoveredName();
    // Adopts the orphaned entries of db, counting the items given a contents
    // row again as kept contents rows (no longer lost) in report. The
    // number of entries adopted.
    static int adoptOrphans(sqlite3 *db, kdb::KcSalvageReport &report);
};

} // namespace playlist

#endif // KCPLAYLISTSALVAGE_H
