// The library's message about tracks it could not store names why, from the
// cause of the latest failed save; a damaged file is told elsewhere, once.
#include "library/audio/kcsavefailures.h"

#include <QSignalSpy>
#include <QTest>

using kdb::KeDbError;
using kdb::KexDbException;
using library::audio::KcSaveFailures;

// Each case reports a failed save first and the lost tracks after it, since the message about the
// loss takes its reason from the failure.
class TestKcSaveFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lossNamesTheCause_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("sqliteCode");
        // A null reason marks a row for which no message may come.
        QTest::addColumn<QString>("reason");
        // SQLite's extended codes: SQLITE_FULL 13, SQLITE_BUSY 5,
        // SQLITE_IOERR_WRITE 778, SQLITE_CONSTRAINT_FOREIGNKEY 787,
        // SQLITE_CORRUPT 11.
        QTest::newRow("full") << int(KeDbError::Database) << 13 << "the disk is full";
        QTest::newRow("busy") << int(KeDbError::Database) << 5 << "another program holds the database";
        // An extended code keeps its primary code in the low byte: 778 is 3 * 256 + 10, and 10 is
        // SQLITE_IOERR.
        QTest::newRow("io") << int(KeDbError::Database) << 778 << "the disk reported an error";
        QTest::newRow("damaged") << int(KeDbError::Database) << 11 << QString();
        // 787 is 3 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
        QTest::newRow("constraint") << int(KeDbError::Database) << 787 << "the database refused the change";
        QTest::newRow("null") << int(KeDbError::NullPointer) << 0 << "the database refused the change";
    }

    void lossNamesTheCause()
    {
        QFETCH(int, error);
        QFETCH(int, sqliteCode);
        QFETCH(QString, reason);
        KcSaveFailures failures;
        QSignalSpy told(&failures, &KcSaveFailures::signalSaveFailed);
        failures.failed(KexDbException(KeDbError(error), sqliteCode));
        failures.lost(1, QStringLiteral("/music/a.mp3"));
        failures.failed(KexDbException(KeDbError(error), sqliteCode));
        failures.lost(3, QStringLiteral("/music/b.mp3"));
        // Holds for the damaged database only, where both losses have to stay silent.
        if (reason.isNull()) {
            QCOMPARE(told.count(), 0);
            return;
        }
        QCOMPARE(told.count(), 2);
        // The first index is the emission, the second its argument. One lost track is named alone;
        // from the second call the message takes the number 3 and the first file.
        QCOMPARE(told[0][0].toString(),
                 QStringLiteral("The library could not store the track /music/a.mp3: %1.").arg(reason));
        QCOMPARE(told[1][0].toString(),
                 QStringLiteral("The library could not store 3 tracks, the first of them /music/b.mp3: %1.")
                     .arg(reason));
    }
};

QTEST_GUILESS_MAIN(TestKcSaveFailures)
#include "tst_kcsavefailures.moc"
