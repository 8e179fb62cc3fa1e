#ifndef KCPLAYLISTSALVAGE_H
#define KCPLAYLISTSALVAGE_H

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace kdb
{
struct KcSalvageReport;
}

namespace playlist
{

// The entries a rebuild of a damaged database would lose with their
// playlist: contents rows whose playlist row could not be read, and items
// no contents row lists any more (their row was lost). A lost contents row
// that the three indexes of the contents table still hold is put back as it
// was, from them. The rows of each lost
// playlist go, in their order, into a playlist of their own, "Recovered 1",
// "Recovered 2", ... in the order of the lost playlists' ids, numbered after
// the recovered playlists an earlier rebuild made (which stay as they are);
// the items listed nowhere go, by id, into one more. A lost playlist that
// the damaged file's index of temporary playlists names is not recovered:
// its entries go with it, as they would at the next start.
// Runs on the rebuild's connection inside its transaction, before the links
// to lost rows are cleared (an entry whose track was lost still goes then).
class KcPlaylistSalvage
{
    Q_DECLARE_TR_FUNCTIONS(playlist::KcPlaylistSalvage)
public:
    struct Adopted {
        // The entries given a playlist again.
        int entries = 0;
        // The playlists made for lost playlists, in their order.
        QStringList renamed;
        // The playlist of the items listed nowhere; empty when none.
        QString unlisted;
    };

    // The name of the recovered playlist numbered number.
    static QString recoveredName(int number);
    // Adopts the orphaned entries of db, reading which playlists were
    // temporary from source (the damaged file; may be null). Counts the
    // items given a contents row again as kept contents rows (no longer
    // lost) in report, and the entries of temporary playlists, which go, as
    // neither kept nor lost.
    static Adopted adoptOrphans(sqlite3 *source, sqlite3 *db, kdb::KcSalvageReport &report);

private:
    static QHash<qint64, qint64> indexed(sqlite3 *source, const char *sql);
    static int restoreRows(sqlite3 *source, sqlite3 *db);
    static QList<qint64> temporaryPlaylists(sqlite3 *source);
    static int dropTemporary(sqlite3 *db, const QList<qint64> &temporary, kdb::KcSalvageReport &report);
    static int nextNumber(sqlite3 *db);
    static qint64 createPlaylist(sqlite3 *db, const QString &name);
};

} // namespace playlist

#endif // KCPLAYLISTSALVAGE_H
