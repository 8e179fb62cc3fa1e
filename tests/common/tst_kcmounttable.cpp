// The mount a path lies on, found in the mount table's text, and with the
// links on the way followed where they lie on a local disk.
#include "common/kcmounttable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

    // Links on the way are followed where they lie on a local disk's file
    // system, and read nowhere else: a share's own links, and the rest of
    // a path once it reaches a share, count on the share.
    void realMountOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mount");
        QTest::newRow("no link") << "music/a.mp3"
                                 << "";
        QTest::newRow("a link to a share") << "music/nas/a.mp3"
                                           << "share";
        QTest::newRow("a relative link to a share") << "music/near/a.mp3"
                                                    << "share";
        QTest::newRow("a link to a link to a share") << "music/twice/a.mp3"
                                                     << "share";
        QTest::newRow("the share's own link is not read") << "share/back/a.mp3"
                                                          << "share";
        QTest::newRow("a missing name") << "none/nas/a.mp3"
                                        << "";
        QTest::newRow("a loop of links") << "music/loop/a.mp3"
                                         << "";
        QTest::newRow("back up through a link") << "music/nas/../music/a.mp3"
                                                << "";
    }
    void realMountOf()
    {
        QFETCH(QString, path);
        QFETCH(QString, mount);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The table says the folder is a local disk with a network share in
        // it; the share's folder is a plain one, read only through links.
        const QString root = QDir(dir.path()).canonicalPath();
        const QDir folder(root);
        QVERIFY(folder.mkpath(QStringLiteral("music")));
        QVERIFY(folder.mkpath(QStringLiteral("share")));
        QVERIFY(QFile::link(root + QStringLiteral("/share"), root + QStringLiteral("/music/nas")));
        QVERIFY(QFile::link(QStringLiteral("../share"), root + QStringLiteral("/music/near")));
        QVERIFY(QFile::link(root + QStringLiteral("/music/nas"), root + QStringLiteral("/music/twice")));
        QVERIFY(QFile::link(root + QStringLiteral("/music"), root + QStringLiteral("/share/back")));
        QVERIFY(QFile::link(root + QStringLiteral("/music/loop"), root + QStringLiteral("/music/loop")));
        const QByteArray point = QFile::encodeName(root);
        const KcMountTable table("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                 "30 22 0:40 / " +
                                 point + " rw - tmpfs tmpfs rw\n31 30 0:41 / " + point +
                                 "/share rw,relatime shared:7 - nfs4 host:/a rw\n");
        QCOMPARE(table.realMountOf(root + QLatin1Char('/') + path),
                 mount.isEmpty() ? root : root + QLatin1Char('/') + mount);
    }

    // This process's own table: /proc is a mount of its own.
    void processTable()
    {
        QCOMPARE(KcMountTable::mountInProcess(QStringLiteral("/proc/self/status")), QStringLiteral("/proc"));
    }
};

QTEST_GUILESS_MAIN(TestKcMountTable)
#include "tst_kcmounttable.moc"
