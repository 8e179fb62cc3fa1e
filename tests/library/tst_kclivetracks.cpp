// The live tracks: one object per stored track id while a row holds it.
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kclivetracks.h"

#include <QTest>

using library::audio::KcAudioTrack;
using library::audio::KcLiveTracks;

namespace
{

// A track as if stored under id.
QSharedPointer<KcAudioTrack> stored(quint32 id)
{
    auto track = QSharedPointer<KcAudioTrack>::create();
    (*track).*kdb::KcTable<KcAudioTrack>::key = id;
    return track;
}

} // namespace

class TestKcLiveTracks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { KcLiveTracks::instance().clear(); }

    // Many tracks, most of them let go along the way (the slots they leave
    // are passed over, taken over and dropped): every one still held is
    // found under its own id, none that went, and the first of an id stays
    // the one. The n-th id filed is n * stride modulo a prime, times step.
    void heldTracksAreFoundAndGoneOnesNot_data()
    {
        QTest::addColumn<quint32>("step");
        QTest::addColumn<quint32>("stride");
        QTest::newRow("ids one after the other") << 1u << 1u;
        QTest::newRow("ids 4096 apart") << 4096u << 1u;
        QTest::newRow("ids in no order") << 1u << 7919u;
    }
    void heldTracksAreFoundAndGoneOnesNot()
    {
        QFETCH(quint32, step);
        QFETCH(quint32, stride);
        const auto idOf = [&](quint32 n) { return n * stride % 30011 * step; };
        KcLiveTracks &live = KcLiveTracks::instance();
        QHash<quint32, QSharedPointer<KcAudioTrack>> held;
        for (quint32 n = 1; n <= 30000; ++n) {
            const quint32 id = idOf(n);
            const QSharedPointer<KcAudioTrack> track = stored(id);
            live.insert(track);
            live.insert(stored(id)); // a second object of the id is not taken
            if (n % 3 == 0)
                held.insert(id, track);
            if (n % 5000 == 0)
                live.dropExpired();
        }
        for (quint32 n = 1; n <= 30000; ++n) {
            const quint32 id = idOf(n);
            QCOMPARE(live.find(id), held.value(id));
        }
        QVERIFY(!live.find(0));
        QVERIFY(!live.find(30011 * step));
    }

    // A job's copy of a track shown resolves to the shown one, which takes
    // what the copy read of the file and keeps the user's values; a copy of
    // a track not shown becomes the shown one; a track not stored stays
    // itself and is never filed.
    void aReadCopyResolvesToTheShownTrack()
    {
        KcLiveTracks &live = KcLiveTracks::instance();
        const QSharedPointer<KcAudioTrack> shown = stored(7);
        shown->setTitle(QStringLiteral("Renamed"));
        shown->setRating(5);
        shown->setLength(120);
        live.insert(shown);
        const QSharedPointer<KcAudioTrack> read = stored(7);
        read->setTitle(QStringLiteral("Old"));
        read->setLength(300);
        QCOMPARE(live.resolve(read), shown.staticCast<sdk::library::audio::KiAudioTrack>());
        QCOMPARE(shown->title(), QStringLiteral("Renamed"));
        QCOMPARE(shown->rating(), 5);
        QCOMPARE(shown->length(), 300);

        const QSharedPointer<KcAudioTrack> other = stored(8);
        QCOMPARE(live.resolve(other), other.staticCast<sdk::library::audio::KiAudioTrack>());
        QCOMPARE(live.find(8), other);
        const QSharedPointer<KcAudioTrack> fresh = QSharedPointer<KcAudioTrack>::create();
        QCOMPARE(live.resolve(fresh), fresh.staticCast<sdk::library::audio::KiAudioTrack>());
        QVERIFY(!live.find(0));
    }

    // A look-up while the last reference of a track is going (from the
    // destructor of what holds it) finds nothing and promotes nothing.
    void aLookUpDuringTheLastReleaseFindsNothing()
    {
        KcLiveTracks &live = KcLiveTracks::instance();
        QSharedPointer<KcAudioTrack> track = stored(11);
        live.insert(track);
        QSharedPointer<KcAudioTrack> seen(stored(12));
        QObject::connect(track.data(), &QObject::destroyed, [&] { seen = live.find(11); });
        track.reset();
        QVERIFY(!seen);
        QVERIFY(!live.find(11));
        live.dropExpired();
        const QSharedPointer<KcAudioTrack> again = stored(11);
        live.insert(again);
        QCOMPARE(live.find(11), again);
    }
};

QTEST_GUILESS_MAIN(TestKcLiveTracks)
#include "tst_kclivetracks.moc"
