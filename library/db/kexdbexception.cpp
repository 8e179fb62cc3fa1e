/*
 * Carries a failed database operation as an error kind, an SQLite code and a message, and sorts it
 * for callers. cause() reduces the code to what a caller can act on, describe() turns that cause
 * into translated text for the user, and warn() logs the untranslated message. cause(), isDamage()
 * and warn() heed the code only when the kind is Database.
 */
#include "library/db/kexdbexception.h"

#include "library/kclibrarylog.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <sqlite3.h>

namespace kdb
{

namespace
{

QByteArray describe(KeDbError error)
{
    switch (error) {
    case KeDbError::NotInTransaction:
        return "no current transaction";
    case KeDbError::TransactionActive:
        return "a transaction is already current on this thread";
    case KeDbError::ObjectAlreadyPersistent:
        return "object already persistent";
    case KeDbError::ObjectNotPersistent:
        return "object not persistent";
    case KeDbError::NullPointer:
        return "null pointer";
    case KeDbError::Database:
        break;
    }
    return "database error";
}

} // namespace

// An empty message falls back to the fixed text of the kind, so what() never returns an empty
// text.
KexDbException::KexDbException(KeDbError error, int sqliteCode, const QByteArray &message)
    : m_error(error), m_sqliteCode(sqliteCode), m_message(message.isEmpty() ? describe(error) : message)
{
}

bool KexDbException::isDamage() const noexcept
{
    // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT.
    return m_error == KeDbError::Database &&
           ((m_sqliteCode & 0xff) == SQLITE_CORRUPT || (m_sqliteCode & 0xff) == SQLITE_NOTADB);
}

KeDbCause KexDbException::cause() const noexcept
{
    if (m_error != KeDbError::Database)
        return KeDbCause::Refused;
    // Masked so that extended codes meet their primary case: 787, a foreign key failure, is 3 *
    // 256 + 19 and lands on SQLITE_CONSTRAINT.
    switch (m_sqliteCode & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
        return KeDbCause::Refused;
    case SQLITE_FULL:
        return KeDbCause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return KeDbCause::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return KeDbCause::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return KeDbCause::Damaged;
    default:
        // Takes every code not listed above, also the default 0 of a Database error made without a
        // code.
        return KeDbCause::Io;
    }
}

QString describe(KeDbCause cause)
{
    switch (cause) {
    case KeDbCause::Refused:
        break;
    case KeDbCause::DiskFull:
        return QCoreApplication::translate("kdb::KexDbException", "the disk is full");
    case KeDbCause::ReadOnly:
        return QCoreApplication::translate("kdb::KexDbException", "the database cannot be written");
    case KeDbCause::Busy:
        return QCoreApplication::translate("kdb::KexDbException", "another program holds the database");
    case KeDbCause::Damaged:
        return QCoreApplication::translate("kdb::KexDbException",
                                           "the database file is damaged (the next start rebuilds it "
                                           "from what can still be read)");
    case KeDbCause::Io:
        return QCoreApplication::translate("kdb::KexDbException", "the disk reported an error");
    }
    return QCoreApplication::translate("kdb::KexDbException", "the database refused the change");
}

const char *KexDbException::what() const noexcept
{
    // Points into m_message, so it is valid only while the exception lives.
    return m_message.constData();
}

void KexDbException::warn(const char *where) const
{
    if (m_error == KeDbError::Database)
        qCWarning(lcLibrary, "%s: %s (SQLite %d)", where, m_message.constData(), m_sqliteCode);
    else
        qCWarning(lcLibrary, "%s: %s", where, m_message.constData());
}

} // namespace kdb
