#include "library/audio/kcaudiotrack.h"
#include "library/audio/kctrackrelations.h"
#include "tests/fixtures/kctesttime.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace library::audio;

class TestKcTrackRelations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tracks with the same four hold one set; a track given another album
    // moves to another set, and the last track to let go of a set frees it
    // with its hold on the album.
    void tracksShareOneSetPerRelations()
    {
        const qsizetype before = KcTrackRelations::count();
        auto album = QSharedPointer<KcAudioAlbum>::create();
        auto other = QSharedPointer<KcAudioAlbum>::create();
        auto artist = QSharedPointer<KcAudioArtist>::create();
        QWeakPointer<KcAudioAlbum> watched = other;
        {
            auto first = QSharedPointer<KcAudioTrack>::create();
            auto second = QSharedPointer<KcAudioTrack>::create();
            first->setAlbum(album);
            first->setArtist(artist);
            second->setRelations(album, artist, {}, {});
            QCOMPARE(KcTrackRelations::count(), before + 1);
            QCOMPARE(second->album(), album);
            QCOMPARE(second->artist(), artist);
            QVERIFY(!second->genre());

            second->setAlbum(other);
            other.reset();
            QCOMPARE(KcTrackRelations::count(), before + 2);
            QVERIFY(!watched.isNull());
            QCOMPARE(first->album(), album);
            QCOMPARE(second->artist(), artist);

            second->setRelations({}, {}, {}, {});
            QVERIFY(watched.isNull());
            QCOMPARE(KcTrackRelations::count(), before + 1);
            QVERIFY(!second->album() && !second->artist());
        }
        QCOMPARE(KcTrackRelations::count(), before);
    }

    // Tracks given relations under an Unshared scope hold sets of their own,
    // which no lock counts, until they are shared: then they hold the one set
    // of those four, and the sets go with the last track as before.
    void unsharedSetsJoinTheSharedOnes()
    {
        const qsizetype before = KcTrackRelations::count();
        auto album = QSharedPointer<KcAudioAlbum>::create();
        auto artist = QSharedPointer<KcAudioArtist>::create();
        auto genre = QSharedPointer<KcAudioGenre>::create();
        const QWeakPointer<KcAudioAlbum> watched = album;
        auto shared = QSharedPointer<KcAudioTrack>::create();
        shared->setRelations(album, artist, {}, {});
        QList<QSharedPointer<KcAudioTrack>> made;
        {
            const KcTrackRelations::Unshared unshared;
            for (int i = 0; i < 3; ++i) {
                made.append(QSharedPointer<KcAudioTrack>::create());
                made.last()->setArtist(artist);
                made.last()->setAlbum(album);
            }
            made.last()->setGenre(genre);
            QCOMPARE(KcTrackRelations::count(), before + 1);
        }
        QCOMPARE(made.first()->album(), album);
        QCOMPARE(made.first()->artist(), artist);
        QCOMPARE(made.last()->genre(), genre);
        for (const auto &track : std::as_const(made))
            track->shareRelations();
        QCOMPARE(KcTrackRelations::count(), before + 2);
        made.first()->shareRelations();
        QCOMPARE(KcTrackRelations::count(), before + 2);
        QCOMPARE(made.first()->album(), album);
        made.clear();
        QCOMPARE(KcTrackRelations::count(), before + 1);
        album.reset();
        shared.reset();
        QVERIFY(watched.isNull());
        QCOMPARE(KcTrackRelations::count(), before);
    }

    // Threads taking and dropping the same sets at once: every set is freed
    // exactly once, none while a track holds it.
    void setsSurviveThreadsTakingAndDroppingThem()
    {
        const qsizetype before = KcTrackRelations::count();
        std::vector<QSharedPointer<KcAudioAlbum>> albums(3);
        for (auto &album : albums)
            album = QSharedPointer<KcAudioAlbum>::create();
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back(QThread::create([&albums, t] {
                for (int i = 0; i < 20000; ++i) {
                    KcAudioTrack track;
                    track.setAlbum(albums[(i + t) % albums.size()]);
                    const KcTrackRelations::Handle copy =
                        KcTrackRelations::of(albums[i % albums.size()], {}, {}, {});
                    if (track.album() != albums[(i + t) % albums.size()] ||
                        copy.album() != albums[i % albums.size()])
                        qFatal("a track lost its album");
                }
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            QVERIFY(thread->wait(kctest::waitMs(60000)));
        QCOMPARE(KcTrackRelations::count(), before);
        std::vector<QWeakPointer<KcAudioAlbum>> watched(albums.cbegin(), albums.cend());
        albums.clear();
        for (const auto &album : watched)
            QVERIFY(album.isNull());
    }
};

QTEST_GUILESS_MAIN(TestKcTrackRelations)
#include "tst_kctrackrelations.moc"
