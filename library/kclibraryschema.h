#ifndef KCLIBRARYSCHEMA_H
#define KCLIBRARYSCHEMA_H

#include "library/db/kcdatabase.h"
#include "library/db/kcschemacatalog.h"

#include <QSharedPointer>

namespace library
{

// The tables of "database.data": the library's six tables, the playlists,
// their items and the ordered contents of each playlist, created in this order
// by their registered statements, which SQLite keeps verbatim. Each class's
// table is defined by the description its mapping reads and writes through
// (KcTable); the contents table by the playlist's mapping.
class KcLibrarySchema
{
public:
    // The schema entries of the eight stored classes in registration order:
    // playlist, playlist item, album, artist, bitmap, composer, genre, track.
    static const kdb::KcSchemaCatalog &catalog();

    // Readies an open database in one write transaction: creates the schema
    // when the file holds none of the nine tables (a new file, or one left
    // empty by a crash during the first start); a file with tables is never
    // changed, except that our own indexes are added when missing (on the
    // searched "hash" and "name" columns, and on the contents rows' item id
    // that deleting an item looks up). A file that has them all is only read.
    // Throws kdb::KexDbException.
    static void prepare(const QSharedPointer<kdb::KcDatabase> &db);
};

} // namespace library

#endif // KCLIBRARYSCHEMA_H
