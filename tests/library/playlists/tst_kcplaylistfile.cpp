// Reading .m3u, .m3u8 and .pls playlist files: local paths against the
// list's folder, stream addresses, titles, and text that is not UTF-8.
#include "library/playlist/kcplaylistfile.h"

#include <QTest>

using playlist::KcPlaylistFile;
using Entry = KcPlaylistFile::Entry;

Q_DECLARE_METATYPE(QList<Entry>)

namespace QTest
{
template <> char *toString(const Entry &entry)
{
    return qstrdup(qPrintable(
        QStringLiteral("{%1 | %2 | %3}").arg(entry.location, entry.title, entry.stream ? "stream" : "file")));
}
} // namespace QTest

class TestKcPlaylistFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("pls");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::newRow("m3u relative, absolute and up")
            << QByteArray("a.mp3\n/music/b.flac\n../c.ogg\n") << false
            << QList<Entry>{{"/lists/a.mp3", "", false}, {"/music/b.flac", "", false}, {"/c.ogg", "", false}};
        QTest::newRow("extended m3u with CRLF")
            << QByteArray("#EXTM3U\r\n#EXTINF:35,Nina - Song\r\nsub/a.mp3\r\n\r\n# note\r\nb.mp3\r\n")
            << false << QList<Entry>{{"/lists/sub/a.mp3", "Nina - Song", false}, {"/lists/b.mp3", "", false}};
        QTest::newRow("m3u streams and file address")
            << QByteArray("#EXTINF:-1,Radio One\nhttp://radio.example:8000/live\nfile:///music/a%20b.mp3\n")
            << false
            << QList<Entry>{{"http://radio.example:8000/live", "Radio One", true},
                            {"/music/a b.mp3", "", false}};
        QTest::newRow("m3u8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\n") << false
            << QList<Entry>{{QStringLiteral("/lists/Песня.mp3"), "", false}};
        QTest::newRow("latin-1 m3u") << QByteArray("caf\xE9.mp3\n") << false
                                     << QList<Entry>{{QStringLiteral("/lists/café.mp3"), "", false}};
        QTest::newRow("pls in number order")
            << QByteArray("[playlist]\nNumberOfEntries=3\nFile2=http://radio.example/b\nTitle2=B\n"
                          "File1=a.mp3\nTitle1=A\nFile3=\nVersion=2\n")
            << true << QList<Entry>{{"/lists/a.mp3", "A", false}, {"http://radio.example/b", "B", true}};
        QTest::newRow("empty") << QByteArray() << true << QList<Entry>();
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, pls);
        QTEST(KcPlaylistFile::parse(text, QStringLiteral("/lists"), pls), "entries");
    }

    void recognisesItsFiles()
    {
        QVERIFY(KcPlaylistFile::isPlaylistFile(QStringLiteral("/a/list.M3U")));
        QVERIFY(KcPlaylistFile::isPlaylistFile(QStringLiteral("/a/list.m3u8")));
        QVERIFY(KcPlaylistFile::isPlaylistFile(QStringLiteral("/a/list.pls")));
        QVERIFY(!KcPlaylistFile::isPlaylistFile(QStringLiteral("/a/list.cue")));
        QVERIFY(KcPlaylistFile::read(QStringLiteral("/no/such/list.m3u")).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestKcPlaylistFile)
#include "tst_kcplaylistfile.moc"
