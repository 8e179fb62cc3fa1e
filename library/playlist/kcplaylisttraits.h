#ifndef KCPLAYLISTTRAITS_H
#define KCPLAYLISTTRAITS_H

#include "library/db/kcdatabase.h"
#include "library/playlist/kcplaylist.h"

#include <QSharedPointer>

namespace kdb
{

// Table "KcPlaylist": name, type, temporary, id; the item list in
// "KcPlaylist_items" as (playlist id, position, item id) rows.
//
// Writing the list: a null entry throws KeDbError::NullPointer; entries of
// items not stored yet (id 0) are left out, so an item still waiting for its
// save never fails the commit nor reaches the stored rows. The rows hold the
// list in the order of their positions, which may leave gaps: when the
// stored rows hold the first m ids of the new list, only the new tail is
// inserted, after the highest position; when the new list is the stored one
// with items taken out, only their rows are deleted; otherwise the rows are
// rewritten whole at positions 0..n-1.
template <> struct KcObjectTraits<playlist::KcPlaylist> {
    using Object = playlist::KcPlaylist;
    struct Relations {
    };

    static const char insertSql[];
    static const char selectSql[];
    static const char updateSql[];
    static const char deleteSql[];
    static const char querySql[];

    static quint32 &id(Object &object) { return object.m_id; }
    static QSharedPointer<Object> create() { return QSharedPointer<Object>::create(); }
    static void bind(KcStatement &statement, const Object &object, KeBindMode mode);
    static Relations read(const KcStatement &statement, Object &object);
    static void loadRelations(KcDatabase &, Object &, const Relations &) {}
    static void persistContainers(KcConnection &connection, Object &object);
    static void updateContainers(KcConnection &connection, Object &object);
    static void eraseContainers(KcConnection &connection, quint32 id);
    static void loadContainers(KcDatabase &db, KcConnection &connection, Object &object);

private:
    static void writeContents(KcConnection &connection, Object &object, bool stored);
};

} // namespace kdb

#endif // KCPLAYLISTTRAITS_H
