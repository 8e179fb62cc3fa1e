#ifndef KCDATABASERECOVERY_H
#define KCDATABASERECOVERY_H

#include "library/db/kcdatabase.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>

#include <future>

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
// is built beside it from every row that can still be read, and it takes the
// damaged file's place; the user is told once in a box what was kept and lost
// and where the damaged copy is. When nothing can be read the box asks whether
// to start with an empty library (the damaged file kept aside) or to quit.
//
// A database file or data folder that cannot be written is refused with a
// plain message: the player never changes the modes of the user's files.
class KcDatabaseRecovery
{
    Q_DECLARE_TR_FUNCTIONS(KcDatabaseRecovery)
public:
    KcDatabaseRecovery(const QString &dataPath, KiModalBoxes *boxes);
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
    // for): false when the file is damaged. The wait is logged.
    bool soundAfterCheck();
    // Rebuilds the database after the check or a read answered that it is
    // damaged. Everyone else must have let go of the database first (its
    // connections must be closed before the file is replaced). Null as
    // database().
    QSharedPointer<kdb::KcDatabase> recover();

private:
    QSharedPointer<kdb::KcDatabase> rebuild();
    void refuse(const QString &text);

    const QString m_path;
    KiModalBoxes *const m_boxes;
    QSharedPointer<kdb::KcDatabase> m_db;
    std::shared_future<bool> m_check; // true when the file is sound
    bool m_damaged = false;
};

#endif // KCDATABASERECOVERY_H
