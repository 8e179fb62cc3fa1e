/*
 * Checks a Blowfish cipher at two levels: encrypt() and decrypt() on raw buffers of a given
 * length, and encryptData() and decryptData(), which also handle padding. The raw calls are tested
 * with known ciphertexts, overlong keys, CBC and CFB chaining and lengths that are not whole
 * blocks; the padded calls with round trips and undecryptable input. Each test builds its own
 * cipher objects, so the tests do not depend on their order.
 */
#include "common/kcblowfish.h"

#include <QTest>

namespace
{
const quint32 zeroIv[2] = {0, 0};

// Turns each decoded byte into the character with the same code, so FE becomes the one character
// U+00FE. A UTF-8 conversion would not keep bytes above 7F one to one.
QString keyFromHex(const char *hex)
{
    return QString::fromLatin1(QByteArray::fromHex(hex));
}
} // namespace

class TestKcBlowfish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testVectors_data();
    void testVectors();
    void keyIsCutTo56Characters();
    void paddingRoundTrip();
    void chainedModesRestartEveryCall_data();
    void chainedModesRestartEveryCall();
    void partialBlocksAreLeftAlone();
    void damagedCipherTextGivesEmptyData_data();
    void damagedCipherTextGivesEmptyData();
};

// Key, plain text and cipher text are 8 bytes each, written as hex. The cipher column has to stay
// in upper case, because testVectors() compares it as text.
void TestKcBlowfish::testVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("zeros") << QByteArray("0000000000000000") << QByteArray("0000000000000000")
                           << QByteArray("4EF997456198DD78");
    QTest::newRow("ones") << QByteArray("FFFFFFFFFFFFFFFF") << QByteArray("FFFFFFFFFFFFFFFF")
                          << QByteArray("51866FD5B85ECB8A");
    QTest::newRow("3000") << QByteArray("3000000000000000") << QByteArray("1000000000000001")
                          << QByteArray("7D856F9A613063F2");
    QTest::newRow("1111") << QByteArray("1111111111111111") << QByteArray("1111111111111111")
                          << QByteArray("2466DD878B963C9D");
    QTest::newRow("0123") << QByteArray("0123456789ABCDEF") << QByteArray("1111111111111111")
                          << QByteArray("61F9C3802281B096");
    QTest::newRow("fedc") << QByteArray("FEDCBA9876543210") << QByteArray("0123456789ABCDEF")
                          << QByteArray("0ACEAB0FC6A0A28D");
    QTest::newRow("7ca1") << QByteArray("7CA110454A1A6E57") << QByteArray("01A1D6D039776742")
                          << QByteArray("59C68245EB05282B");
}

void TestKcBlowfish::testVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);

    const KcBlowfish blowfish(keyFromHex(key), KcBlowfish::ECB, zeroIv);
    const QByteArray in = QByteArray::fromHex(plain);
    QByteArray out(8, '\0');
    blowfish.encrypt(in.constData(), out.data(), 8);
    QCOMPARE(out.toHex().toUpper(), cipher);

    // Decrypts what encrypt() produced, with the same const object, so the key setup must serve
    // both directions.
    QByteArray back(8, '\0');
    blowfish.decrypt(out.constData(), back.data(), 8);
    QCOMPARE(back, in);
}

void TestKcBlowfish::keyIsCutTo56Characters()
{
    // 10 digits, 26 small letters and 24 capitals make 60 characters. Equal results for 60 and 56
    // show that the last four are ignored; a different result for 55 shows that the 56th still
    // counts.
    const QString key60 = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX");
    const QString key55 = key60.left(55);
    const QByteArray plain("8 bytes!");
    QByteArray with60(8, '\0'), with56(8, '\0'), with55(8, '\0');
    KcBlowfish(key60, KcBlowfish::ECB, zeroIv).encrypt(plain.constData(), with60.data(), 8);
    KcBlowfish(key60.left(56), KcBlowfish::ECB, zeroIv).encrypt(plain.constData(), with56.data(), 8);
    KcBlowfish(key55, KcBlowfish::ECB, zeroIv).encrypt(plain.constData(), with55.data(), 8);
    QCOMPARE(with60, with56);
    QVERIFY(with55 != with56);
}

void TestKcBlowfish::paddingRoundTrip()
{
    const KcBlowfish blowfish(QStringLiteral("5d0c7e93a1f84b26c3e9d07a4b18f652"), KcBlowfish::ECB, zeroIv);
    // 0 to 17 crosses two block borders. Padding is added even to whole blocks: 7 bytes give 8, 8
    // give 16 and 17 give 24.
    for (int length = 0; length <= 17; ++length) {
        const QByteArray plain(length, 'x');
        const QByteArray cipher = blowfish.encryptData(plain);
        QCOMPARE(cipher.size(), (length / 8 + 1) * 8);
        QCOMPARE(blowfish.decryptData(cipher), plain);
    }
}

// The mode travels as an int, a type QTest columns take without registration and the cipher's
// constructor accepts.
void TestKcBlowfish::chainedModesRestartEveryCall_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("CBC") << int(KcBlowfish::CBC);
    QTest::newRow("CFB") << int(KcBlowfish::CFB);
}

void TestKcBlowfish::chainedModesRestartEveryCall()
{
    QFETCH(int, mode);
    // Not zero, so that the starting value affects the chained result.
    const quint32 iv[2] = {0x01234567, 0x89abcdef};
    const KcBlowfish blowfish(QStringLiteral("key"), mode, iv);
    const QByteArray plain("sixteen bytes!!!twenty-four bytes");
    const QByteArray text = plain.left(24);
    QByteArray first(24, '\0'), second(24, '\0'), ecb(24, '\0');
    blowfish.encrypt(text.constData(), first.data(), 24);
    blowfish.encrypt(text.constData(), second.data(), 24);
    KcBlowfish(QStringLiteral("key"), KcBlowfish::ECB, iv).encrypt(text.constData(), ecb.data(), 24);
    // Equal output shows that the first call left no chaining state behind. The comparison with
    // ECB is needed too: a cipher that ignored the mode would also repeat itself.
    QCOMPARE(first, second);
    QVERIFY(first != ecb);

    QByteArray inPlace = first;
    blowfish.decrypt(inPlace.constData(), inPlace.data(), 24);
    QCOMPARE(inPlace, text);
}

void TestKcBlowfish::partialBlocksAreLeftAlone()
{
    const KcBlowfish blowfish(QStringLiteral("key"), KcBlowfish::ECB, zeroIv);
    // 12 is one whole block and a half. Not even the first 8 bytes may be written, and the
    // different fill letters would reveal a copy of the input as well as a partial encryption.
    const QByteArray in(12, 'a');
    QByteArray out(12, 'b');
    blowfish.encrypt(in.constData(), out.data(), 12);
    QCOMPARE(out, QByteArray(12, 'b'));
    blowfish.decrypt(in.constData(), out.data(), 12);
    QCOMPARE(out, QByteArray(12, 'b'));
    blowfish.encrypt(in.constData(), out.data(), 0);
    QCOMPARE(out, QByteArray(12, 'b'));
}

void TestKcBlowfish::damagedCipherTextGivesEmptyData_data()
{
    QTest::addColumn<QByteArray>("cipher");
    const KcBlowfish blowfish(QStringLiteral("key"), KcBlowfish::ECB, zeroIv);
    // Builds a block that decrypts to seven zero bytes and a final 200, a padding count larger
    // than the 8 bytes present. The key and mode must match those in
    // damagedCipherTextGivesEmptyData(), or the block would decrypt to something else.
    QByteArray badCount(8, '\0');
    badCount[7] = char(200);
    blowfish.encrypt(badCount.constData(), badCount.data(), 8);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("7 bytes") << QByteArray(7, 'x');
    QTest::newRow("13 bytes") << QByteArray(13, 'x');
    QTest::newRow("count beyond length") << badCount;
}

void TestKcBlowfish::damagedCipherTextGivesEmptyData()
{
    QFETCH(QByteArray, cipher);
    const KcBlowfish blowfish(QStringLiteral("key"), KcBlowfish::ECB, zeroIv);
    QVERIFY(blowfish.decryptData(cipher).isEmpty());
}

QTEST_GUILESS_MAIN(TestKcBlowfish)
#include "tst_kcblowfish.moc"
