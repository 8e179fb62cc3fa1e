#ifndef KCOBJECTTRAITS_H
#define KCOBJECTTRAITS_H

namespace kdb
{

// The mapping of one persistent class T onto its table, specialised next to
// each class and befriended by it so that it can write members directly.
//
// A specialisation provides:
//   using Relations = ...;  the ids of T's related objects read from a row
//   static constexpr const char *insertSql, *selectSql, *updateSql, *querySql;
//       INSERT of every column (id bound NULL), SELECT by id, UPDATE of every
//       column but id with the id last, and the query SELECT up to the
//       condition (ending in a space)
//   static quint32 &id(T &object);
//   static void bind(KcStatement &, const T &, KeBindMode);  every column in
//       order; for KeBindMode::Insert the id column binds NULL, for
//       KeBindMode::Update it is left out
//   static QSharedPointer<T> create();
//   static Relations read(const KcStatement &, T &);  a row into the members
//   static void loadRelations(KcDatabase &, T &, const Relations &);
// and, for a class with more (a stored list or erasable rows):
//   static constexpr const char *deleteSql, *eraseQuerySql;
//   static void persistContainers(KcConnection &, const T &);
//   static void updateContainers(KcConnection &, const T &);
//   static void eraseContainers(KcConnection &, quint32 id);
//   static void loadContainers(KcDatabase &, KcConnection &, T &);
template <class T> struct KcObjectTraits;

// The columns and relations of a class mapped through KcTableTraits
// (library/db/kctabletraits.h), specialised next to the class and befriended
// by it.
template <class T> struct KcTable;

enum class KeBindMode { Insert, Update };

} // namespace kdb

#endif // KCOBJECTTRAITS_H
