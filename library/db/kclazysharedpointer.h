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
    // Loaded: an object read from the database with its id.
    KcLazySharedPointer(const QSharedPointer<T> &object, quint32 id) : m_object(object), m_id(object ? id : 0) {}
    // Unloaded: the object with id in db.
    KcLazySharedPointer(const QSharedPointer<KcDatabase> &db, quint32 id) : m_db(db), m_id(id) {}

    bool isNull() const noexcept { return !m_object && !m_db; }
    bool isLoaded() const noexcept { return !m_object.isNull(); }
    // Whether this holds object loaded.
    bool holds(const T *object) const noexcept { return m_object && m_object.data() == object; }
    // The id the object was read with, which a stored object keeps (read
    // without touching the object: a long list is walked without visiting
    // each object in memory); the object's current id when it was given
    // loaded without one; 0 when null.
    quint32 objectId() const { return m_id != 0 || !m_object ? m_id : KcObjectTraits<T>::id(*m_object); }
    // The object, loading it in the calling thread's current transaction on
    // first use; throws KexDbException (NotInTransaction, ObjectNotPersistent).
    QSharedPointer<T> load()
    {
        if (!m_object && m_db) {
            m_object = m_db->template load<T>(m_id);
            m_db.reset();
            if (!m_object)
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
