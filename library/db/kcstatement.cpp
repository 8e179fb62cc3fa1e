/*
 * Wraps one prepared statement: binding fills the markers by a running counter, step() turns
 * SQLite's codes into a row flag or an exception, and the readers convert columns of the current
 * row. Binds do not name a position, so they have to follow the order of the markers, with reset()
 * before another set. Errors from preparing and stepping go through throwError(), which also
 * reports damage to the database of the current transaction.
 */
#include "library/db/kcstatement.h"

#include "library/db/kcdatabase.h"
#include "library/db/kctextpack.h"
#include "library/db/kctransaction.h"
#include "library/db/kexdbexception.h"
#include "sdk/kclocalfilename.h"

#include <sqlite3.h>

namespace kdb
{

namespace
{

const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");

[[noreturn]] void throwError(sqlite3 *db, int code)
{
    // The low byte is the primary code, so extended forms of SQLITE_CORRUPT count as damage too.
    // With no current transaction nothing is marked and only the exception tells of it.
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        if (KcTransaction *transaction = KcTransaction::current())
            transaction->database().markDamaged();
    throw KexDbException(KeDbError::Database, code, QByteArray(sqlite3_errmsg(db)));
}

} // namespace

KcStatement::KcStatement(sqlite3 *db, const QByteArray &sql) : m_db(db)
{
    const int code = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_statement, nullptr);
    // SQLite leaves m_statement null when preparing fails, so nothing leaks although the
    // destructor does not run after a throw here.
    if (code != SQLITE_OK)
        throwError(db, code);
}

KcStatement::~KcStatement()
{
    sqlite3_finalize(m_statement);
}

int KcStatement::nextParameter()
{
    // SQLite numbers parameters from 1, so the counter is raised before it is used.
    return ++m_parameter;
}

void KcStatement::bindNull()
{
    sqlite3_bind_null(m_statement, nextParameter());
}

void KcStatement::bindText(const QString &value)
{
    // Taken before the null test, so that a NULL uses up its marker too.
    const int index = nextParameter();
    if (value.isNull()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    // A file name that is not UTF-8 keeps its bytes (see KcLocalFileName);
    // any other text is stored as UTF-8.
    const QByteArray utf8 = KcLocalFileName::encode(value);
    // constData() of an empty array is a valid "" pointer: binds '' and not NULL.
    sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void KcStatement::bindInt(int value)
{
    sqlite3_bind_int64(m_statement, nextParameter(), sqlite3_int64(value));
}

void KcStatement::bindBool(bool value)
{
    sqlite3_bind_int(m_statement, nextParameter(), value ? 1 : 0);
}

void KcStatement::bindId(quint32 id)
{
    // Widened so that large ids stay positive: 4294967295 is stored as that number and not as -1.
    sqlite3_bind_int64(m_statement, nextParameter(), sqlite3_int64(id));
}

void KcStatement::bindDateTime(const QDateTime &value)
{
    if (!value.isValid())
        bindNull();
    else
        bindText(value.toString(dateTimeFormat));
}

bool KcStatement::step()
{
    Q_ASSERT(m_parameter == sqlite3_bind_parameter_count(m_statement));
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throwError(m_db, code);
}

int KcStatement::execute()
{
    while (step()) {
    }
    // SQLite keeps this count per connection, for the latest INSERT, UPDATE or DELETE, so it
    // describes this statement only if it was one of those.
    return sqlite3_changes(m_db);
}

void KcStatement::reset() noexcept
{
    sqlite3_reset(m_statement);
    // sqlite3_reset() keeps the bindings, so they are cleared separately.
    sqlite3_clear_bindings(m_statement);
    m_parameter = 0;
}

bool KcStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString KcStatement::text(int column) const
{
    return read(column, KcTextPack::current());
}

QString KcStatement::transientText(int column) const
{
    return read(column, nullptr);
}

QString KcStatement::read(int column, KcTextPack *pack) const
{
    if (isNull(column))
        return QString();
    // Fetched before the size: this call may convert the value to UTF-8, and the byte count then
    // refers to the converted text.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    if (size == 0)
        return QStringLiteral(""); // an empty text stays distinct from NULL
    const QByteArrayView bytes(data, size);
    if (pack)
        return bytes.isValidUtf8() ? pack->decodeUtf8(bytes) : pack->add(KcLocalFileName::decode(bytes));
    // Decoding reserves a unit per byte, twice what a text in Cyrillic needs:
    // a loaded library keeps its texts, so they keep only what they hold.
    QString text = KcLocalFileName::decode(bytes);
    if (text.capacity() > text.size())
        text.squeeze();
    return text;
}

int KcStatement::integer(int column) const
{
    // The casts wrap instead of clamping: 4294967301 reads as 5 and 4294967295 as -1.
    return int(quint32(quint64(sqlite3_column_int64(m_statement, column))));
}

bool KcStatement::boolean(int column) const
{
    return sqlite3_column_int64(m_statement, column) != 0;
}

quint32 KcStatement::id(int column) const
{
    return quint32(quint64(sqlite3_column_int64(m_statement, column)));
}

QDateTime KcStatement::dateTime(int column) const
{
    if (isNull(column))
        return QDateTime();
    // The text is only parsed, so it stays out of the pack. One that does not fit the format gives
    // an invalid QDateTime.
    return QDateTime::fromString(transientText(column), dateTimeFormat);
}

std::optional<quint32> KcStatement::relation(int column) const
{
    // id() would read NULL as 0, which could not be told from a stored 0.
    if (isNull(column))
        return std::nullopt;
    return id(column);
}

} // namespace kdb
