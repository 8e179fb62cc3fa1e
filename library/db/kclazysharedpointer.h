#ifndef KCLAZYSHAREDPOINTER_H
#define KCLAZYSHAREDPOINTER_H

#include "library/db/kcdatabase.h"

#include <QSharedPointer>

namespace kdb
{

// A reference to a persistent object that is read only when asked for. It is
// null (nothing), unloaded (a database and an id) or loaded (the object).
// Holding the database keeps it open. Not thread-safe: one thread at a time.
template <class T> class KcLazySharedPointer
{
public:
    KcLazySharedPointer() = default;
    // Loaded; a null object gives a null pointer.
    KcLazySharedPointer(const QSharedPointer<T> &object) : m_object(object) {}
    // Unloaded: the object with id in db.
    KcLazySharedPointer(const QSharedPointer<KcDatabase> &db, quint32 id) : m_db(db), m_id(id) {}

    bool isNull() const noexcept { return !m_object && !m_db; }
    bool isLoaded() const noexcept { return !m_object.isNull(); }
    // The object's current id when loaded, the stored id when unloaded, 0 when null.
    quint32 objectId() const { return m_object ? KcObjectTraits<T>::id(*m_object) : m_id; }
    // The object, loading it in the calling thread's current transaction on
    // first use; throws KexDbException (NotInTransaction, ObjectNotPersistent).
    QSharedPointer<T> load()
    {
        if (!m_object && m_db) {
            m_object = m_db->template load<T>(m_id);
            m_db.reset();
            m_id = 0;
        }
        return m_object;
    }

private:
    QSharedPointer<T> m_object;
    QSharedPointer<KcDatabase> m_db;
    quint32 m_id = 0;
};

} // namespace kdb

#endif // KCLAZYSHAREDPOINTER_H
