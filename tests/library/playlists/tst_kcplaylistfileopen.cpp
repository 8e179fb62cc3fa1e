// Playlist files opened into a playlist through the manager: lists in a
// legacy code page (read through the encoding vote of the shipped Russian
// detector), lists of lists, entries the player does not open, and the size
// limit, with what the user is told.
#include "faketagprovider.h"
#include "playlistfixture.h"

#include "common/kcfilesystempool.h"
#include "host/kctextdecoder.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kcdeadmount.h"
#include "tests/fixtures/kctesttime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace playlist;
using ItemPointer = QSharedPointer<sdk::playlist::KiPlaylistItem>;

namespace
{

// Windows-1251 bytes of text in Russian and ASCII.
QByteArray windows1251(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x410 && u <= 0x44f)
            bytes += char(0xc0 + (u - 0x410));
        else if (u == 0x401)
            bytes += char(0xa8);
        else if (u == 0x451)
            bytes += char(0xb8);
        else
            bytes += '?';
    }
    return bytes;
}

} // namespace

class TestKcPlaylistFileOpen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_round = 0;
    FakeTagProvider m_provider;
    encoding::KcTextDecoder m_decoder{"UTF-8"};
    QPluginLoader m_detector;
    std::unique_ptr<PlaylistFixture> m_fixture;
    std::unique_ptr<KcPlaylistManager> m_manager;

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(QStringLiteral("%1-%2").arg(m_round).arg(name));
        QDir().mkpath(path);
        return path;
    }
    static void write(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }
    // A file the fake provider reads, titled title, at path.
    static void makeTrack(const QString &path, const QString &title)
    {
        write(path, QStringLiteral("title=%1\nlength=200\n").arg(title).toUtf8());
    }
    QStringList titles(ulong id)
    {
        QStringList result;
        for (const ItemPointer &item : m_manager->items(id))
            result << item->title();
        return result;
    }
    // Opens list into a new playlist and waits for the addition's end;
    // answers the playlist.
    ulong open(const QString &list)
    {
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        m_manager->addFiles(p, {list});
        if (!QTest::qWaitFor([this] { return !m_manager->isProcessing(); }, kctest::waitMs(30000)))
            qWarning("the addition did not end");
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        library::audio::KcAudioLibrary::instance()->setTrackProviders(
            [this](QAtomicInt *) { return QList<KiPlugin *>{&m_provider}; }, [](QAtomicInt *) {});
        m_detector.setFileName(kctree::bin("/plugins/cyrillicdetector.so"));
        auto *detector = qobject_cast<sdk::encoding::KiEncodingDetectorPlugin *>(m_detector.instance());
        QVERIFY2(detector, qPrintable(m_detector.errorString()));
        m_decoder.setDetectors({detector});
        library::audio::KcAudioLibrary::instance()->setTextDecoder(
            [this](const char *text, int length) { return m_decoder.decode(text, length); });
    }
    void init()
    {
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_round))));
        KcPlaylistManager::setDatabase(m_fixture->db);
        library::audio::KcAudioLibrary::setDatabase(m_fixture->db);
        m_manager.reset(new KcPlaylistManager);
    }
    void cleanup()
    {
        m_manager.reset();
        library::audio::KcAudioLibrary::instance()->stopAllThreads();
        QMetaObject::invokeMethod(library::audio::KcAudioLibrary::instance(), "onUpdateTimerTimeout");
        m_fixture.reset();
    }

    // A list written by a Windows program in its code page, whatever its
    // name claims, reaches its Cyrillic-named files (named in UTF-8 on disk).
    void legacyCodePageListReachesItsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("m3u") << QStringLiteral("Русский рок.m3u");
        QTest::newRow("m3u8 claiming UTF-8") << QStringLiteral("Русский рок.m3u8");
    }
    void legacyCodePageListReachesItsFiles()
    {
        QFETCH(QString, name);
        const QString music = folder(QStringLiteral("Музыка"));
        const QStringList songs{
            QStringLiteral("Кино - Группа крови"), QStringLiteral("Кино - Звезда по имени Солнце"),
            QStringLiteral("Ария - Беспечный ангел"), QStringLiteral("Сплин - Выхода нет")};
        QString text = QStringLiteral("#EXTM3U\r\n");
        for (const QString &song : songs) {
            makeTrack(music + QLatin1Char('/') + song + QStringLiteral(".kfake"), song);
            text += QStringLiteral("#EXTINF:200,%1\r\n%1.kfake\r\n").arg(song);
        }
        const QString list = music + QLatin1Char('/') + name;
        write(list, windows1251(text));
        QSignalSpy notices(m_manager.get(), &KcPlaylistManager::playlistFileNotice);
        QCOMPARE(titles(open(list)), songs);
        QCOMPARE(notices.count(), 0);
    }

    // Lists of lists are followed in place; a list that lists itself, or
    // one that lists a list above it, is read once, and the entries left
    // out are told once for the list opened.
    void listsOfListsAreFollowedOnce()
    {
        const QString root = folder(QStringLiteral("lists"));
        for (const char *name : {"a", "b", "c", "d"})
            makeTrack(root + QStringLiteral("/music/%1.kfake").arg(name), QString::fromLatin1(name));
        write(root + QStringLiteral("/outer.m3u"), "music/a.kfake\nsub/inner.m3u\nmusic/d.kfake\n");
        write(root + QStringLiteral("/sub/inner.m3u"),
              "../music/b.kfake\ninner.m3u\n../outer.m3u\n#EXTINF:1,Other\n../sub/../sub/second.pls\n");
        write(root + QStringLiteral("/sub/second.pls"),
              "[playlist]\nFile1=../music/c.kfake\nFile2=inner.m3u\n");
        QSignalSpy notices(m_manager.get(), &KcPlaylistManager::playlistFileNotice);
        QCOMPARE(titles(open(root + QStringLiteral("/outer.m3u"))), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][2].toString(),
                 QStringLiteral("3 entries of outer.m3u were left out: lists opened already, or more than 8 "
                                "lists deep"));
    }

    // A chain of lists deeper than the bound is read to the bound.
    void deepChainStopsAtTheBound()
    {
        const QString root = folder(QStringLiteral("chain"));
        QStringList expected;
        for (int depth = 0; depth <= 10; ++depth) {
            makeTrack(root + QStringLiteral("/%1.kfake").arg(depth), QString::number(depth));
            write(root + QStringLiteral("/%1.m3u").arg(depth),
                  QStringLiteral("%1.kfake\n%2.m3u\n").arg(depth).arg(depth + 1).toUtf8());
            if (depth <= 8)
                expected << QString::number(depth);
        }
        QSignalSpy notices(m_manager.get(), &KcPlaylistManager::playlistFileNotice);
        QCOMPARE(titles(open(root + QStringLiteral("/0.m3u"))), expected);
        QCOMPARE(notices.count(), 1);
        QVERIFY(notices[0][2].toString().startsWith(QStringLiteral("One entry of 0.m3u was left out")));
    }

    // Only local files and http(s) or ftp streams are taken; each other entry is
    // left out and told once, with the reason, beside what was added.
    void refusedEntriesAreToldOnce_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("reason");
        const QString address = QStringLiteral("addresses other than local files and http(s) or ftp streams");
        const QString system = QStringLiteral("device and system files");
        QTest::newRow("smb") << QByteArray("smb://server/share/x.kfake") << address;
        QTest::newRow("rtsp") << QByteArray("rtsp://radio.example/live") << address;
        QTest::newRow("gopher") << QByteArray("gopher://gopher.example/1") << address;
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << address;
        QTest::newRow("data") << QByteArray("data:audio/mpeg;base64,SUQzBAAAAAAA") << address;
        QTest::newRow("mailto") << QByteArray("mailto:someone@example.org") << address;
        QTest::newRow("file of another host") << QByteArray("file://server/music/x.kfake") << address;
        QTest::newRow("unc path") << QByteArray("\\\\server\\share\\x.kfake") << address;
        QTest::newRow("device") << QByteArray("/dev/zero") << system;
        QTest::newRow("process file") << QByteArray("/proc/self/environ") << system;
    }
    void refusedEntriesAreToldOnce()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, reason);
        const QString root = folder(QStringLiteral("refused"));
        makeTrack(root + QStringLiteral("/a.kfake"), QStringLiteral("a"));
        makeTrack(root + QStringLiteral("/b.kfake"), QStringLiteral("b"));
        write(root + QStringLiteral("/list.m3u"), "a.kfake\n#EXTINF:-1,Refused\n" + entry +
                                                      "\nhttp://radio.example/live\nfile://localhost" +
                                                      QFile::encodeName(root) + "/b.kfake\n");
        QSignalSpy notices(m_manager.get(), &KcPlaylistManager::playlistFileNotice);
        const ulong p = open(root + QStringLiteral("/list.m3u"));
        // The station is added once the list is read, the files once the
        // job has read them.
        QCOMPARE(titles(p), (QStringList{"", "a", "b"}));
        QCOMPARE(m_manager->item(p, 0)->file(), QStringLiteral("http://radio.example/live"));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][0].value<ulong>(), p);
        QCOMPARE(notices[0][2].toString(), QStringLiteral("One entry of list.m3u was left out: ") + reason);
    }

    // A list is read off the calling thread: the call returns before any
    // entry is added or anything told, the addition waits for its entries
    // and holds the playlist's next one behind it; a manager gone before
    // the list is read takes nothing from it.
    void listsAreReadOffTheCallingThread()
    {
        const QString root = folder(QStringLiteral("pool"));
        for (const char *name : {"a", "b"})
            makeTrack(root + QStringLiteral("/%1.kfake").arg(name), QString::fromLatin1(name));
        write(root + QStringLiteral("/list.m3u"),
              "http://radio.example/live\nsmb://server/x.kfake\na.kfake\n");
        QSignalSpy notices(m_manager.get(), &KcPlaylistManager::playlistFileNotice);
        QSignalSpy queued(m_manager.get(), &KcPlaylistManager::additionQueued);
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        QVERIFY(m_manager->addFiles(p, {root + QStringLiteral("/list.m3u")}));
        QVERIFY(m_manager->addFiles(p, {root + QStringLiteral("/b.kfake")}));
        QCOMPARE(queued.count(), 2);
        QCOMPARE(m_manager->itemCount(p), 0);
        QCOMPARE(notices.count(), 0);
        QVERIFY(m_manager->isProcessing());
        QVERIFY(QTest::qWaitFor([this] { return !m_manager->isProcessing(); }, kctest::waitMs(30000)));
        QCOMPARE(titles(p), (QStringList{"", "a", "b"}));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][1].value<KcJobId>(), queued[0][1].value<KcJobId>());

        const ulong q = m_manager->createAudioPlaylist(QStringLiteral("Q"));
        QVERIFY(m_manager->addFiles(q, {root + QStringLiteral("/list.m3u")}));
        m_manager.reset();
        QVERIFY(QTest::qWaitFor([] { return KcFileSystemPool::instance().pendingJobs() == 0; },
                                kctest::waitMs(30000)));
        QCoreApplication::sendPostedEvents();
        m_manager.reset(new KcPlaylistManager);
        m_manager->loadPlaylists();
        QCOMPARE(m_manager->itemCount(q), 0);
    }

    // A list on a share that does not answer, added with a local file: the
    // list is passed over and told once, the file is added.
    void aListOnADeadShareIsPassedOver()
    {
        KC_RUN_INSIDE_DEAD_MOUNT(kctest::waitMs(90000));
        const QString dead = KcDeadMount::insidePath() + QStringLiteral("/list.m3u");
        const QString root = folder(QStringLiteral("beside"));
        makeTrack(root + QStringLiteral("/a.kfake"), QStringLiteral("a"));
        QSignalSpy told(m_manager.get(), &KcPlaylistManager::playlistFilesUnanswered);
        QSignalSpy unanswered(m_manager.get(), &KcPlaylistManager::additionUnanswered);
        QSignalSpy ended(m_manager.get(), &KcPlaylistManager::additionEnded);
        const ulong p = m_manager->createAudioPlaylist(QStringLiteral("P"));
        QVERIFY(m_manager->addFiles(p, {dead, root + QStringLiteral("/a.kfake")}));
        QVERIFY(QTest::qWaitFor([&] { return ended.count() == 1; }, kctest::waitMs(60000)));
        QCOMPARE(titles(p), QStringList{QStringLiteral("a")});
        QCOMPARE(told.count(), 1);
        QCOMPARE(told[0][2].toInt(), 1);
        QCOMPARE(told[0][3].toString(), dead);
        QCOMPARE(unanswered.count(), 1);
        QVERIFY(ended[0][2].toBool());
    }

    // A list of tens of thousands of titled entries is read whole; one above
    // the limit is refused, and the limit named.
    void sizeLimit()
    {
        const QString root = folder(QStringLiteral("large"));
        makeTrack(root + QStringLiteral("/a.kfake"), QStringLiteral("a"));
        QByteArray text = "#EXTM3U\n";
        const QByteArray filler = "#EXTINF:200," + QByteArray(88, 'x') + "\n";
        while (text.size() < 9 * 1024 * 1024)
            text += filler;
        write(root + QStringLiteral("/large.m3u"), text + "a.kfake\n");
        QSignalSpy notices(m_manager.get(), &KcPlaylistManager::playlistFileNotice);
        QCOMPARE(titles(open(root + QStringLiteral("/large.m3u"))), QStringList{"a"});
        QCOMPARE(notices.count(), 0);

        QFile huge(root + QStringLiteral("/huge.m3u"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(64 * 1024 * 1024 + 1));
        huge.close();
        QCOMPARE(titles(open(huge.fileName())), QStringList());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][2].toString(),
                 QStringLiteral("Cannot open huge.m3u: playlist files larger than 64 MiB are not read"));
    }
};

QTEST_GUILESS_MAIN(TestKcPlaylistFileOpen)
#include "tst_kcplaylistfileopen.moc"
