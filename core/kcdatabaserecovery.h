#ifndef KCDATABASERECOVERY_H
#define KCDATABASERECOVERY_H

#include "library/db/kcdatabase.h"
#include "library/db/kcdatabasesalvage.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <thread>

class KiModalBoxes;

// The library's database "database.data" through the start-up: opened, checked
// and, when damaged, rebuilt from what can still be read. GUI thread.
//
// open() opens the file and starts SQLite's quick_check of it on a thread of
// its own, so that the check runs while the rest of the player comes up and
// reads the file; every write transaction waits for its verdict
// (KcDatabase::holdWritesUntil), so that nothing is written into a damaged
// file, and soundAfterCheck() waits for it before the interface is built.
// A damaged file (the check's verdict, an open that answers the file is
// malformed or not a database, a folder in its place, or recover() after a
// read answered "malformed") is copied aside byte for byte, a sound database
// is built beside it from every row that can still be read (the entries of
// each playlist whose name was lost in a playlist of their own, "Recovered
// 1", "Recovered 2", ...: KcPlaylistSalvage), and it takes the damaged
// file's place; the user is told once in a box how many tracks and playlist
// entries were kept and lost, which playlists lost their names and where
// the damaged copy is. When nothing can
// be read the box asks whether to start with an empty library (the damaged
// file kept aside) or to quit.
//
// At most three copies are kept: the oldest goes after a rebuild. A rebuild
// that fails (the disk too full: the box says how much room it needs)
// leaves nothing behind: the damaged file stays as it was, for the next
// start. Everything a rebuild writes is on the disk before the rebuilt file
// takes the damaged file's place, and the rename after it.
//
// The note "database.data.note" beside the file holds the copy's name from
// before the copy is made, and the box's text from before the rename, until
// the user has seen the box: a start after a rebuild that was cut off (a
// kill, a power cut, a quit asked while the box showed) tells it, or, when
// the file is still damaged, rebuilds it into the same copy.
//
// A database file or data folder that cannot be written is refused with a
// plain message: the player never makes the user's files writable. A
// database that cannot be opened because its disk is full (SQLite's answer,
// or the disk's free room when SQLite answers an I/O error) is refused with
// a message that names the full disk's folder and the room it needs; one
// opened on a disk without that room (a write-ahead log left by a killed
// player is read without a write) is told in a warning, and the player
// runs.
class KcDatabaseRecovery
{
    Q_DECLARE_TR_FUNCTIONS(KcDatabaseRecovery)
public:
    // quitAsked answers whether a quit was asked while a box showed (a
    // termination signal closes it): the user has then not read it.
    KcDatabaseRecovery(const QString &dataPath, KiModalBoxes *boxes, std::function<bool()> quitAsked = {});
    // Waits for a check still running.
    ~KcDatabaseRecovery();
    KcDatabaseRecovery(const KcDatabaseRecovery &) = delete;
    KcDatabaseRecovery &operator=(const KcDatabaseRecovery &) = delete;

    // Opens the file (a new one when it is missing) and starts its check.
    // False when the player cannot go on; the user and the log were told.
    bool open();
    // The database, readied (its tables made when missing); a file that
    // open() found damaged is rebuilt first. Null when the player cannot go
    // on (the user was told).
    QSharedPointer<kdb::KcDatabase> database();
    // Waits for the check's verdict (at once when there is none to wait
    // for): false when the file is damaged. The wait is logged. A sound
    // file's rebuild the user was not told of yet is told now.
    bool soundAfterCheck();
    // Rebuilds the database after the check or a read answered that it is
    // damaged. Everyone else must have let go of the database first (its
    // connections must be closed before the file is replaced). Null as
    // database().
    QSharedPointer<kdb::KcDatabase> recover();

    // A file found damaged while the player runs refuses every write from
    // then on (KcDatabase::isDamaged): the user is told once, in a notice
    // from the event loop, whatever thread found it and however many writes
    // it refuses. A damage the start-up rebuilds is not told this way: the
    // damaged file's database is gone by then. Call before the database is
    // shared; boxes must outlive it.
    static void tellDamageFound(const QSharedPointer<kdb::KcDatabase> &database, KiModalBoxes *boxes);

    // The number of copies of damaged files kept beside the database.
    static constexpr int KeptCopies = 3;

private:
    class Rebuild;
    // What a rebuild kept and where the damaged copy is: the box's matter.
    struct RebuildReport {
        kdb::KcSalvagedTable tracks;
        // An entry is an item and its contents row: lost with either.
        kdb::KcSalvagedTable entries;
        // The names given to the playlists whose names were lost, in order.
        QStringList renamed;
        // The playlist of the entries whose place was lost; empty when none.
        QString unlisted;
        // The damaged file's copy kept beside the database.
        QString copy;
        // Nothing could be read: the library starts empty.
        bool empty = false;
    };
    // The box's text telling the user of a rebuild.
    static QString boxText(const RebuildReport &report);
    // A path as the user is shown it.
    static QString native(const QString &path);
    // The size of the file at path; 0 for none.
    static qint64 sizeOf(const QString &path);
    // Bytes as megabytes with one decimal, for the boxes.
    static QString megabytes(qint64 bytes);
    struct Note {
        QString copy;
        QString text;
    };

    QSharedPointer<kdb::KcDatabase> rebuild();
    void refuse(const QString &text);
    // The database cannot be opened: a full disk is named as such, with the
    // folder and the room needed.
    void refuseOpen(const kdb::KexDbException &error);
    // The bytes free in the database's folder (-1 when unknown), and those
    // an open needs: what the write-ahead log may move into the file, and
    // room for the index and a journal.
    struct Room {
        qint64 available;
        qint64 needed;
    };
    Room roomToOpen() const;
    QString notePath() const;
    Note readNote() const;
    bool writeNote(const Note &note) const;
    void removeNote() const;
    void tell(const QString &text);
    void tellUntold();

    const QString m_path;
    KiModalBoxes *const m_boxes;
    const std::function<bool()> m_quitAsked;
    QSharedPointer<kdb::KcDatabase> m_db;
    std::shared_future<bool> m_check; // true when the file is sound
    std::thread m_checkThread;
    bool m_damaged = false;
};

#endif // KCDATABASERECOVERY_H
