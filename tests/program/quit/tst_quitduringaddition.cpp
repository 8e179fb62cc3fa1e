// A termination signal (a logout's SIGTERM, a closed terminal's SIGHUP, a
// Ctrl+C's SIGINT) at a spread of moments of an addition of 20,000 files to
// a lasting playlist: the player ends with status 0 and every track the
// library stored has its row, as the next start shows them (the tracks of a
// transaction committed during the quit among them); what it could not keep
// it names in the log.
#include "common/kcxmlserializer.h"
#include "library/db/kcdatabase.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <signal.h>
#include <unistd.h>

namespace
{
constexpr int fileCount = 20000;

// Answers one number of the database's, -1 when it cannot be read.
qint64 count(const QString &database, const char *sql)
{
    try {
        const auto db = kdb::KcDatabase::open(database);
        kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
        const auto statement = transaction.connection().prepare(sql);
        const qint64 value = statement->step() ? statement->integer(0) : -1;
        transaction.commit();
        return value;
    } catch (const kdb::KexDbException &) {
        return -1;
    }
}
} // namespace

class TestQuitDuringAddition : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

    QString database() const { return folder.dataPath() + QStringLiteral("/database.data"); }
    qint64 tracks() const { return count(database(), "SELECT count(*) FROM \"KcAudioTrack\""); }
    qint64 rows() const { return count(database(), "SELECT count(*) FROM \"KcPlaylist_items\""); }

private Q_SLOTS:
    void aSignalKeepsTheRowsOfStoredTracks_data()
    {
        QTest::addColumn<int>("signal");
        // The tracks stored when the signal is sent.
        QTest::addColumn<int>("moment");
        QTest::newRow("SIGTERM at the first track") << SIGTERM << 1;
        QTest::newRow("SIGINT at 10%") << SIGINT << fileCount / 10;
        QTest::newRow("SIGHUP at 35%") << SIGHUP << fileCount * 35 / 100;
        QTest::newRow("SIGTERM at 60%") << SIGTERM << fileCount * 60 / 100;
        QTest::newRow("SIGINT at 85%") << SIGINT << fileCount * 85 / 100;
        QTest::newRow("SIGHUP at 95%") << SIGHUP << fileCount * 95 / 100;
    }
    void aSignalKeepsTheRowsOfStoredTracks()
    {
        QFETCH(int, signal);
        QFETCH(int, moment);
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        // An open adds to the selected playlist, the lasting "Default".
        KcXmlSerializer settings(QStringLiteral("KestrellaSettings"));
        settings.setGroup(QStringLiteral("AdvancedPlaylist"));
        settings.setValue(QStringLiteral("TrackOpenAction"), 1);
        settings.setValue(QStringLiteral("StartPlayOnTrackOpen"), false);
        QVERIFY(QDir().mkpath(folder.dataPath()));
        QVERIFY(settings.saveToFile(folder.dataPath() + QStringLiteral("/global.data"), true));
        QVERIFY(QDir().mkpath(folder.path("music/many")));
        const QString first = folder.path("music/many/0000.wav");
        QVERIFY(ProgramFolder::writeSilence(first, 1));
        for (int i = 1; i < fileCount; ++i)
            QVERIFY(
                ::link(QFile::encodeName(first).constData(),
                       QFile::encodeName(
                           folder.path(QStringLiteral("music/many/%1.wav").arg(i, 4, 10, QLatin1Char('0'))))
                           .constData()) == 0);

        QVERIFY(folder.start({QStringLiteral("many")}));
        // The signal comes while the addition runs: some tracks stored, and
        // the rows of the last of them not yet. The addition stores a
        // transaction every few tens of milliseconds: the count is looked
        // at as often.
        QElapsedTimer waited;
        waited.start();
        qint64 reached = 0;
        while ((reached = tracks()) < moment && waited.elapsed() < kctest::waitMs(120000) &&
               folder.player()->state() == QProcess::Running)
            QThread::msleep(2);
        QVERIFY2(reached >= moment, folder.logText().constData());
        ::kill(pid_t(folder.player()->processId()), signal);
        QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
        QCOMPARE(folder.player()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(folder.player()->exitCode(), 0);
        const qint64 stored = tracks();
        const qint64 kept = rows();
        qInfo("tracks stored at the signal: %lld, at the end: %lld, rows kept: %lld", reached, stored, kept);
        const QByteArray said = folder.player()->readAll();
        QVERIFY2(kept > 0, said.constData());
        // Every track stored has its row, or the log names what is missing.
        const QByteArray log = folder.logText();
        QVERIFY2(
            kept == stored || log.contains("have no rows") || log.contains("were not kept"),
            qPrintable(
                QStringLiteral("%1 tracks stored, %2 rows kept, and nothing said").arg(stored).arg(kept)));
        // Every row kept is an item of a stored track.
        QCOMPARE(count(database(), "SELECT count(*) FROM \"KcPlaylist_items\" c JOIN \"KcPlaylistItem\" i ON "
                                   "i.id = c.value JOIN \"KcAudioTrack\" t ON t.id = i.audioTrack"),
                 kept);

        // The next start shows them, and quits keeping them.
        QVERIFY(folder.start());
        QVERIFY(folder.waitFor([this] { return folder.printedSoFar().contains("Interface built"); }, 30000));
        QCOMPARE(folder.quit(20000), 0);
        QCOMPARE(rows(), kept);
    }
};

QTEST_GUILESS_MAIN(TestQuitDuringAddition)
#include "tst_quitduringaddition.moc"
