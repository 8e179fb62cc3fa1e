#ifndef KCENTITYCACHE_H
#define KCENTITYCACHE_H

#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <utility>

namespace library::audio
{

// The library's entities of one kind by key, made or found by jobs and kept
// until they are stored. Dropping the stored ones is done a slice at a time,
// so that a cache of a large addition never costs one long turn: retire()
// sets the whole table aside at once, dropStored() walks a part of it,
// dropping what is stored and putting the rest back; until the walk ends,
// value() looks in both tables. Not thread-safe: the library's cache lock
// guards it.
template <class Interface> class KcEntityCache
{
public:
    using Entity = QSharedPointer<Interface>;

    Entity value(const QString &key) const
    {
        if (const Entity found = live.value(key))
            return found;
        return retired.value(key);
    }
    void insert(const QString &key, const Entity &entity) { live.insert(key, entity); }

    // Sets the table aside for the walk; nothing while a walk is under way.
    void retire()
    {
        if (walking() || live.isEmpty())
            return;
        retired = std::exchange(live, {});
        next = retired.begin();
    }
    bool walking() const { return !retired.isEmpty(); }
    // Walks at most *budget entries set aside, taking them from the budget;
    // answers how many stored ones were dropped, each first given to onDrop.
    qsizetype dropStored(qsizetype *budget, void (*onDrop)(Interface *) = nullptr)
    {
        qsizetype dropped = 0;
        for (; walking() && *budget > 0; --*budget) {
            const Entity &entity = next.value();
            if (entity->id() != 0) {
                ++dropped;
                if (onDrop)
                    onDrop(entity.data());
            } else if (!live.contains(next.key())) {
                live.insert(next.key(), entity);
            } else {
                ++dropped; // a key made again meanwhile keeps the newer entity
            }
            next = retired.erase(next);
            if (next == retired.end())
                retired = {};
        }
        return dropped;
    }

private:
    QHash<QString, Entity> live;
    QHash<QString, Entity> retired;
    typename QHash<QString, Entity>::iterator next;
};

} // namespace library::audio

#endif // KCENTITYCACHE_H
