// Killing the player (SIGKILL) while it adds files to a playlist never
// damages the database, the next start shows exactly what was stored, and
// adding the folder again stores no track twice.
#include "faketagprovider.h"
#include "playlistfixture.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The program that adds a folder and saves until it is killed.
QString driverProgram()
{
    return kctree::build() + QStringLiteral("/tests/bin/playlist_driver");
}
} // namespace

class TestKcPlaylistCrash : public QObject
{
    Q_OBJECT

    QStringList pragma(PlaylistFixture &fixture, const char *sql)
    {
        kdb::KcTransaction transaction(fixture.db, kdb::KcTransaction::Mode::Read);
        const auto statement = transaction.connection().prepare(sql);
        QStringList rows;
        while (statement->step())
            rows << statement->text(0);
        transaction.commit();
        return rows;
    }

private Q_SLOTS:
    void killDuringAdditions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("database.data"));
        int tracks = 0;
        // A first run that is not killed tells how long an addition takes.
        int duration = 0;
        for (int round = -1; round < 10; ++round) {
            // New files every round, so that every phase has work to do.
            const QString folder = dir.filePath(QStringLiteral("music%1").arg(round));
            QCOMPARE(FakeTagProvider::makeFiles(folder, QStringLiteral("song"), 95).size(), 95);
            QProcess driver;
            driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer timer;
            timer.start();
            driver.start(driverProgram(), {path, folder, QStringLiteral("8")});
            QVERIFY(driver.waitForStarted());
            // Rounds aim at the reading, the storing of tracks and the
            // storing of items in turn: a random moment after the mark.
            const QByteArray marks[] = {QByteArray(), "read", "tracks stored"};
            const QByteArray mark = round < 0 ? QByteArray() : marks[round % 3];
            while (!mark.isEmpty() && !driver.readAll().contains(mark) &&
                   driver.waitForReadyRead(kctest::waitMs(10000))) {
            }
            int delay = kctest::waitMs(60000);
            if (round >= 0)
                delay = int(QRandomGenerator::global()->bounded(mark.isEmpty() ? duration : 60));
            const bool killed = !driver.waitForFinished(delay);
            if (killed) {
                driver.kill();
                QVERIFY(driver.waitForFinished());
            }
            if (round < 0) {
                QVERIFY(!killed);
                duration = int(timer.elapsed());
            }
            // A driver that ended by itself succeeded (a sanitizer's report
            // ends it with an error).
            QVERIFY(killed || driver.exitCode() == 0);

            PlaylistFixture fixture(path);
            QCOMPARE(pragma(fixture, "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
            QCOMPARE(pragma(fixture, "PRAGMA foreign_key_check"), QStringList());
            QCOMPARE(fixture.count("SELECT count(*) FROM \"KcPlaylist_items\" WHERE value NOT IN "
                                   "(SELECT id FROM \"KcPlaylistItem\")"),
                     0);
            const quint32 id = quint32(fixture.count("SELECT min(id) FROM \"KcPlaylist\""));
            const QList<quint32> stored = fixture.contents(id);
            QVERIFY2(!stored.contains(0), "two rows share a position");
            QCOMPARE(fixture.count("SELECT count(*) FROM \"KcPlaylist_items\""), int(stored.size()));

            playlist::KcPlaylistManager::setDatabase(fixture.db);
            library::audio::KcAudioLibrary::setDatabase(fixture.db);
            playlist::KcPlaylistManager manager;
            QCOMPARE(manager.loadPlaylists(), 1);
            QList<quint32> loaded;
            for (const auto &item : manager.items(id))
                loaded << item->id();
            QCOMPARE(loaded, stored);
            // An addition stores whole files' tracks per transaction, as
            // many as were read while the last one ran: any count of this
            // round's files, each file once.
            const int added = fixture.count("SELECT count(*) FROM \"KcAudioTrack\"") - tracks;
            QVERIFY2(added >= 0 && added <= 95, qPrintable(QString::number(added)));
            QCOMPARE(fixture.count("SELECT count(DISTINCT \"file\") FROM \"KcAudioTrack\""), tracks + added);
            tracks += added;
            qInfo("round %d: %s %d ms after \"%s\", %d tracks and %d items stored", round,
                  killed ? "killed" : "finished", delay, mark.constData(), tracks, int(stored.size()));
        }
    }

    void killThenAddAgain_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<int>("delay");
        QTest::newRow("reading") << QByteArray() << 300;
        QTest::newRow("storing tracks") << QByteArray("read") << 3;
        QTest::newRow("storing items") << QByteArray("tracks stored") << 0;
    }

    // A folder addition killed in one phase, then the same folder added
    // again to its end: both leave a sound database, and the second finds
    // the tracks, albums and artist the first one stored.
    void killThenAddAgain()
    {
        QFETCH(QByteArray, mark);
        QFETCH(int, delay);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("database.data"));
        const QString folder = dir.filePath(QStringLiteral("music"));
        QCOMPARE(FakeTagProvider::makeFiles(folder, QStringLiteral("song"), 95).size(), 95);
        for (const bool kill : {true, false}) {
            QProcess driver;
            driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            driver.start(driverProgram(), {path, folder, QStringLiteral("8")});
            QVERIFY(driver.waitForStarted());
            if (kill) {
                while (!mark.isEmpty() && !driver.readAll().contains(mark) &&
                       driver.waitForReadyRead(kctest::waitMs(10000))) {
                }
                if (!driver.waitForFinished(delay))
                    driver.kill();
            }
            // An addition may end before the kill was due: then it has finished already.
            QVERIFY(driver.state() == QProcess::NotRunning || driver.waitForFinished(kctest::waitMs(60000)));
            QVERIFY(kill || driver.exitStatus() == QProcess::NormalExit);
            QVERIFY(driver.exitStatus() == QProcess::CrashExit || driver.exitCode() == 0);

            PlaylistFixture fixture(path);
            QCOMPARE(pragma(fixture, "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
            QCOMPARE(pragma(fixture, "PRAGMA foreign_key_check"), QStringList());
            if (kill) {
                qInfo("%s %d ms after \"%s\", %d tracks stored",
                      driver.exitStatus() == QProcess::CrashExit ? "killed" : "finished", delay,
                      mark.constData(), fixture.count("SELECT count(*) FROM \"KcAudioTrack\""));
            } else {
                QCOMPARE(fixture.count("SELECT count(*) FROM \"KcAudioTrack\""), 95);
                QCOMPARE(fixture.count("SELECT count(*) FROM \"KcAudioAlbum\""), 10);
                QCOMPARE(fixture.count("SELECT count(*) FROM \"KcAudioArtist\""), 1);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestKcPlaylistCrash)
#include "tst_kcplaylistcrash.moc"
