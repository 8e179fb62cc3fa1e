// The writer of an addition: reports come out in the order they went in,
// each once and after its tracks' store; the tracks go in transactions of
// at most the given size, in order; a refused transaction's tracks are
// still reported but not counted as stored.
#include "library/audio/kcadditionwriter.h"
#include "library/audio/kcaudiotrack.h"

#include <QTest>

#include <mutex>
#include <numeric>

using namespace library::audio;
using sdk::library::audio::KdAudioTracks;

class TestKcAdditionWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // How many reports share a transaction may depend on timing, so the rows fix only what must
    // hold for any grouping: the order, the size limit and which tracks count as stored.
    void storesInOrder_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("tracksPerFile");
        QTest::addColumn<int>("maxTracks");
        QTest::addColumn<int>("refused"); // the store refused, counting from 1; 0: none
        QTest::newRow("one file") << 1 << 1 << 100 << 0;
        QTest::newRow("small transactions") << 500 << 1 << 7 << 0;
        // Shows the limit in reports of three: after three reports a transaction has 9 tracks,
        // below 10, so a fourth may join and make 12. The bound checked at the end is 10 + 3,
        // exclusive.
        QTest::newRow("files of several tracks") << 300 << 3 << 10 << 0;
        // Reports without tracks have nothing to store but must still come out, in order.
        QTest::newRow("files without tracks") << 50 << 0 << 10 << 0;
        // With at most 10 of the 200 tracks in a transaction there are at least 20, so a second
        // one to refuse always exists.
        QTest::newRow("a refused transaction") << 200 << 1 << 10 << 2;
    }

    void storesInOrder()
    {
        QFETCH(int, files);
        QFETCH(int, tracksPerFile);
        QFETCH(int, maxTracks);
        QFETCH(int, refused);
        // Both callbacks take this lock, as they share the lists below. The checks after finish()
        // read them without it and so rely on no callback running any more.
        std::mutex mutex;
        KdAudioTracks storedInOrder;
        // Plain addresses, as in the set finish() returns; the tracks stay alive through the list
        // of all of them.
        QList<const void *> refusedTracks;
        int stores = 0;
        qsizetype largest = 0;
        QList<int> handed;
        KdAudioTracks handedTracks;
        bool reportedBeforeStored = false;
        KcAdditionWriter writer(
            [&](const KdAudioTracks &tracks) {
                const std::lock_guard locker(mutex);
                largest = qMax(largest, tracks.size());
                // Refused stores are counted too, so exactly one is refused. Its tracks are noted
                // apart and kept out of storedInOrder.
                if (++stores == refused) {
                    for (const auto &track : tracks)
                        refusedTracks.append(track.data());
                    return false;
                }
                storedInOrder.append(tracks);
                return true;
            },
            [&](const QList<KcAdditionWriter::Report> &reports) {
                const std::lock_guard locker(mutex);
                for (const KcAdditionWriter::Report &report : reports) {
                    for (const auto &track : std::as_const(report.tracks)) {
                        // A track's store must have been tried before its report arrives; a
                        // refused track counts as tried.
                        if (!storedInOrder.contains(track) && !refusedTracks.contains(track.data()))
                            reportedBeforeStored = true;
                    }
                    handed.append(report.processed);
                    handedTracks.append(report.tracks);
                }
            },
            maxTracks);
        KdAudioTracks all;
        for (int file = 1; file <= files; ++file) {
            KdAudioTracks made;
            for (int i = 0; i < tracksPerFile; ++i)
                made.append(QSharedPointer<KcAudioTrack>::create());
            all.append(made);
            writer.add({made, files, file});
        }
        // Gives the addresses of the tracks that were stored, and has to come before any of the
        // checks.
        const QSet<const void *> stored = writer.finish();

        QList<int> each(files);
        std::iota(each.begin(), each.end(), 1);
        // Equality with 1, 2, ... files rules out lost, doubled and reordered reports at once.
        QCOMPARE(handed, each);
        QCOMPARE(handedTracks, all);
        QVERIFY(!reportedBeforeStored);
        QCOMPARE(stored.size(), all.size() - refusedTracks.size());
        KdAudioTracks expected;
        for (const auto &track : std::as_const(all)) {
            if (!refusedTracks.contains(track.data())) {
                expected.append(track);
                QVERIFY(stored.contains(track.data()));
            }
        }
        QCOMPARE(storedInOrder, expected);
        // Keeps the refusal row from passing without any refusal having happened.
        QVERIFY(refused == 0 || !refusedTracks.isEmpty());
        // Reports stay whole: a transaction ends at the first report that
        // reaches the size.
        QVERIFY2(largest < maxTracks + qMax(tracksPerFile, 1), qPrintable(QString::number(largest)));
    }
};

QTEST_GUILESS_MAIN(TestKcAdditionWriter)
#include "tst_kcadditionwriter.moc"
