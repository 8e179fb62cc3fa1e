// The encoding vote: the table of cases, the codec names the detectors use,
// and that a detector taken out of the list (its plug-in unloading) is never
// called again, not even by a vote running on another thread.
#include "host/kctextdecoder.h"
#include "tests/fixtures/fakeencodingdetector.h"
#include "tests/fixtures/kctesttime.h"

#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

using Answers = QList<QMap<QByteArray, int>>;
Q_DECLARE_METATYPE(Answers)

namespace
{
// "Привет" in KOI8-R; read as UTF-8 it is invalid.
const QByteArray Koi8Text("\xf0\xd2\xc9\xd7\xc5\xd4");
} // namespace

class TestTextDecoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vote_data();
    void vote();
    void unclaimedUtf8StaysUtf8();
    void emptyInputAsksNobody();
    void codecsKnown_data();
    void codecsKnown();
    void decodesAsTheCodecDoes_data();
    void decodesAsTheCodecDoes();
    void removedDetectorIsNotCalled();
    void removalWaitsForRunningVote();
};

void TestTextDecoder::vote_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QByteArray>("codec");
    const QByteArray a("KOI8-R"), b("Windows-1251");
    // Unclaimed text that is no UTF-8 is ISO-8859-1.
    const QByteArray latin1("ISO-8859-1");
    QTest::newRow("no detectors") << Answers{} << latin1;
    QTest::newRow("KOI8-R 100") << Answers{{{a, 100}}} << a;
    QTest::newRow("A 50, then B 50: A first") << Answers{{{a, 50}}, {{b, 50}}} << a;
    QTest::newRow("B 50, then A 50: B first") << Answers{{{b, 50}}, {{a, 50}}} << b;
    QTest::newRow("A 60, then A -30 and B 50") << Answers{{{a, 60}}, {{a, -30}, {b, 50}}} << a;
    QTest::newRow("scores add up") << Answers{{{a, 30}, {b, 40}}, {{a, 30}}} << a;
    QTest::newRow("one detector, a tie: byte-wise smaller")
        << Answers{{{b, 50}, {a, 50}}} << a; // "KOI8-R" < "Windows-1251"
    QTest::newRow("unknown winner") << Answers{{{"No-Such-Codec", 100}}} << latin1;
    QTest::newRow("only zero or negative") << Answers{{{a, 0}}, {{b, -5}}} << latin1;
}

void TestTextDecoder::vote()
{
    QFETCH(Answers, answers);
    QFETCH(QByteArray, codec);

    std::vector<std::unique_ptr<FakeEncodingDetector>> detectors;
    encoding::KcTextDecoder decoder("UTF-8");
    for (const auto &answer : answers) {
        detectors.push_back(std::make_unique<FakeEncodingDetector>(answer));
        decoder.addDetector(detectors.back().get());
    }
    const QString expected = QTextCodec::codecForName(codec)->toUnicode(Koi8Text);
    QCOMPARE(decoder.decode(Koi8Text.constData(), int(Koi8Text.size())), expected);
    for (const auto &detector : detectors)
        QCOMPARE(detector->callCount.loadRelaxed(), 1);
}

void TestTextDecoder::unclaimedUtf8StaysUtf8()
{
    encoding::KcTextDecoder decoder("UTF-8");
    const QByteArray text = QStringLiteral("Björk").toUtf8();
    QCOMPARE(decoder.decode(text.constData(), int(text.size())), QStringLiteral("Björk"));
    QCOMPARE(decoder.decode("Bj\xf6rk", 5), QStringLiteral("Björk"));
    // Cut off in the middle of what would be a UTF-8 sequence.
    QCOMPARE(decoder.decode("Caf\xe9", 4), QStringLiteral("Café"));
}

void TestTextDecoder::emptyInputAsksNobody()
{
    FakeEncodingDetector detector({{"KOI8-R", 100}});
    encoding::KcTextDecoder decoder("UTF-8");
    decoder.addDetector(&detector);
    QVERIFY(decoder.decode(nullptr, 5).isNull());
    QVERIFY(decoder.decode(Koi8Text.constData(), 0).isNull());
    QVERIFY(decoder.decode(Koi8Text.constData(), -1).isNull());
    QCOMPARE(detector.callCount.loadRelaxed(), 0);
}

void TestTextDecoder::codecsKnown_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name : {"Windows-1251", "KOI8-R", "IBM 866", "UTF-8", "UTF-16"})
        QTest::newRow(name) << QByteArray(name);
}

void TestTextDecoder::codecsKnown()
{
    QFETCH(QByteArray, name);
    QVERIFY(QTextCodec::codecForName(name));
}

// Single-byte code pages decode by a table of their own: every byte
// answers what the codec answers, its replacement for unmapped bytes
// included; multi-byte code pages go through the codec.
void TestTextDecoder::decodesAsTheCodecDoes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("text");
    QByteArray everyByte(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        everyByte[byte] = char(byte);
    for (const char *name : {"Windows-1251", "KOI8-R", "IBM 866", "ISO-8859-5", "Windows-1252"})
        QTest::newRow(name) << QByteArray(name) << everyByte;
    // "日本" in Shift_JIS and in GBK, and a lead byte cut off at the end.
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("\x93\xfa\x96\x7b\x93");
    QTest::newRow("GBK") << QByteArray("GBK") << QByteArray("\xc8\xd5\xb1\xbe");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QStringLiteral("Привет, café").toUtf8();
    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE") << QByteArray("A\0B\0", 4);
}

void TestTextDecoder::decodesAsTheCodecDoes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, text);
    const QTextCodec *codec = QTextCodec::codecForName(name);
    QVERIFY(codec);
    FakeEncodingDetector detector({{name, 100}});
    encoding::KcTextDecoder decoder("UTF-8");
    decoder.addDetector(&detector);
    // Twice: the second decode meets the codec the first one looked up.
    for (int time = 0; time < 2; ++time)
        QCOMPARE(decoder.decode(text.constData(), int(text.size())), codec->toUnicode(text));
}

void TestTextDecoder::removedDetectorIsNotCalled()
{
    FakeEncodingDetector koi8({{"KOI8-R", 100}});
    FakeEncodingDetector other({{"Windows-1251", 10}});
    encoding::KcTextDecoder decoder("UTF-8");
    decoder.setDetectors({&koi8, &other});
    decoder.addDetector(&koi8); // already there: ignored
    QCOMPARE(decoder.detectorList().size(), 2);

    const QString koi8Result = QTextCodec::codecForName("KOI8-R")->toUnicode(Koi8Text);
    QCOMPARE(decoder.decode(Koi8Text.constData(), int(Koi8Text.size())), koi8Result);
    QCOMPARE(koi8.callCount.loadRelaxed(), 1);

    decoder.removeDetector(&koi8);
    const QString cp1251Result = QTextCodec::codecForName("Windows-1251")->toUnicode(Koi8Text);
    QCOMPARE(decoder.decode(Koi8Text.constData(), int(Koi8Text.size())), cp1251Result);
    QCOMPARE(koi8.callCount.loadRelaxed(), 1);
    QCOMPARE(other.callCount.loadRelaxed(), 2);
}

void TestTextDecoder::removalWaitsForRunningVote()
{
    auto slow = std::make_unique<FakeEncodingDetector>(QMap<QByteArray, int>{{"KOI8-R", 100}});
    slow->delayMs = 300;
    encoding::KcTextDecoder decoder("UTF-8");
    decoder.addDetector(slow.get());

    QThread *worker =
        QThread::create([&decoder] { decoder.decode(Koi8Text.constData(), int(Koi8Text.size())); });
    worker->start();
    QTRY_COMPARE(slow->running.loadAcquire(), 1);

    // The plug-in manager's unloading step: once this returns the library may go.
    decoder.removeDetector(slow.get());
    QCOMPARE(slow->running.loadAcquire(), 0);
    slow.reset();

    QVERIFY(worker->wait(kctest::waitMs(60000)));
    delete worker;
    QCOMPARE(decoder.decode(Koi8Text.constData(), int(Koi8Text.size())), QString::fromLatin1(Koi8Text));
}

QTEST_MAIN(TestTextDecoder)
#include "tst_kctextdecoder.moc"
