// The mount a path lies on, found in the mount table's text alone.
#include "common/kcmounttable.h"

#include <QTest>

class TestKcMountTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mountOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mount");
        QTest::newRow("root") << "/home/user/a.mp3"
                              << "/";
        QTest::newRow("the mount point itself") << "/mnt/share"
                                                << "/mnt/share";
        QTest::newRow("below a mount") << "/mnt/share/music/a.mp3"
                                       << "/mnt/share";
        QTest::newRow("a name that only begins alike") << "/mnt/shared/a.mp3"
                                                       << "/";
        QTest::newRow("the longest mount point") << "/mnt/share/inner/a.mp3"
                                                 << "/mnt/share/inner";
        QTest::newRow("escaped space") << "/media/my disk/a.mp3"
                                       << "/media/my disk";
        QTest::newRow("unclean path") << "/mnt/x/../share//a.mp3"
                                      << "/mnt/share";
        QTest::newRow("relative path") << "mnt/share/a.mp3"
                                       << "";
    }
    void mountOf()
    {
        QFETCH(QString, path);
        QFETCH(QString, mount);
        const KcMountTable table("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                 "30 22 0:40 / /mnt/share/inner rw - cifs //host/b rw\n"
                                 "31 22 0:41 / /mnt/share rw - nfs host:/a rw\n"
                                 "32 22 8:17 / /media/my\\040disk rw - vfat /dev/sdb1 rw\n"
                                 "broken line\n");
        QCOMPARE(table.mountOf(path), mount);
    }

    // This process's own table: /proc is a mount of its own.
    void processTable()
    {
        QCOMPARE(KcMountTable::mountInProcess(QStringLiteral("/proc/self/status")), QStringLiteral("/proc"));
    }
};

QTEST_GUILESS_MAIN(TestKcMountTable)
#include "tst_kcmounttable.moc"
