#ifndef KCLAZYSHAREDPOINTER_H
#define KCLAZYSHAREDPOINTER_H

#include "library/db/kcdatabase.h"

#include <QSharedPointer>

#include <new>
#include <utility>

namespace kdb
{

// A reference to a persistent object that is read only when asked for. It is
// null (nothing), unloaded (a database and an id) or loaded (the object).
// Holding the database keeps it open. Not thread-safe: one thread at a time.
template <class T> class KcLazySharedPointer
{
public:
    KcLazySharedPointer() : m_object() {}
    // Loaded; a null object gives a null pointer.
    KcLazySharedPointer(const QSharedPointer<T> &object) : m_object(object) {}
    // Loaded: an object read from the database with its id.
    KcLazySharedPointer(const QSharedPointer<T> &object, quint32 id) : m_object(object), m_id(object ? id : 0)
    {
    }
    // Unloaded: the object with id in db.
    KcLazySharedPointer(const QSharedPointer<KcDatabase> &db, quint32 id) : m_object(), m_id(id)
    {
        if (db)
            unload(db);
    }
    KcLazySharedPointer(const KcLazySharedPointer &other) : m_object() { copy(other); }
    KcLazySharedPointer(KcLazySharedPointer &&other) noexcept : m_object() { take(other); }
    KcLazySharedPointer &operator=(const KcLazySharedPointer &other)
    {
        if (this != &other)
            copy(other);
        return *this;
    }
    KcLazySharedPointer &operator=(KcLazySharedPointer &&other) noexcept
    {
        if (this != &other)
            take(other);
        return *this;
    }
    ~KcLazySharedPointer()
    {
        if (m_unloaded)
            m_db.~QSharedPointer<KcDatabase>();
        else
            m_object.~QSharedPointer<T>();
    }

    bool isNull() const noexcept { return !m_unloaded && !m_object; }
    bool isLoaded() const noexcept { return !m_unloaded && m_object; }
    // Whether this holds object loaded.
    bool holds(const T *object) const noexcept { return isLoaded() && m_object.data() == object; }
    // The id the object was read with, which a stored object keeps (read
    // without touching the object: a long list is walked without visiting
    // each object in memory); the object's current id when it was given
    // loaded without one; 0 when null.
    quint32 objectId() const { return m_id != 0 || !isLoaded() ? m_id : KcObjectTraits<T>::id(*m_object); }
    // The object, loading it in the calling thread's current transaction on
    // first use; throws KexDbException (NotInTransaction, ObjectNotPersistent).
    QSharedPointer<T> load()
    {
        if (m_unloaded) {
            QSharedPointer<T> object = m_db->template load<T>(m_id);
            reset();
            m_object = std::move(object);
            if (!m_object)
                m_id = 0;
        }
        return m_object;
    }

private:
    // Makes this unloaded from db, which is not null; this holds no object.
    void unload(QSharedPointer<KcDatabase> db)
    {
        m_object.~QSharedPointer<T>();
        new (&m_db) QSharedPointer<KcDatabase>(std::move(db));
        m_unloaded = true;
    }
    // Drops the database, if held, for a null object.
    void reset() noexcept
    {
        if (!m_unloaded)
            return;
        m_db.~QSharedPointer<KcDatabase>();
        new (&m_object) QSharedPointer<T>();
        m_unloaded = false;
    }
    void copy(const KcLazySharedPointer &other)
    {
        reset();
        m_id = other.m_id;
        if (other.m_unloaded)
            unload(other.m_db);
        else
            m_object = other.m_object;
    }
    // Leaves other null.
    void take(KcLazySharedPointer &other) noexcept
    {
        reset();
        m_id = std::exchange(other.m_id, 0);
        if (other.m_unloaded) {
            unload(std::move(other.m_db));
            other.reset();
        } else {
            m_object = std::move(other.m_object);
        }
    }

    // The object, or the database to read it from: a long list of them
    // holds one pointer each, not two.
    union {
        QSharedPointer<T> m_object;
        QSharedPointer<KcDatabase> m_db;
    };
    quint32 m_id = 0;
    bool m_unloaded = false; // m_db is the member in use
};

} // namespace kdb

// Either member is a shared pointer, which moves as its bytes do: a long list
// grows or shrinks by copying memory, not by moving each element.
template <typename T> Q_DECLARE_TYPEINFO_BODY(kdb::KcLazySharedPointer<T>, Q_RELOCATABLE_TYPE);

#endif // KCLAZYSHAREDPOINTER_H
