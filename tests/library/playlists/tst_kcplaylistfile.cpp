// Reading .m3u, .m3u8 and .pls playlist files: local paths against the
// list's folder, stream addresses, titles, and text that is not UTF-8.
#include "library/playlist/kcplaylistfile.h"

#include <QTest>

using playlist::KcPlaylistFile;
using Entry = KcPlaylistFile::Entry;

// Needed so that a list of entries can be a column of a data table: QTest::addColumn and QFETCH go
// through the meta-type system.
Q_DECLARE_METATYPE(QList<Entry>)

namespace QTest
{
// QCOMPARE and QTEST call this for the first element in which two lists differ. The test library
// releases the result with delete[], so it has to be a qstrdup copy.
template <> char *toString(const Entry &entry)
{
    return qstrdup(qPrintable(QStringLiteral("{%1 | %2 | %3 | refused %4}")
                                  .arg(entry.location, entry.title, entry.stream ? "stream" : "file")
                                  .arg(int(entry.refused))));
}
} // namespace QTest

// parse() and decoding() run once for each row of the _data slot that shares their name. Paths
// resolve against /lists, a folder that need not exist, as parse() is handed the text itself.
class TestKcPlaylistFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("pls");
        // Rows give location, title and stream; one that leaves out the fourth field expects its
        // default, an entry not refused.
        QTest::addColumn<QList<Entry>>("entries");
        // "../c.ogg" climbs out of /lists and must come back as /c.ogg, with no ".." left in it.
        QTest::newRow("m3u relative, absolute and up")
            << QByteArray("a.mp3\n/music/b.flac\n../c.ogg\n") << false
            << QList<Entry>{{"/lists/a.mp3", "", false}, {"/music/b.flac", "", false}, {"/c.ogg", "", false}};
        // A title belongs to the next location only, so b.mp3 has none. Blank lines and other #
        // lines add no entry, and no \r may stay at the end of a name.
        QTest::newRow("extended m3u with CRLF")
            << QByteArray("#EXTM3U\r\n#EXTINF:35,Nina - Song\r\nsub/a.mp3\r\n\r\n# note\r\nb.mp3\r\n")
            << false << QList<Entry>{{"/lists/sub/a.mp3", "Nina - Song", false}, {"/lists/b.mp3", "", false}};
        // A file address turns into a plain path, with %20 decoded to a space; a stream keeps its
        // spelling, upper-case scheme included.
        QTest::newRow("m3u streams and file address")
            << QByteArray("#EXTINF:-1,Radio One\nhttp://radio.example:8000/live\nfile:///music/a%20b.mp3\n"
                          "FTP://host/c.mp3\n")
            << false
            << QList<Entry>{{"http://radio.example:8000/live", "Radio One", true},
                            {"/music/a b.mp3", "", false},
                            {"FTP://host/c.mp3", "", true}};
        // The three mark bytes must be dropped, or they would become part of the first file's
        // name.
        QTest::newRow("m3u8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\n") << false
            << QList<Entry>{{QStringLiteral("/lists/Песня.mp3"), "", false}};
        // E9 followed by a full stop is not valid UTF-8, and this test passes no decoder, so the
        // byte is read as Latin-1.
        QTest::newRow("latin-1 m3u") << QByteArray("caf\xE9.mp3\n") << false
                                     << QList<Entry>{{QStringLiteral("/lists/café.mp3"), "", false}};
        // File2 stands first in the text but comes second in the result. The empty File3 gives no
        // entry, although the header counts three.
        QTest::newRow("pls in number order")
            << QByteArray("[playlist]\nNumberOfEntries=3\nFile2=http://radio.example/b\nTitle2=B\n"
                          "File1=a.mp3\nTitle1=A\nFile3=\nVersion=2\n")
            << true << QList<Entry>{{"/lists/a.mp3", "A", false}, {"http://radio.example/b", "B", true}};
        QTest::newRow("empty") << QByteArray() << true << QList<Entry>();
        const auto address = KcPlaylistFile::Refusal::Address;
        const auto system = KcPlaylistFile::Refusal::SystemFile;
        // Refused entries stay in the result with their reason. Addresses keep their text, while
        // paths are resolved before the check: "../proc/self/environ" becomes /proc/self/environ
        // and is refused. Only whole folder names count, so /device passes where /dev does not.
        QTest::newRow("what is not played")
            << QByteArray("smb://nas/music/a.mp3\nRTSP://radio.example/live\njavascript:alert(1)\n"
                          "data:audio/mpeg;base64,AAAA\nmailto:me@example.org\nfile://nas/music/a.mp3\n"
                          "\\\\nas\\music\\a.mp3\n//nas/music/a.mp3\n/dev/zero\n../proc/self/environ\n"
                          "/sys/kernel/notes\n/device/a.mp3\n")
            << false
            << QList<Entry>{{"smb://nas/music/a.mp3", "", false, address},
                            {"RTSP://radio.example/live", "", false, address},
                            {"javascript:alert(1)", "", false, address},
                            {"data:audio/mpeg;base64,AAAA", "", false, address},
                            {"mailto:me@example.org", "", false, address},
                            {"file://nas/music/a.mp3", "", false, address},
                            {"\\\\nas\\music\\a.mp3", "", false, address},
                            {"//nas/music/a.mp3", "", false, address},
                            {"/dev/zero", "", false, system},
                            {"/proc/self/environ", "", false, system},
                            {"/sys/kernel/notes", "", false, system},
                            {"/device/a.mp3", "", false}};
        QTest::newRow("run-time state")
            << QByteArray("/run/kestrella-none/a.mp3\n/running/a.mp3\n") << false
            << QList<Entry>{{"/run/kestrella-none/a.mp3", "", false, system}, {"/running/a.mp3", "", false}};
        // The host localhost means this machine. "C:" is not taken for an address scheme: the
        // backslashes become slashes and the path is resolved against /lists.
        QTest::newRow("what is played")
            << QByteArray("HTTPS://radio.example/live\nfile://localhost/music/a.mp3\nC:\\Music\\b.mp3\n")
            << false
            << QList<Entry>{{"HTTPS://radio.example/live", "", true},
                            {"/music/a.mp3", "", false},
                            {"/lists/C:/Music/b.mp3", "", false}};
    }

    // Text that is UTF-8 is read as UTF-8 whatever the list claims; other
    // text goes to the encoding vote.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("location");
        // How often parse() may ask the decoder for the row's single line.
        QTest::addColumn<int>("votes");
        QTest::newRow("utf-8") << QByteArray("\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE.mp3\n")
                               << QStringLiteral("/lists/Кино.mp3") << 0;
        // The same word as above in bytes that are not valid UTF-8, so the decoder is asked once.
        QTest::newRow("windows-1251")
            << QByteArray("\xCA\xE8\xED\xEE.mp3\n") << QStringLiteral("/lists/Кино.mp3") << 1;
    }
    void decoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, location);
        QFETCH(int, votes);
        int asked = 0;
        // A stand-in for the vote that knows this one word.
        const KcPlaylistFile::Decoder vote = [&asked](const char *raw, int length) {
            ++asked;
            // Swaps the four known bytes for their UTF-8 form; the ASCII rest reads the same in
            // both encodings.
            return QString::fromUtf8(
                QByteArray(raw, length).replace("\xCA\xE8\xED\xEE", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"));
        };
        // The extra parentheses around the expected list keep the macro from splitting it at its
        // commas.
        QCOMPARE(KcPlaylistFile::parse(text, QStringLiteral("/lists"), false, vote),
                 (QList<Entry>{{location, "", false}}));
        QCOMPARE(asked, votes);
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
        // A missing file has to report a failure, so that it can be told from an empty list.
        QCOMPARE(KcPlaylistFile::read(QStringLiteral("/no/such/list.m3u")).failure,
                 KcPlaylistFile::Failure::Unreadable);
    }
};

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestKcPlaylistFile)
#include "tst_kcplaylistfile.moc"
