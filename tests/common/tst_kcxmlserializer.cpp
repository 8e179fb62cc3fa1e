/*
 * Checks a settings store that keeps typed values as XML elements inside groups and saves them as
 * plain text or as compressed, Blowfish-enciphered data. Most tests write through one serializer
 * and look at the bytes or at what a load gives back. Others feed it hand-made elements and
 * damaged data, built by the helpers at the top, to pin down what is returned when decoding fails.
 * Data that cannot be read leaves a fresh document, whereas a file that cannot be opened leaves
 * the old one in place.
 */
#include "common/kcblowfish.h"
#include "common/kcxmlserializer.h"

#include <QColor>
#include <QDataStream>
#include <QDate>
#include <QPolygon>
#include <QRandomGenerator>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <sys/resource.h>

namespace
{
// Has to equal the key the serializer uses by itself, as encipheredForm() deciphers its output
// with this one.
const QString key = QStringLiteral("5d0c7e93a1f84b26c3e9d07a4b18f652");
const quint32 zeroIv[2] = {0, 0};

QByteArray plainText(KcXmlSerializer &serializer)
{
    QByteArray out;
    serializer.save(out, false);
    return out;
}

// Enciphers any bytes the way save() does, so that a test can get past the cipher with content
// save() would not write, such as a false length.
QByteArray encipher(const QByteArray &compressed)
{
    return KcBlowfish(key, KcBlowfish::ECB, zeroIv).encryptData(compressed);
}

// A Qt 4.8 stream of a variant list holding a list holding a list ... levels
// deep, around an int, as a Base64 value element; or of a variant holding a
// variant holding a variant ..., which Qt reads as values, not containers.
QByteArray nestedListsElement(int levels, bool variants = false)
{
    // Each list level takes 9 bytes: type number 4, null flag 1, element count 4. A variant level
    // has no count and takes 5. With the closing int of 9 bytes, 3 list levels make 36 bytes and
    // 100000 make 900009.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    for (int i = 0; i < levels; ++i) {
        if (variants)
            stream << quint32(QMetaType::QVariant) << quint8(0);
        else
            stream << quint32(QMetaType::QVariantList) << quint8(0) << quint32(1);
    }
    stream << quint32(QMetaType::Int) << quint8(0) << qint32(5);
    return "<K type=\"QVariantList\">" + bytes.toBase64() + "</K>";
}

// A Qt 4.8 stream of an array-like value (such as empty, which holds no
// elements) that claims count elements and holds none, as a value element.
QByteArray claimingElement(const QVariant &empty, const QByteArray &typeName, quint32 count)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_8);
        stream << empty;
    }
    // An empty array-like value ends in its 4-byte count of zero, which is cut off and replaced by
    // the false one. An empty string list is 4 + 1 + 4 = 9 bytes: 5 remain, and the new count
    // makes it 9 again. The first stream is closed by its block before the bytes it writes to are
    // changed.
    bytes.chop(4);
    QDataStream stream(&bytes, QIODevice::Append);
    stream << count;
    return "<K type=\"" + typeName + "\">" + bytes.toBase64() + "</K>";
}

// A fresh document: it has a "Default" group that keeps what is written.
bool worksAsNew(KcXmlSerializer &serializer)
{
    // No group is chosen here, so the value goes to the current one. A document without that group
    // would drop the write and the read would give 0. The text check then shows the root name
    // given to the constructor and Default as its first child. The probe stays in the document
    // afterwards.
    serializer.setValue("Probe", 7);
    return serializer.value("Probe").toInt() == 7 &&
           plainText(serializer).startsWith("<?xml version=\"1.0\"?>\n<KestrellaSettings>\n\t<Default>");
}
} // namespace

class TestKcXmlSerializer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newDocumentPlainForm();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void storedTextIsDecodedByType_data();
    void storedTextIsDecodedByType();
    void rewritingAKeyKeepsOneElement();
    void encipheredForm();
    void damagedDataGivesAFreshDocument_data();
    void damagedDataGivesAFreshDocument();
    void rootWithoutDefaultGroup();
    void rootElement();
    void files();
};

void TestKcXmlSerializer::initTestCase()
{
    // A value that makes Qt reserve room for the billions of elements it
    // claims must fail this test at once, not take the machine's memory.
    // The sanitizers reserve their shadow memory as address space.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const rlimit limit{rlim_t(8) << 30, rlim_t(8) << 30};
    // 8 x 2^30 bytes, set as both the soft and the hard limit, so it holds for the rest of the
    // process. QtTest calls initTestCase() before the other tests, which puts the limit in place
    // ahead of the false counts.
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
#endif
}

void TestKcXmlSerializer::newDocumentPlainForm()
{
    KcXmlSerializer serializer("KestrellaSettings");
    // The space before "/>" is dropped so that the comparison does not depend on how an empty
    // element is spelled.
    QCOMPARE(
        plainText(serializer).replace(" />", "/>"),
        QByteArray("<?xml version=\"1.0\"?>\n<KestrellaSettings>\n\t<Default/>\n</KestrellaSettings>\n"));
}

void TestKcXmlSerializer::valuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QVariant>("expected");

    const QString cyrillic = QString::fromUtf8("Рок-н-ролл ёЁ €");
    QTest::newRow("bool") << QVariant(true) << QByteArray("bool") << QVariant(true);
    // Numbers and strings come back as the stored UTF-8 text in a byte array, not in their own
    // type: -42 is read as "-42". Callers convert it, for example with toInt().
    QTest::newRow("int") << QVariant(-42) << QByteArray("int") << QVariant(QByteArray("-42"));
    QTest::newRow("latin-1 string") << QVariant(QString::fromUtf8("Café")) << QByteArray("QString")
                                    << QVariant(QString::fromUtf8("Café").toUtf8());
    QTest::newRow("cyrillic string") << QVariant(cyrillic) << QByteArray("QString")
                                     << QVariant(cyrillic.toUtf8());
    QTest::newRow("date") << QVariant(QDate(2012, 3, 4)) << QByteArray("QDate")
                          << QVariant(QDate(2012, 3, 4));
    QTest::newRow("time") << QVariant(QTime(1, 2, 3)) << QByteArray("QTime") << QVariant(QTime(1, 2, 3));
    QTest::newRow("colour") << QVariant(QColor(0x12, 0x34, 0x56)) << QByteArray("QColor")
                            << QVariant(QColor(0x12, 0x34, 0x56));
    // Only red, green and blue are stored, so an alpha of 100 is lost and the colour comes back
    // opaque.
    QTest::newRow("colour with alpha")
        << QVariant(QColor(1, 2, 3, 100)) << QByteArray("QColor") << QVariant(QColor(1, 2, 3));
    QTest::newRow("invalid colour") << QVariant(QColor()) << QByteArray("QColor") << QVariant(QColor());
    QTest::newRow("string list") << QVariant(QStringList{cyrillic, "b"}) << QByteArray("QStringList")
                                 << QVariant(QStringList{cyrillic, "b"});
    QTest::newRow("rect") << QVariant(QRect(1, 2, 300, 400)) << QByteArray("QRect")
                          << QVariant(QRect(1, 2, 300, 400));
    QTest::newRow("null byte array") << QVariant(QByteArray()) << QByteArray("QByteArray")
                                     << QVariant(QByteArray());
    QTest::newRow("byte array") << QVariant(QByteArray("\0\xff", 2)) << QByteArray("QByteArray")
                                << QVariant(QByteArray("\0\xff", 2));
    QTest::newRow("map") << QVariant(QVariantMap{{"k", 1.5}}) << QByteArray("QVariantMap")
                         << QVariant(QVariantMap{{"k", 1.5}});
    const QVariantMap nested{{"k", QVariantList{QVariantMap{{"n", cyrillic}}, QRect(1, 2, 3, 4)}}};
    QTest::newRow("nested containers") << QVariant(nested) << QByteArray("QVariantMap") << QVariant(nested);
}

void TestKcXmlSerializer::valuesRoundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, type);
    QFETCH(QVariant, expected);

    // The enciphered form must give back exactly what the plain one does; only the plain one can
    // be searched for the type attribute.
    for (const bool encrypted : {false, true}) {
        KcXmlSerializer writer("KestrellaSettings");
        writer.setGroup("Group");
        writer.setValue("Key", value);
        QByteArray data;
        QVERIFY(writer.save(data, encrypted));
        if (!encrypted)
            QVERIFY(data.contains("<Key type=\"" + type + "\">"));

        // The reader is built with another root name on purpose: load() takes the root as it finds
        // it and does not compare names.
        KcXmlSerializer reader("Other");
        QVERIFY(reader.load(data, encrypted));
        reader.setGroup("Group");
        // The fallback equals none of the expected values, so a key that was not found cannot
        // pass, not even in the rows for an invalid colour or a null byte array.
        const QVariant read = reader.value("Key", "default");
        QCOMPARE(read, expected);
    }
}

void TestKcXmlSerializer::storedTextIsDecodedByType_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bool in capitals") << QByteArray("<K type=\"bool\">TRUE</K>") << QVariant(true);
    // Just the word "true", in either case, counts as true; other text or none is false.
    QTest::newRow("bool other word") << QByteArray("<K type=\"bool\">yes</K>") << QVariant(false);
    QTest::newRow("bool without text") << QByteArray("<K type=\"bool\"/>") << QVariant(false);
    // An element without text is still a stored value: it reads as empty bytes, not as the
    // caller's fallback.
    QTest::newRow("int without text") << QByteArray("<K type=\"int\"/>") << QVariant(QByteArray(""));
    QTest::newRow("old latin-1 text")
        << QByteArray("<K type=\"QString\">Caf\xc3\xa9</K>") << QVariant(QByteArray("Caf\xc3\xa9"));
    QTest::newRow("colour false") << QByteArray("<K type=\"QColor\">false</K>") << QVariant(QColor());
    QTest::newRow("bad base64") << QByteArray("<K type=\"QRect\">@@@</K>") << QVariant();
    QTest::newRow("no type") << QByteArray("<K>AAAA</K>") << QVariant();
    // A small depth must still be read in full, which shows that the refusal below comes from the
    // depth and not from nesting as such.
    QTest::newRow("lists nested 3 deep")
        << nestedListsElement(3) << QVariant(QVariantList{QVariantList{QVariantList{5}}});
    // Read as it stands, this would overflow the stack (a crafted skin or
    // settings file).
    QTest::newRow("lists nested 100000 deep") << nestedListsElement(100000) << QVariant();
    QTest::newRow("variants nested 100000 deep") << nestedListsElement(100000, true) << QVariant();
    // Qt reserves room for the count an array-like value claims before it
    // reads the elements: 64 to 96 GB here.
    QTest::newRow("string list claiming 4 billion strings")
        << claimingElement(QStringList(), "QStringList", 0xfffffff0) << QVariant();
    QTest::newRow("polygon claiming 4 billion points")
        << claimingElement(QVariant::fromValue(QPolygon()), "QPolygon", 0xfffffff0) << QVariant();
    QTest::newRow("float polygon claiming 4 billion points")
        << claimingElement(QVariant::fromValue(QPolygonF()), "QPolygonF", 0xfffffff0) << QVariant();
    // Qt 4's extended core number 183 reads as Qt 5's 86, Qt 6's QPolygonF.
    const QByteArray extended = QByteArray::fromHex("000000b700fffffff0");
    // The nine bytes are the type number (0xb7 is 183), a null flag of 0 and the claimed count.
    QTest::newRow("float polygon under an extended number claiming 4 billion points")
        << "<K type=\"QPolygonF\">" + extended.toBase64() + "</K>" << QVariant();
    // Damaged values name types Qt does not know, by number or by name.
    QTest::newRow("unknown type number") << QByteArray("<K type=\"QByteArray\">garbage!!</K>") << QVariant();
    QTest::newRow("removed type number")
        << "<K type=\"QByteArray\">" + QByteArray::fromHex("0000001b00").toBase64() + "</K>" << QVariant();
    // Type number 0x7f, which is 127, tells Qt that a type name follows. After the null flag come
    // the length 5 and "Junk" with its closing zero.
    QTest::newRow("unknown type name")
        << "<K type=\"Junk\">" + QByteArray::fromHex("0000007f00000000054a756e6b00").toBase64() + "</K>"
        << QVariant();
}

void TestKcXmlSerializer::storedTextIsDecodedByType()
{
    QFETCH(QByteArray, element);
    QFETCH(QVariant, expected);
    // Whatever the text, it is read without a word from Qt.
    QTest::failOnWarning(QRegularExpression("."));

    KcXmlSerializer serializer("KestrellaSettings");
    QVERIFY(
        serializer.load("<KestrellaSettings><Default>" + element + "</Default></KestrellaSettings>", false));
    // A key that is there but cannot be decoded gives an invalid variant. The fallback is for keys
    // that are absent, as the next check shows.
    QCOMPARE(serializer.value("K", "default"), expected);
    QCOMPARE(serializer.value("Missing", "default"), QVariant("default"));
}

void TestKcXmlSerializer::rewritingAKeyKeepsOneElement()
{
    KcXmlSerializer serializer("KestrellaSettings");
    serializer.setValue("A", 5);
    // The second write changes the type as well as the text. Were the old type attribute kept or a
    // second one added, "five" would be decoded as an int or the count below would be 2.
    serializer.setValue("A", QStringLiteral("five"));
    QCOMPARE(serializer.value("A").toString(), QStringLiteral("five"));
    const QByteArray text = plainText(serializer);
    QCOMPARE(text.count("<A "), 1);
    QCOMPARE(text.count("type="), 1);
    QVERIFY(text.contains("<A type=\"QString\">five</A>"));
}

void TestKcXmlSerializer::encipheredForm()
{
    KcXmlSerializer serializer("KestrellaSettings");
    serializer.setGroup("Language");
    serializer.setValue("LanguageCode", QString::fromUtf8("ру"));
    QByteArray data;
    serializer.save(data, true);
    // Blowfish works on blocks of 8 bytes, so the padded data fills whole blocks.
    QCOMPARE(data.size() % 8, 0);
    QVERIFY(!data.contains("KestrellaSettings"));

    // Decipher by hand: ECB, the last byte counts the padding.
    QByteArray deciphered(data.size(), '\0');
    KcBlowfish(key, KcBlowfish::ECB, zeroIv).decrypt(data.constData(), deciphered.data(), uint(data.size()));
    const int padding = deciphered.back();
    QVERIFY(padding >= 1 && padding <= 8);
    deciphered.chop(padding);
    // The padding is the shortest that fills the block, but at least one byte: 61 bytes get 3, and
    // 64 would get 8. Without that full block a reader could not tell the last data byte from a
    // padding count.
    QCOMPARE(padding, 8 - deciphered.size() % 8);
    // The padding has to be off by now; what remains is the qCompress() form, a 4-byte big-endian
    // length and then the zlib data.
    QCOMPARE(qUncompress(deciphered), plainText(serializer));

    // A 16-byte compressed text takes a whole block of padding.
    const QByteArray sixteen = encipher(QByteArray(16, 'z'));
    QCOMPARE(sixteen.size(), 24);
    QByteArray last(8, '\0');
    // In ECB each block is deciphered without its neighbours, so the third one, at offset 16, can
    // be read alone. It is all padding.
    KcBlowfish(key, KcBlowfish::ECB, zeroIv).decrypt(sixteen.constData() + 16, last.data(), 8);
    QCOMPARE(int(last.back()), 8);
}

void TestKcXmlSerializer::damagedDataGivesAFreshDocument_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("encrypted");

    KcXmlSerializer source("KestrellaSettings");
    source.setGroup("Sound");
    source.setValue("Volume", 55);
    QByteArray good;
    source.save(good, true);

    QByteArray flipped = good;
    // One changed bit garbles its whole 8-byte block once deciphered, so the damage reaches the
    // compressed data.
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x10);
    QByteArray random(512, '\0');
    // The fixed seed gives the same 512 bytes, filled as 128 words, on every run, so a failure can
    // be repeated.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QByteArray giant(4, '\0');
    qToBigEndian<quint32>(0x7fffffff, giant.data());
    // The true 4-byte length is cut off and the false one put in its place: the header claims
    // nearly 2 GB for a text of 20 characters.
    giant += qCompress("<KestrellaSettings/>").mid(4);

    QTest::newRow("flipped byte") << flipped << true;
    // Cutting 8 bytes leaves whole blocks, so the size alone does not give the damage away;
    // cutting 3 in the next row does.
    QTest::newRow("truncated") << good.left(good.size() - 8) << true;
    QTest::newRow("not a block multiple") << good.left(good.size() - 3) << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("random bytes") << random << true;
    QTest::newRow("giant claimed size") << encipher(giant) << true;
    // Well-formed XML, properly compressed, so the key is the only thing wrong.
    QTest::newRow("wrong key") << KcBlowfish("other", KcBlowfish::ECB, zeroIv).encryptData(qCompress("<a/>"))
                               << true;
    QTest::newRow("plain garbage") << QByteArray("<KestrellaSettings><Sound>") << false;
    QTest::newRow("plain empty") << QByteArray() << false;
    QTest::newRow("plain text") << QByteArray("just words") << false;
}

void TestKcXmlSerializer::damagedDataGivesAFreshDocument()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, encrypted);

    KcXmlSerializer serializer("KestrellaSettings");
    // A good document goes in first, so that the failed load has something to throw away. Were it
    // kept, Old would still read 1 and the root would be Previous.
    QVERIFY(serializer.load("<Previous><Default><Old type=\"int\">1</Old></Default></Previous>", false));
    QVERIFY(!serializer.load(data, encrypted));
    QVERIFY(serializer.value("Old").isNull());
    QVERIFY(worksAsNew(serializer));
}

void TestKcXmlSerializer::rootWithoutDefaultGroup()
{
    KcXmlSerializer serializer("KestrellaSettings");
    static const char text[] = "<Skin><Window/></Skin>\0<ignored";
    // The explicit size takes in the zero byte and the text behind it, leaving out just the
    // literal's own terminator. Reading must stop at that zero, or the unclosed tag would make the
    // load fail.
    QVERIFY(serializer.load(QByteArray(text, sizeof text - 1), false));
    serializer.setValue("Dropped", 1);
    // The loaded root has no Default group and writing does not create one, so the value is gone
    // and the fallback 2 comes back.
    QCOMPARE(serializer.value("Dropped", 2).toInt(), 2);
    // Window exists in the loaded text, so from here on values are kept.
    serializer.setGroup("Window");
    serializer.setValue("Kept", 1);
    QCOMPARE(serializer.value("Kept").toInt(), 1);
    QVERIFY(plainText(serializer).startsWith("<?xml version=\"1.0\"?>\n<Skin>\n\t<Window>"));
}

void TestKcXmlSerializer::rootElement()
{
    KcXmlSerializer serializer("KestrellaSettings");
    QCOMPARE(QString(serializer.rootElement().name()), QString("KestrellaSettings"));
    // The returned node belongs to the live document: what is added through it shows up in the
    // next save without a setValue().
    serializer.rootElement().append_child("windows").append_attribute("count").set_value(2);
    QVERIFY(plainText(serializer).contains("\t<windows count=\"2\""));

    QVERIFY(serializer.load("<!-- made by hand --><Skin><global/><windows/></Skin>", false));
    // The comment is the first node of the document, so the root has to be looked up as the first
    // element.
    QCOMPARE(QString(serializer.rootElement().name()), QString("Skin"));
    QCOMPARE(QString(serializer.rootElement().first_child().next_sibling().name()), QString("windows"));

    QVERIFY(!serializer.load("<Skin>", false));
    // After a failed load the root has the constructor's name again, not that of the text or of
    // the document before it.
    QCOMPARE(QString(serializer.rootElement().name()), QString("KestrellaSettings"));
    QVERIFY(!serializer.rootElement().child("windows"));
}

void TestKcXmlSerializer::files()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("global.data");
    KcXmlSerializer serializer("KestrellaSettings");
    serializer.setValue("Kept", 3);
    QVERIFY(!serializer.loadFromFile(dir.filePath("missing"), true));
    // With no data to read, loadFromFile() leaves the values alone, unlike a load() of damaged
    // data. Settings in memory thus survive a missing file.
    QCOMPARE(serializer.value("Kept").toInt(), 3);

    QVERIFY(serializer.saveToFile(path, true));
    // Missing folders are not created; the save reports failure.
    QVERIFY(!serializer.saveToFile(dir.filePath("no/such/folder"), true));

    KcXmlSerializer reader("KestrellaSettings");
    QVERIFY(reader.loadFromFile(path, true));
    QCOMPARE(reader.value("Kept").toInt(), 3);
}

QTEST_GUILESS_MAIN(TestKcXmlSerializer)
#include "tst_kcxmlserializer.moc"
