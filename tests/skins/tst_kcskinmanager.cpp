// The skin catalogue: skin folders and packages in the skins folder, one
// level deep, loaded by exact name.
#include "common/kcxmlserializer.h"
#include "common/qziparchive.h"
#include "common/qzipfile.h"
#include "common/qzipnewfileinfo.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestKcSkinManager : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static QByteArray document(const QString &name)
    {
        KcXmlSerializer skin(QStringLiteral("TormalinAudioPlayerSkin"));
        skin.setGroup(QStringLiteral("Info"));
        skin.setValue(QStringLiteral("Name"), name);
        QByteArray data;
        skin.save(data, false);
        return data;
    }

    void writeFolderSkin(const QString &folder, const QString &name)
    {
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/skin.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document(name));
    }

    void writePackage(const QString &path, const QString &name, const QByteArray &padding = QByteArray())
    {
        QZipArchive archive(path);
        QVERIFY(archive.open(QArchive::mdCreate));
        QZipFile entry(&archive);
        QVERIFY(entry.open(QIODevice::WriteOnly, QZipNewFileInfo(QStringLiteral("skin.xml")), nullptr, 0, 8,
                           -1, false, -15, 8, 0));
        entry.write(document(name) + padding);
        entry.close();
        QVERIFY(archive.close());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString skins = dir.filePath(QStringLiteral("Skins"));
        writeFolderSkin(skins + QStringLiteral("/Default"), QStringLiteral("Default"));
        writeFolderSkin(skins + QStringLiteral("/Nested/Inner"), QStringLiteral("Inner"));
        writePackage(skins + QStringLiteral("/Blue.KTSKIN"), QStringLiteral("Blue"));
        QFile other(skins + QStringLiteral("/notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
    }

    void findsFoldersAndPackages()
    {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(dir.filePath(QStringLiteral("Skins")));
        QCOMPARE(manager.skinNames(), QStringList({"Default", "Blue"}));

        std::unique_ptr<KcAudioPlayerSkin> blue(manager.skin(QStringLiteral("Blue"), true, true));
        QVERIFY(blue);
        QCOMPARE(blue->name(), QStringLiteral("Blue"));
        QVERIFY(!manager.skin(QStringLiteral("default"), true, true));
    }

    void unchangedOrMissingFolderKeepsTheCatalogue()
    {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(dir.filePath(QStringLiteral("Skins")));
        writeFolderSkin(dir.filePath(QStringLiteral("Skins/Late")), QStringLiteral("Late"));
        manager.setDefaultSkinsPath(dir.filePath(QStringLiteral("Skins/../Skins/")));
        manager.setDefaultSkinsPath(dir.filePath(QStringLiteral("Missing")));
        QCOMPARE(manager.skinNames(), QStringList({"Default", "Blue"}));
        // The same folder as the skins folder counts once.
        QDir(dir.filePath(QStringLiteral("Skins/Late"))).removeRecursively();
        manager.setSkinsPath(dir.filePath(QStringLiteral("Skins")));
        QCOMPARE(manager.skinNames(), QStringList({"Default", "Blue"}));
    }

    void oversizedDocumentIsRefused()
    {
        const QString path = dir.filePath(QStringLiteral("Huge.ktskin"));
        writePackage(path, QStringLiteral("Huge"), QByteArray(17 * 1024 * 1024, ' '));
        KcAudioPlayerSkin skin;
        QVERIFY(!skin.load(path, false));
    }

    void instanceIsGoneAfterItsDeletion()
    {
        KcSkinManager::instance();
        QVERIFY(KcSkinManager::exists());
        delete KcSkinManager::instance();
        QVERIFY(!KcSkinManager::exists());
    }
};

QTEST_MAIN(TestKcSkinManager)
#include "tst_kcskinmanager.moc"
