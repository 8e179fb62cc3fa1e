/*
 * Creates a schema in two full passes over the entries, so that no entry's drop can remove a table
 * that another entry has just created.
 */
#include "library/db/kcschemacatalog.h"

#include "library/db/kcdatabase.h"

namespace kdb
{

void KcSchemaCatalog::add(const Entry &entry)
{
    m_entries.append(entry);
}

void KcSchemaCatalog::createSchema(KcDatabase &db) const
{
    for (const Entry &entry : m_entries) {
        for (const char *sql : entry.drops)
            db.execute(sql);
    }
    for (const Entry &entry : m_entries) {
        for (const char *sql : entry.creates)
            db.execute(sql);
    }
}

} // namespace kdb
