// The system's folders, which a folder search stays out of and a playlist
// file's entries may not name.
#include "library/audio/kcsystemfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using library::audio::KcSystemFolders;

class TestKcSystemFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contains_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("system");
        // The root is no system folder itself, although it contains some.
        QTest::newRow("root") << "/" << false;
        QTest::newRow("home") << QDir::homePath() << false;
        QTest::newRow("temporary") << QDir::tempPath() << false;
        QTest::newRow("processes") << "/proc" << true;
        // The test's own process, so the folder is certain to exist while the row is checked.
        QTest::newRow("a process") << QStringLiteral("/proc/%1").arg(QCoreApplication::applicationPid())
                                   << true;
        QTest::newRow("kernel objects") << "/sys" << true;
        QTest::newRow("kernel objects below") << "/sys/kernel" << true;
        QTest::newRow("devices") << "/dev" << true;
        QTest::newRow("shared memory") << "/dev/shm" << true;
        QTest::newRow("missing") << "/no/such/folder" << false;
        QTest::newRow("run-time state") << "/run" << true;
        // Nothing has to exist at the path: being below /run is enough.
        QTest::newRow("below run, not there") << "/run/kestrella-none/a.mp3" << true;
        // Begins with "/dev" as text but is another folder, so a match has to end at a separator
        // or at the end of the path.
        QTest::newRow("names that begin alike") << "/devices" << false;
        QTest::newRow("names that begin alike below") << "/running/a.mp3" << false;
    }
    void contains()
    {
        QFETCH(QString, folder);
        QFETCH(bool, system);
        QCOMPARE(KcSystemFolders::contains(folder), system);
        // Both functions have to give the same answer for every row, the path of a file that does
        // not exist included.
        QCOMPARE(KcSystemFolders::containsFolder(folder), system);
    }
};

QTEST_GUILESS_MAIN(TestKcSystemFolders)
#include "tst_kcsystemfolders.moc"
