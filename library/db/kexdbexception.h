#ifndef KEXDBEXCEPTION_H
#define KEXDBEXCEPTION_H

#include <QByteArray>
#include <QString>

#include <exception>

namespace kdb
{

// What went wrong in a database operation.
enum class KeDbError {
    NotInTransaction,        // no current transaction of this database on the calling thread
    TransactionActive,       // a transaction was begun while another is current on the thread
    ObjectAlreadyPersistent, // an INSERT added no row
    ObjectNotPersistent,     // no row has the id (update, load, erase)
    NullPointer,             // a null element in a stored list, or a NULL list value
    Database                 // SQLite reported an error; sqliteCode() tells which
};

// Why a write failed, as a caller decides what to do next: data the database
// refuses fails again however often it is tried; the others may pass later.
enum class KeDbCause {
    Refused,  // the data: a constraint (a foreign key, a trigger) or a programming error
    DiskFull, // no room left on the disk or within the database's page limit
    ReadOnly, // the file or its folder cannot be written
    Busy,     // another process holds the file
    Damaged,  // the file is damaged: nothing more is written into it
    Io        // any other failure of the disk or the file
};

// Why a write failed, in the words a user reads after "could not be saved: "
// or "could not store the track ...: " ("the disk is full"), translated in
// the context "kdb::KexDbException".
QString describe(KeDbCause cause);

// The one exception of the persistence layer. Callers catch it by reference
// around a whole transaction and turn it into a failed result.
class KexDbException : public std::exception
{
public:
    explicit KexDbException(KeDbError error, int sqliteCode = 0, const QByteArray &message = {});

    KeDbError error() const noexcept { return m_error; }
    // SQLite's extended result code for KeDbError::Database, 0 otherwise.
    int sqliteCode() const noexcept { return m_sqliteCode; }
    KeDbCause cause() const noexcept;
    // Whether SQLite answered that the file is damaged: malformed, or not a
    // database.
    bool isDamage() const noexcept;
    const char *what() const noexcept override;
    // Logs the failure as one warning line, "<where>: <what> (SQLite <code>)",
    // where names the class and the operation ("KcAudioLibrary::saveTrack").
    void warn(const char *where) const;

private:
    KeDbError m_error;
    int m_sqliteCode;
    QByteArray m_message;
};

} // namespace kdb

#endif // KEXDBEXCEPTION_H
