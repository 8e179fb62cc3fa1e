#ifndef KCPLAYLISTTRAITS_H
#define KCPLAYLISTTRAITS_H

#include "library/db/kctabletraits.h"
#include "library/playlist/kcplaylist.h"

#include <QSharedPointer>

namespace kdb
{

// Table "KcPlaylist": name, type, temporary, id.
template <> struct KcTable<playlist::KcPlaylist> {
    using Object = playlist::KcPlaylist;
    struct Relations {
    };

    static constexpr char name[] = "KcPlaylist";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"name", &Object::m_name},
        KcColumn{"type", &Object::m_type},
        KcColumn{"temporary", &Object::m_temporary},
        KcKeyColumn{},
    };
};

// The playlist's row, bound under its lock, and its item list in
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
template <> struct KcObjectTraits<playlist::KcPlaylist> : KcTableTraits<playlist::KcPlaylist> {
    // The definition of the contents table and its two indexes, and its drop.
    static const char contentsCreateSql[];
    static const char contentsObjectIdIndexSql[];
    static const char contentsIndexIndexSql[];
    static const char contentsDropSql[];

    static void bind(KcStatement &statement, const Object &object, KeBindMode mode);
    static void persistContainers(KcConnection &connection, Object &object);
    static void updateContainers(KcConnection &connection, Object &object);
    static void eraseContainers(KcConnection &connection, quint32 id);
    static void loadContainers(KcDatabase &db, KcConnection &connection, Object &object);

private:
    static void writeContents(KcConnection &connection, Object &object, bool stored);
};

} // namespace kdb

#endif // KCPLAYLISTTRAITS_H
