/*
 * Checks the detector that names the encoding of Russian text, both through the loaded plugin and
 * through the scoring code and weight tables compiled into the test. The plugin tests send bytes
 * to detect and expect a map with one codec name, or an empty map for Western text. The scoring
 * tests look at the steps beneath: the UTF-16 and UTF-8 checks, then the weights of letter pairs
 * by their place in a word. The table tests make sure that the three code pages carry the same
 * weights, since a difference would favour one of them. The plugin is loaded once before all tests
 * and unloaded after them.
 */
#include "plugins/cyrillicdetector/kccyrillicscoring.h"
#include "plugins/cyrillicdetector/kcletterpairtable.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QPluginLoader>
#include <QTextCodec>
#include <QtTest>

namespace
{

// The codec is used without a null check, so a name unknown to Qt would crash the test instead of
// failing it.
QByteArray encoded(const char *codec, const QString &text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

QByteArray pairKey(const KcLetterPairRecord &r)
{
    // The array has no terminating zero, so the length has to be given. The casts keep the byte
    // values above 0x7F unchanged.
    const char bytes[] = {char(r.first), char(r.second)};
    return QByteArray(bytes, 2);
}

const QString hello = QStringLiteral("Привет мир");

} // namespace

class TestRussianEncodingDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void detect_data();
    void detect();
    void westernTextGetsNoVote_data();
    void westernTextGetsNoVote();
    void detectsCommonTagTexts_data();
    void detectsCommonTagTexts();
    void measuresNulTerminatedText();
    void utf16NeedsEvenLength();
    void multiByteUtf8_data();
    void multiByteUtf8();
    void pairPositionPicksWeight_data();
    void pairPositionPicksWeight();
    void tablesHoldTheSamePairsInEveryCodePage();
    void tellingRows();
    void pluginAnswersAsEncodingDetector();

private:
    QPluginLoader loader{kctree::bin("/plugins/cyrillicdetector.so")};
    // Points into the plugin's own instance, which belongs to the loader, so it must not be used
    // after unload.
    sdk::encoding::KiEncodingDetectorPlugin *detector = nullptr;
};

void TestRussianEncodingDetector::initTestCase()
{
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    // The cast goes by the interface identifier, so it gives null if the plugin was built for
    // another one.
    detector = qobject_cast<sdk::encoding::KiEncodingDetectorPlugin *>(loader.instance());
    QVERIFY(detector);
}

void TestRussianEncodingDetector::cleanupTestCase()
{
    loader.unload();
}

void TestRussianEncodingDetector::detect_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("codec");

    QTest::newRow("Windows-1251") << encoded("Windows-1251", hello) << QByteArray("Windows-1251");
    QTest::newRow("KOI8-R") << encoded("KOI8-R", hello) << QByteArray("KOI8-R");
    QTest::newRow("IBM 866") << encoded("IBM 866", hello) << QByteArray("IBM 866");
    QTest::newRow("UTF-8") << hello.toUtf8() << QByteArray("UTF-8");
    QTest::newRow("UTF-16 with mark") << encoded("UTF-16", hello) << QByteArray("UTF-16");
    QTest::newRow("UTF-16LE without mark") << encoded("UTF-16LE", hello) << QByteArray("UTF-16");
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the \xFE escape.
    QTest::newRow("mark and two letters") << QByteArray("\xFF\xFE"
                                                        "ab")
                                          << QByteArray("UTF-16");
    // Two tabs count as UTF-16 without any mark, although they are plain ASCII as well.
    QTest::newRow("tab tab") << QByteArray("\t\t") << QByteArray("UTF-16");
    // Well-formed UTF-8 is never re-read as a Russian code page, whatever
    // its letters.
    QTest::newRow("one UTF-8 letter") << QByteArray("\xD0\xBF") << QByteArray("UTF-8");
    QTest::newRow("em dash in UTF-8")
        << QStringLiteral("Pingus — Soundtrack").toUtf8() << QByteArray("UTF-8");
    QTest::newRow("Greek in UTF-8") << QStringLiteral("Ελληνικά").toUtf8() << QByteArray("UTF-8");
    QTest::newRow("Japanese in UTF-8") << QStringLiteral("日本語のタイトル").toUtf8() << QByteArray("UTF-8");
    QTest::newRow("two UTF-8 letters") << QByteArray("\xD0\xBF\xD0\xBF") << QByteArray("UTF-8");
    QTest::newRow("ASCII, odd") << QByteArray("Hello") << QByteArray("Windows-1251");
    // An even length alone must not suggest UTF-16: these six ASCII bytes get the same default
    // answer as the five above.
    QTest::newRow("ASCII, even") << QByteArray("Hello!") << QByteArray("Windows-1251");
    // These bytes are neither valid UTF-8 nor letters that the tables know, and the answer falls
    // back to the default code page.
    QTest::newRow("symbols in no table") << QByteArray("\xB9\xB9 1") << QByteArray("Windows-1251");
}

void TestRussianEncodingDetector::detect()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, codec);

    const QMap<QByteArray, int> result = detector->detect(data.constData(), data.size());
    // Exactly one candidate comes back, at the full value of 100; the runners-up are not listed.
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.firstKey(), codec);
    QCOMPARE(result.first(), 100);
    // The answer is only useful if Qt can find a codec under that name.
    QVERIFY(QTextCodec::codecForName(codec));
}

// Western names in ISO-8859-1 tags are no Russian text in any code page;
// Latin words beside Russian ones do not stop the vote.
void TestRussianEncodingDetector::westernTextGetsNoVote_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("codec");
    // An empty codec column means that the result must be empty. Here a single accented letter
    // stands among Latin ones, so there is no pair of Russian letters to judge by.
    QTest::newRow("Bjork") << QByteArray("Bj\xF6rk") << QByteArray();
    QTest::newRow("Francoise Hardy") << QByteArray("Fran\xE7oise Hardy") << QByteArray();
    QTest::newRow("Cafe del Mar") << QByteArray("Caf\xE9 del Mar") << QByteArray();
    // Split as above, because the c of "cole" would continue the escape.
    QTest::newRow("Ecole, accent first") << QByteArray("\xC9"
                                                       "cole")
                                         << QByteArray();
    QTest::newRow("Latin and Russian words")
        << encoded("Windows-1251", QStringLiteral("DJ Грув - Счастье")) << QByteArray("Windows-1251");
    QTest::newRow("Russian in UTF-8 with a Latin word")
        << QStringLiteral("Кино live").toUtf8() << QByteArray("UTF-8");
}

void TestRussianEncodingDetector::westernTextGetsNoVote()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, codec);
    const QMap<QByteArray, int> result = detector->detect(data.constData(), int(data.size()));
    // The message may be built even when the check passes, and firstKey must not be called on an
    // empty map, hence the second look at isEmpty.
    if (codec.isEmpty())
        QVERIFY2(result.isEmpty(), result.isEmpty() ? "" : result.firstKey().constData());
    else
        QCOMPARE(result.firstKey(), codec);
}

// Short tag texts as they occur, each in every 8-bit code page: the detector's
// answer must decode them back to the original text.
void TestRussianEncodingDetector::detectsCommonTagTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");

    const QStringList texts = {
        QStringLiteral("Звезда по имени Солнце"),
        QStringLiteral("Группа крови"),
        QStringLiteral("Осень"),
        QStringLiteral("Пачка сигарет"),
        QStringLiteral("Последний герой"),
        QStringLiteral("Песня без слов"),
        QStringLiteral("Город золотой"),
        QStringLiteral("Я хочу быть с тобой"),
    };
    // Eight texts in four encodings give 32 rows, each named after its codec and text so that a
    // failure can be told from the log.
    for (const QString &text : texts) {
        for (const char *codec : {"Windows-1251", "KOI8-R", "IBM 866", "UTF-8"})
            QTest::addRow("%s, %s", codec, qPrintable(text)) << text << QByteArray(codec);
    }
}

void TestRussianEncodingDetector::detectsCommonTagTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);

    const QByteArray data = encoded(codec, text);
    QCOMPARE(detector->detect(data.constData(), data.size()).firstKey(), codec);
}

void TestRussianEncodingDetector::measuresNulTerminatedText()
{
    const QByteArray koi8 = encoded("KOI8-R", hello);
    // A size of 0 asks the detector to measure the text up to its terminating zero, so both calls
    // must agree.
    QCOMPARE(detector->detect(koi8.constData(), 0), detector->detect(koi8.constData(), koi8.size()));
    QCOMPARE(detector->detect("", 0).firstKey(), QByteArray("Windows-1251"));
    // A null pointer gives the default answer whatever the size says, and the bytes must not be
    // touched.
    QCOMPARE(detector->detect(nullptr, 5).firstKey(), QByteArray("Windows-1251"));
    // Only 0 means "measure it". With a negative size the KOI8-R text is not looked at and the
    // default comes back.
    QCOMPARE(detector->detect(koi8.constData(), -1).firstKey(), QByteArray("Windows-1251"));
}

void TestRussianEncodingDetector::utf16NeedsEvenLength()
{
    // The big-endian mark is accepted as well; the same mark with one byte more is refused, since
    // UTF-16 units take two bytes.
    QVERIFY(KcCyrillicScoring::isUtf16("\xFE\xFF"
                                       "ab",
                                       4));
    QVERIFY(!KcCyrillicScoring::isUtf16("\xFE\xFF"
                                        "abc",
                                        5));
    QVERIFY(!KcCyrillicScoring::isUtf16("\t\t\t", 3));
    // Six bytes are an even length, so it is not the length that rules this out: each tab is
    // paired with a letter and no two stand together.
    QVERIFY(!KcCyrillicScoring::isUtf16("a\tb\tcd", 6));
}

void TestRussianEncodingDetector::multiByteUtf8_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("em dash") << QByteArray("a \xE2\x80\x94 b") << true;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x8E\xB5") << true;
    // Plain ASCII is valid UTF-8 but tells nothing about the encoding, so at least one longer
    // sequence is required.
    QTest::newRow("ASCII only") << QByteArray("Hello") << false;
    // C0 AF would spell the slash in two bytes where one is enough, which UTF-8 forbids.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    // ED A0 80 would decode to U+D800, a surrogate, and the next row to U+110000, just beyond the
    // last code point.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut short") << QByteArray("ab\xE2\x80") << false;
    QTest::newRow("Windows-1251") << encoded("Windows-1251", hello) << false;
}

void TestRussianEncodingDetector::multiByteUtf8()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, utf8);
    QCOMPARE(KcCyrillicScoring::isMultiByteUtf8(data.constData(), int(data.size())), utf8);
}

// Windows-1251 bytes of по, ст, то, ъъ in each position of a word.
void TestRussianEncodingDetector::pairPositionPicksWeight_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<double>("weight");

    // The pair is at the start and the end of its word at once. The start wins: 4.432617 is
    // expected and not the end weight 1.991226 of the same pair.
    QTest::newRow("start of text, before a space: start") << QByteArray("\xEF\xEE ") << 4.432617;
    QTest::newRow("after a space: start") << QByteArray("a \xF1\xF2x") << 3.867939;
    // A quote is a word boundary like a space, and once more the start is preferred to the end
    // weight 4.307582.
    QTest::newRow("after a quote, at the end: start") << QByteArray("\"\xF2\xEE") << 3.97465;
    QTest::newRow("end of text: end") << QByteArray("a\xF2\xEE") << 4.307582;
    QTest::newRow("before a comma: end") << QByteArray("a\xF2\xEE, x") << 4.307582;
    // Latin letters count as part of the word, so the pair between a and x is an inner one.
    QTest::newRow("inside a word: inner") << QByteArray("a\xF1\xF2x") << 4.418749;
    // The pair has a row in the table, but its start weight there is -2.0, the same as for a pair
    // that the table does not hold.
    QTest::newRow("never at a start") << QByteArray(" \xEE\xEEx") << -2.0;
    // The total is -2.0 and not -6.0, so the mixed pairs of a Latin and a Russian letter on either
    // side add nothing.
    QTest::newRow("pair in no table") << QByteArray("a\xFA\xFAx") << -2.0;
}

void TestRussianEncodingDetector::pairPositionPicksWeight()
{
    QFETCH(QByteArray, data);
    QFETCH(double, weight);

    // Each text holds one pair of Russian letters, so the total for the code page is the weight of
    // that pair alone.
    QCOMPARE(
        KcCyrillicScoring::letterPairTotals(data.constData(), data.size())[KcLetterPairTable::Windows1251],
        weight);
}

// Every key of every table decodes, in its own code page, to two Russian
// letters; the three tables give the same letters the same weights.
void TestRussianEncodingDetector::tablesHoldTheSamePairsInEveryCodePage()
{
    struct Page {
        KcLetterPairTable::CodePage codePage;
        const char *codec;
        QByteArray firstKey;
        QByteArray lastKey;
    };
    // Keys are sorted by byte value and not by alphabet, which is why the ends differ. In
    // Windows-1251 and IBM 866 the table runs from АА to яя, while KOI8-R starts with юю and ends
    // with ЪЯ.
    const Page pages[] = {{KcLetterPairTable::Windows1251, "Windows-1251", "\xC0\xC0", "\xFF\xFF"},
                          {KcLetterPairTable::Koi8R, "KOI8-R", "\xC0\xC0", "\xFF\xF1"},
                          {KcLetterPairTable::Ibm866, "IBM 866", "\x80\x80", "\xEF\xEF"}};
    QMap<QString, QList<double>> first;
    for (const Page &page : pages) {
        const auto records = KcLetterPairTable::table(page.codePage).records();
        QCOMPARE(int(records.size()), KcLetterPairTable::recordCount);
        QCOMPARE(pairKey(records.front()), page.firstKey);
        QCOMPARE(pairKey(records.back()), page.lastKey);

        QTextCodec *codec = QTextCodec::codecForName(page.codec);
        QMap<QString, QList<double>> weights;
        // Starts below any possible key, so that the first record passes the order check.
        int previous = -1;
        for (const KcLetterPairRecord &r : records) {
            // Puts the first byte in the high half, so C0 C0 becomes 0xC0C0. The strict comparison
            // that follows rejects duplicates as well as a wrong order.
            const int key = r.first << 8 | r.second;
            QVERIFY2(key > previous, "records sorted by unsigned key, no duplicates");
            previous = key;
            // Decoding to Unicode gives the three tables a common key, since the same letters have
            // different bytes in each code page.
            const QString pair = codec->toUnicode(pairKey(r));
            QVERIFY(pair.size() == 2 && pair[0].script() == QChar::Script_Cyrillic &&
                    pair[1].script() == QChar::Script_Cyrillic);
            QVERIFY2(!(pair[0].isLower() && pair[1].isUpper()), "small-capital pairs are no keys");
            weights.insert(pair, {r.inner, r.start, r.end});
        }
        // The Windows-1251 weights become the reference for the other two tables. Maps compare
        // their numbers exactly here, without the tolerance that QCOMPARE allows for doubles.
        if (first.isEmpty())
            first = weights;
        else
            QVERIFY(weights == first);
    }
    // A pair must be present as по, По and ПО with equal weights, so that capitals do not change
    // the score. A missing form gives an empty list, which never equals the three weights.
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const QString lower = it.key().toLower();
        QCOMPARE(first.value(lower), it.value());
        QCOMPARE(first.value(lower.left(1).toUpper() + lower.mid(1)), it.value());
        QCOMPARE(first.value(lower.toUpper()), it.value());
    }
}

void TestRussianEncodingDetector::tellingRows()
{
    struct Row {
        // The same two letters in Windows-1251, KOI8-R and IBM 866, in the order of the CodePage
        // values, because the loop below turns its index into one.
        const char *keys[3];
        double inner, start, end;
    };
    const Row rows[] = {
        {{"\xF1\xF2", "\xD3\xD4", "\xE1\xE2"}, 4.418749, 3.867939, 2.510545},
        {{"\xEF\xEE", "\xD0\xCF", "\xAF\xAE"}, 3.74811, 4.432617, 1.991226},
        {{"\xF2\xEE", "\xD4\xCF", "\xE2\xAE"}, 4.169469, 3.97465, 4.307582},
        {{"\xF2\xFC", "\xD4\xD8", "\xE2\xEC"}, 3.614686, 1.977724, 4.250152},
        {{"\xEF\xF0", "\xD0\xD2", "\xAF\xE0"}, 3.667173, 4.227475, 0.30103},
        {{"\xEE\xEE", "\xCF\xCF", "\xAE\xAE"}, 2.912753, -2.0, -2.0},
    };
    for (const Row &row : rows) {
        for (int page = 0; page < 3; ++page) {
            // The lookup needs unsigned bytes; as signed characters these would be negative and
            // match no key.
            const auto *key = reinterpret_cast<const unsigned char *>(row.keys[page]);
            const KcLetterPairRecord *r =
                KcLetterPairTable::table(KcLetterPairTable::CodePage(page)).find(key[0], key[1]);
            QVERIFY(r);
            QCOMPARE(r->inner, row.inner);
            QCOMPARE(r->start, row.start);
            QCOMPARE(r->end, row.end);
        }
    }
}

void TestRussianEncodingDetector::pluginAnswersAsEncodingDetector()
{
    QObject *object = loader.instance();
    QCOMPARE(object->metaObject()->className(), "KcRussianEncodingDetector");
    // Both the class name and the interface identifier must work as a cast target, as callers of
    // the plugin may use either.
    QVERIFY(object->qt_metacast("sdk::encoding::KiEncodingDetectorPlugin"));
    QVERIFY(object->qt_metacast(KiEncodingDetectorPlugin_iid));
    // The ordinary C++ cast has to succeed across the library boundary too, not only Qt's own.
    QVERIFY(dynamic_cast<sdk::encoding::KiEncodingDetectorPlugin *>(object));
    QCOMPARE(detector->type(), int(PluginTypeEncodingDetector));
    QCOMPARE(detector->uuid(), QUuid("{60674D40-1590-4407-84E4-5EFC1E60105E}"));
    QCOMPARE(detector->name(), QStringLiteral("Russian Encoding Detector"));
    QCOMPARE(detector->description(), QStringLiteral("Easily detect russian strings encoding"));
    QCOMPARE(detector->version(), QStringLiteral("2011.1"));
    QCOMPARE(detector->vendor(), QStringLiteral("Tormalin Software"));
    QVERIFY(detector->icon().isNull() && detector->image().isNull());
}

QTEST_MAIN(TestRussianEncodingDetector)
#include "tst_kcrussianencodingdetector.moc"
