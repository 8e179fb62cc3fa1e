/*
 * Checks how the metadata and header lists of an internet stream become tags. One table varies the
 * StreamTitle text with fixed headers, the other varies the headers and the decoder's bit rate
 * with a fixed title. The title decides the outcome: without a readable StreamTitle the parser
 * returns false and adds no tags, whatever the headers say. The bit rate comes from the icy list,
 * then the http list, then the decoder.
 */
#include "plugins/bassengine/kcbassstreamtags.h"

#include <QtTest>

namespace
{

// A header list as the library hands it out: zero-ended lines, then an
// empty one.
QByteArray lines(const QList<QByteArray> &list)
{
    // {"ICY 200 OK"} becomes the text, its zero and one more zero. The parser gets a bare pointer
    // without a length, so that last empty line is what tells it where to stop.
    QByteArray out;
    for (const QByteArray &line : list)
        out += line + '\0';
    return out + '\0';
}

} // namespace

class TestKcBassStreamTags : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void streamTitle_data();
    void streamTitle();
    void headers_data();
    void headers();
};

void TestKcBassStreamTags::streamTitle_data()
{
    // "-" in the artist and title columns means that the tag must be missing, while an empty
    // string means that it must be there and empty.
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("artist"); // "-": absent
    QTest::addColumn<QString>("title");  // "-": absent

    QTest::newRow("artist and song") << "StreamTitle='Artist - Song';StreamUrl='';" << true << "Artist"
                                     << "Song";
    // An empty title still counts as found, and the title tag is present with no text.
    QTest::newRow("empty title") << "StreamTitle='';" << true << "-"
                                 << "";
    // An empty side of the separator gives no tag at all, unlike the wholly empty title above.
    QTest::newRow("no artist") << "StreamTitle=' - Song';" << true << "-"
                               << "Song";
    QTest::newRow("no song") << "StreamTitle='Artist - ';" << true << "Artist"
                             << "-";
    // Only the first " - " splits the text, so whatever follows it stays in the title.
    QTest::newRow("two separators") << "StreamTitle='A - B - C';" << true << "A"
                                    << "B - C";
    QTest::newRow("no separator") << "StreamTitle='Just a title';" << true << "-"
                                  << "Just a title";
    // The closing quote is required; a text cut off before it is not used in part.
    QTest::newRow("not closed") << "StreamTitle='Artist - Song" << false << "-"
                                << "-";
    QTest::newRow("no stream title") << "StreamUrl='http://x';" << false << "-"
                                     << "-";
    QTest::newRow("wrong case") << "streamtitle='A - B';" << false << "-"
                                << "-";
    QTest::newRow("empty") << "" << false << "-"
                           << "-";
}

void TestKcBassStreamTags::streamTitle()
{
    QFETCH(QString, metadata);
    QFETCH(bool, found);
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QMap<KeTagName, QString> tags;
    const QByteArray icy = lines({"ICY 200 OK", "icy-br:128"});
    // The third number in the braces is the decoder's bit rate, and 0 means that it knows none. A
    // null http list is allowed.
    QCOMPARE(KcBassStreamTags::parse(nullptr, icy.constData(), metadata, {44100, 2, 0}, tags), found);
    if (!found) {
        // The headers given here hold a bit rate, yet even that must not be added when no title is
        // found.
        QVERIFY(tags.isEmpty());
        return;
    }
    // Presence is checked apart from the value, because QMap::value returns an empty string for a
    // missing key too.
    QCOMPARE(tags.contains(TagArtist), artist != "-");
    QCOMPARE(tags.contains(TagTitle), title != "-");
    if (artist != "-")
        QCOMPARE(tags.value(TagArtist), artist);
    if (title != "-")
        QCOMPARE(tags.value(TagTitle), title);
    QCOMPARE(tags.value(TagBitRate), QStringLiteral("128"));
    QCOMPARE(tags.value(TagSampleRate), QStringLiteral("44100"));
    QCOMPARE(tags.value(TagChannels), QStringLiteral("2"));
    QVERIFY(!tags.contains(TagGenre));
}

void TestKcBassStreamTags::headers_data()
{
    QTest::addColumn<QByteArray>("http");
    QTest::addColumn<QByteArray>("icy");
    QTest::addColumn<quint32>("decodedKbps"); // 0: the decoder knows none
    QTest::addColumn<QString>("bitRate");

    const QByteArray plain = lines({"HTTP/1.0 200 OK", "Content-Type: audio/mpeg"});
    QTest::newRow("plain") << QByteArray() << lines({"ICY 200 OK", "icy-br:128"}) << 0u << "128";
    // The decoder's rate is only a fallback: 128 from the header stands against its 96.
    QTest::newRow("header wins over the decoder")
        << QByteArray() << lines({"ICY 200 OK", "icy-br:128"}) << 96u << "128";
    // The value is taken as it stands after the colon. The space neither gets trimmed nor stops it
    // from counting as a rate, or the decoder's 96 would appear.
    QTest::newRow("leading space kept")
        << lines({"HTTP/1.0 200 OK", "icy-br: 128"}) << QByteArray() << 96u << " 128";
    QTest::newRow("absent, decoder knows") << plain << QByteArray() << 128u << "128";
    QTest::newRow("absent, unknown") << plain << QByteArray() << 0u << "";
    QTest::newRow("empty, decoder knows")
        << lines({"HTTP/1.0 200 OK", "icy-br:"}) << QByteArray() << 128u << "128";
    // "128,128" is not a single number, so the decoder's 96 replaces it; in the next row the
    // decoder knows none and the text is kept.
    QTest::newRow("no rate, decoder knows")
        << QByteArray() << lines({"ICY 200 OK", "icy-br:128,128"}) << 96u << "96";
    QTest::newRow("no rate, unknown")
        << QByteArray() << lines({"ICY 200 OK", "icy-br:128,128"}) << 0u << "128,128";
    // A second colon makes the whole line unusable, so the result is empty and not "1:28" or "1".
    QTest::newRow("value with colon ignored")
        << lines({"HTTP/1.0 200 OK", "icy-br:1:28"}) << QByteArray() << 0u << "";
    QTest::newRow("icy wins over http")
        << lines({"HTTP/1.0 200 OK", "icy-br:64"}) << lines({"ICY 200 OK", "icy-br:192"}) << 0u << "192";
    QTest::newRow("names keep their case")
        << lines({"HTTP/1.0 200 OK", "ICY-BR:64"}) << QByteArray() << 320u << "320";
}

void TestKcBassStreamTags::headers()
{
    QFETCH(QByteArray, http);
    QFETCH(QByteArray, icy);
    QFETCH(quint32, decodedKbps);
    QMap<KeTagName, QString> tags;
    // An absent list is passed as null, since constData of an empty array would be a valid pointer
    // to a zero. The fixed title is there so that parsing succeeds.
    QVERIFY(KcBassStreamTags::parse(http.isEmpty() ? nullptr : http.constData(),
                                    icy.isEmpty() ? nullptr : icy.constData(), "StreamTitle='x';",
                                    {48000, 1, decodedKbps}, tags));
    QTEST(tags.value(TagBitRate), "bitRate");
    // The tag must exist even when no source knows the rate; its text is then empty.
    QVERIFY(tags.contains(TagBitRate));
    QCOMPARE(tags.value(TagSampleRate), QStringLiteral("48000"));
    QCOMPARE(tags.value(TagChannels), QStringLiteral("1"));
}

QTEST_APPLESS_MAIN(TestKcBassStreamTags)
#include "tst_kcbassstreamtags.moc"
