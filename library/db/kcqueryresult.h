#ifndef KCQUERYRESULT_H
#define KCQUERYRESULT_H

#include "library/db/kcobjecttraits.h"

#include <QList>
#include <QSharedPointer>

#include <utility>

namespace kdb
{

class KcDatabase;

// The rows of a query, read whole when the query ran (so other statements of
// the same connection may run while the caller walks it). Each object has its
// own members; its relations load when next() hands it out, in the calling
// thread's current transaction, which must still be open.
template <class T> class KcQueryResult
{
public:
    using Relations = typename KcObjectTraits<T>::Relations;
    using Row = std::pair<QSharedPointer<T>, Relations>;

    KcQueryResult(KcDatabase &db, QList<Row> rows) : m_db(&db), m_rows(std::move(rows)) {}

    bool atEnd() const { return m_position >= m_rows.size(); }
    // The next object with its relations, or null after the last row. Throws
    // KexDbException when a relation cannot be loaded.
    QSharedPointer<T> next();

private:
    KcDatabase *m_db;
    QList<Row> m_rows;
    qsizetype m_position = 0;
};

} // namespace kdb

#endif // KCQUERYRESULT_H
