/*
 * Tests a store that keeps data in files named by the MD5 of their content, in folders named by
 * the first four digits of the hash. The store is a single shared instance, so init() points it at
 * a fresh root before each test, and the tests then compare returned hashes and paths with what
 * lies on disk. Failure shows as an empty hash or path.
 */
#include "common/kchashfilesstorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using core::KcHashFilesStorage;

class TestKcHashFilesStorage : public QObject
{
    Q_OBJECT

private:
    // Gives empty data both for an empty file and for one that cannot be opened, so
    // emptyDataHasTheKnownName() looks at the file itself instead.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Looks exactly one level down, into the hash folders; a file directly in the root is not
    // listed. Hidden files are included so that a leftover dot file would be noticed.
    static QStringList filesBelow(const QString &root)
    {
        QStringList names;
        const QDir dir(root);
        for (const QString &folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            names += QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden);
        return names;
    }

    QTemporaryDir m_temporary;
    QString m_root; // a folder of its own for each test

private Q_SLOTS:
    void init()
    {
        // Runs before each data row as well, hence the tag in the path. For a test without rows
        // the tag is empty and m_root ends in a slash, so expected paths contain a double slash
        // that path() has to reproduce.
        m_root = m_temporary.path() + "/" + QTest::currentTestFunction() + "/" + QTest::currentDataTag();
        QVERIFY(KcHashFilesStorage::instance()->setRoot(m_root + "/files"));
    }

    void storesOneFilePerContent()
    {
        KcHashFilesStorage *storage = KcHashFilesStorage::instance();
        const QByteArray data("cover bytes");
        const QString hash = storage->store(data);
        QCOMPARE(hash, QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
        QCOMPARE(storage->store(data), hash);
        QCOMPARE(storage->path(hash), m_root + "/files/" + hash.left(4) + "/" + hash);
        QCOMPARE(readFile(storage->path(hash)), data);
        // The folder must hold this one file after two stores: no second copy and no temporary
        // file.
        QCOMPARE(QDir(m_root + "/files/" + hash.left(4)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{hash});
    }

    // Empty input is valid content and gets a real file of size 0; it must not be confused with a
    // failed store, which returns an empty hash.
    void emptyDataHasTheKnownName()
    {
        const QString hash = KcHashFilesStorage::instance()->store(QByteArray());
        QCOMPARE(hash, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QFileInfo file(m_root + "/files/d41d/d41d8cd98f00b204e9800998ecf8427e");
        QVERIFY(file.isFile());
        QCOMPARE(file.size(), 0);
    }

    // An empty second column means that path() must refuse the hash. A hash shorter than four
    // characters is its own folder name, while dots, slashes and capitals are refused, which keeps
    // "../../etc/passwd" from leading out of the root.
    void pathOfShortAndForeignHashes_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("relative");
        QTest::newRow("short") << "abc"
                               << "abc/abc";
        QTest::newRow("parent folder") << "../../etc/passwd"
                                       << "";
        QTest::newRow("slash") << "abcd/ef"
                               << "";
        QTest::newRow("upper case") << "ABCDEF"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pathOfShortAndForeignHashes()
    {
        QFETCH(QString, hash);
        QFETCH(QString, relative);
        const QString expected = relative.isEmpty() ? QString() : m_root + "/files/" + relative;
        QCOMPARE(KcHashFilesStorage::instance()->path(hash), expected);
    }

    // A truncated file left under a hash (a crash or a full disk while it was
    // written) is replaced, never trusted.
    void rewritesAPartialFile()
    {
        KcHashFilesStorage *storage = KcHashFilesStorage::instance();
        const QByteArray data(4096, 'x');
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        // Opening a file for writing does not create its folder, so the folder has to be made
        // first.
        QVERIFY(QDir().mkpath(m_root + "/files/" + hash.left(4)));
        QFile partial(storage->path(hash));
        QVERIFY(partial.open(QIODevice::WriteOnly));
        // Leaves 100 of the 4096 bytes under the right name. A store() that was content with the
        // file's existence would return the correct hash here and fail the last comparison.
        partial.write(data.left(100));
        partial.close();
        QCOMPARE(storage->store(data), hash);
        QCOMPARE(readFile(storage->path(hash)), data);
    }

    void failuresGiveAnEmptyHashAndNoFile()
    {
        KcHashFilesStorage *storage = KcHashFilesStorage::instance();
        QCOMPARE(storage->storeFile(m_root + "/missing.png"), QString());
        QCOMPARE(filesBelow(m_root + "/files"), QStringList());

        // The hash folder cannot be made: a file stands in its place.
        const QByteArray data("unstorable");
        // Worked out here because the folder to block must be known before store() is called, and
        // that call returns no hash.
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        QFile blocker(m_root + "/files/" + hash.left(4));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(storage->store(data), QString());
        // The blocking file lies directly in the root, where filesBelow() does not look, so the
        // list is empty unless store() left something in a folder.
        QCOMPARE(filesBelow(m_root + "/files"), QStringList());
        QVERIFY(blocker.remove());
    }
};

QTEST_GUILESS_MAIN(TestKcHashFilesStorage)
#include "tst_kchashfilesstorage.moc"
