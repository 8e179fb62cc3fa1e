// Kills a process that saves batches of tracks, again and again, and checks
// that the file stays sound and keeps every batch reported as committed.
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kcdatabase.h"
#include "library/kclibraryschema.h"
#include "tests/fixtures/kctesttime.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace library::audio;
using kdb::KcDatabase;
using kdb::KcTransaction;

namespace
{

// Saves batches of ten tracks with their artist, album and genre until it is
// killed, printing each batch's number once its commit returned.
int runSaver(const QString &path, const QString &round)
{
    // Both processes open the file and prepare the schema, so in every round after the first this
    // runs on a file that a killed saver has left.
    auto db = KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    for (int batch = 0;; ++batch) {
        auto artist = QSharedPointer<KcAudioArtist>::create();
        artist->setName(QStringLiteral("Artist %1-%2").arg(round).arg(batch));
        auto album = QSharedPointer<KcAudioAlbum>::create();
        album->setArtist(artist);
        album->setTitle(QStringLiteral("Album %1").arg(batch));
        auto genre = QSharedPointer<KcAudioGenre>::create();
        genre->setName(QStringLiteral("Genre %1").arg(batch % 7));
        // One transaction holds the artist, album, genre and ten tracks, so a kill must leave the
        // whole batch or nothing. The parent's count modulo ten rests on this.
        KcTransaction transaction(db);
        db->persist(artist);
        db->persist(album);
        db->persist(genre);
        for (int i = 0; i < 10; ++i) {
            auto track = QSharedPointer<KcAudioTrack>::create();
            track->setFile(QStringLiteral("/r%1/b%2/t%3.ape").arg(round).arg(batch).arg(i));
            // Track 0 gets 2000 times 'a' and track 9 2000 times 'j', which makes each commit
            // write far more than the short names would.
            track->setLyrics(QString(2000, QChar(u'a' + i)));
            track->setAlbum(album);
            track->setArtist(artist);
            track->setGenre(genre);
            db->persist(track);
        }
        transaction.commit();
        // Printed only after commit() returned, and flushed because stdout is a pipe here: a
        // number left in the buffer would keep the parent waiting and be lost in the kill.
        std::printf("%d\n", batch);
        std::fflush(stdout);
    }
}

// The first column of the first row, with an optional text parameter.
QString single(const QSharedPointer<KcDatabase> &db, const QByteArray &sql,
               const QString &parameter = QString())
{
    KcTransaction transaction(db, KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    // The default argument is a null string, so a statement without a placeholder gets no bind.
    if (!parameter.isNull())
        statement->bindText(parameter);
    const QString value = statement->step() ? statement->text(0) : QStringLiteral("<no row>");
    transaction.commit();
    return value;
}

} // namespace

class TestKcDatabaseCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killDuringSaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("database.data"));
        QRandomGenerator *random = QRandomGenerator::global();
        // All rounds share one file, so each saver continues on what the previous kill left. The
        // round number in the track paths keeps their batches apart.
        for (int round = 0; round < 12; ++round) {
            QProcess saver;
            saver.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--saver"), path, QString::number(round)});
            QVERIFY(saver.waitForStarted());
            // Round 0 may die before the schema is committed.
            const int wanted = round == 0 ? 0 : int(random->bounded(1, 40));
            QList<int> committed;
            // From round 1 on, wanted is 1 to 39, as bounded() excludes its upper end. The inner
            // loop takes every complete line, so committed may end up longer than wanted.
            while (committed.size() < wanted) {
                if (!saver.canReadLine())
                    QVERIFY2(saver.waitForReadyRead(kctest::waitMs(20000)),
                             qPrintable(saver.readAllStandardError()));
                while (saver.canReadLine())
                    committed << saver.readLine().trimmed().toInt();
            }
            // A pause of 0 to 14 ms lets the kill land at varying points of a batch.
            QTest::qSleep(int(random->bounded(0, 15)));
            saver.kill();
            QVERIFY(saver.waitForFinished());
            // Batches reported between the last read and the kill count too. The empty piece after
            // the final newline is skipped, since toInt() would turn it into batch 0.
            committed << [&] {
                QList<int> rest;
                for (const QByteArray &line : saver.readAllStandardOutput().split('\n'))
                    if (!line.isEmpty())
                        rest << line.toInt();
                return rest;
            }();

            auto db = KcDatabase::open(path);
            library::KcLibrarySchema::prepare(db);
            QCOMPARE(single(db, "PRAGMA integrity_check"), QStringLiteral("ok"));
            QCOMPARE(single(db, "PRAGMA foreign_key_check"), QStringLiteral("<no row>"));
            QCOMPARE(single(db, "SELECT count(*) % 10 FROM \"KcAudioTrack\""), QStringLiteral("0"));
            for (int batch : committed) {
                // The slash after the batch number keeps batch 2 from also matching batch 20.
                const QString like = QStringLiteral("/r%1/b%2/%").arg(round).arg(batch);
                QCOMPARE(single(db, "SELECT count(*) FROM \"KcAudioTrack\" WHERE file LIKE ?", like),
                         QStringLiteral("10"));
            }
        }
    }
};

int main(int argc, char **argv)
{
    // The test starts its own executable with these arguments; this branch must come before
    // qExec(), which would take them for test options.
    if (argc == 4 && qstrcmp(argv[1], "--saver") == 0)
        return runSaver(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    TestKcDatabaseCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kcdatabasecrash.moc"
