#ifndef KCSCHEMACATALOG_H
#define KCSCHEMACATALOG_H

#include <QList>

namespace kdb
{

class KcDatabase;

// The schema of a database as ordered entries, one per persistent class, each
// with its drop and create statements (program constants).
class KcSchemaCatalog
{
public:
    struct Entry {
        QList<const char *> drops;
        QList<const char *> creates;
    };

    // Appends an entry; entries run in the order they were added.
    void add(const Entry &entry);
    // Runs every entry's drops, then every entry's creates, in the current
    // transaction of db. Throws KexDbException on an SQLite error.
    void createSchema(KcDatabase &db) const;

private:
    QList<Entry> m_entries;
};

} // namespace kdb

#endif // KCSCHEMACATALOG_H
