// The library's entity cache: stored entities are dropped a slice at a time,
// the others stay and are found while the walk goes on.
#include "library/audio/kcentitycache.h"

#include <QTest>

using library::audio::KcEntityCache;

namespace
{

struct Entity {
    quint32 stored = 0;
    quint32 id() const { return stored; }
};

using Cache = KcEntityCache<Entity>;

QString key(int i)
{
    return QStringLiteral("k%1").arg(i);
}

// entries entities, every third one not stored yet.
Cache filled(int entries)
{
    Cache cache;
    for (int i = 0; i < entries; ++i)
        cache.insert(key(i), QSharedPointer<Entity>::create(Entity{i % 3 == 0 ? 0u : quint32(i + 1)}));
    return cache;
}

} // namespace

class TestKcEntityCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void walkDropsStoredOnly_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("slice");
        QTest::newRow("one per slice") << 10 << 1;
        QTest::newRow("uneven slices") << 100 << 7;
        QTest::newRow("one slice") << 100 << 1000;
    }

    void walkDropsStoredOnly()
    {
        QFETCH(int, entries);
        QFETCH(int, slice);
        Cache cache = filled(entries);
        cache.retire();
        qsizetype dropped = 0;
        int slices = 0;
        while (cache.walking()) {
            // An entity not stored yet is found wherever the walk is: a job
            // never makes a second one.
            for (int i = 0; i < entries; i += 3)
                QVERIFY2(cache.value(key(i)), qPrintable(key(i)));
            qsizetype budget = slice;
            dropped += cache.dropStored(&budget);
            QVERIFY(budget >= 0);
            ++slices;
        }
        QCOMPARE(slices, (entries + slice - 1) / slice);
        const int unstored = (entries + 2) / 3;
        QCOMPARE(dropped, qsizetype(entries - unstored));
        for (int i = 0; i < entries; ++i)
            QCOMPARE(bool(cache.value(key(i))), i % 3 == 0);
    }

    // A key made again during the walk keeps the newer entity; a second
    // retire() waits for the walk under way.
    void newerEntityWins()
    {
        Cache cache = filled(3);
        const QSharedPointer<Entity> old = cache.value(key(0));
        cache.retire();
        const auto newer = QSharedPointer<Entity>::create();
        cache.insert(key(0), newer);
        cache.insert(key(5), QSharedPointer<Entity>::create(Entity{9}));
        cache.retire();
        qsizetype budget = 100;
        QCOMPARE(cache.dropStored(&budget), qsizetype(3));
        QCOMPARE(budget, qsizetype(97));
        QVERIFY(!cache.walking());
        QCOMPARE(cache.value(key(0)), newer);
        QVERIFY(cache.value(key(5)));
    }
};

QTEST_GUILESS_MAIN(TestKcEntityCache)
#include "tst_kcentitycache.moc"
