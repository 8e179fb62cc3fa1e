// The engine's equalizer, effect and level rules without a stream: the value
// scale, the band table, the effects' parameters and switches, and the level
// arithmetic.

#include "plugins/bassengine/kcbasseffects.h"
#include "plugins/bassengine/kcbassequalizer.h"
#include "plugins/bassengine/kcbasssounddata.h"

#include <QTest>

// Checks how user-facing values turn into audio parameters, using static calls and objects built
// fresh inside the test functions, so no state passes from one test to the next. Functions ending
// in _data supply rows of inputs and expected results, and Qt Test runs the function of the
// matching name once per row. Where a call takes a stream handle as its last argument, the tests
// pass 0 for no stream. They then tell apart what is stored from what the return value reports,
// usually by reading the state back after a failed call.
class TestKcBassEqualizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueScale_data();
    void valueScale();
    void valuesReadBackNearerZero();
    void bandFrequencies();
    void equalizerWithoutStream();
    void effectParameters_data();
    void effectParameters();
    void effectDefaults();
    void unsupportedEffectBits();
    void levelsFromWord_data();
    void levelsFromWord();
};

// One value step is 0.15 dB, and inputs are held to -100..100 before scaling, so 1000 gives 15 dB.
// The way back can lose a step: 7 becomes 1.05 dB and returns as 6.
void TestKcBassEqualizer::valueScale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<float>("decibels");
    QTest::addColumn<int>("back");
    QTest::newRow("top") << 100 << 15.0f << 100;
    QTest::newRow("7 reads back 6") << 7 << 1.05f << 6;
    QTest::newRow("3 reads back 2") << 3 << 0.45f << 2;
    QTest::newRow("-3 reads back -2") << -3 << -0.45f << -2;
    QTest::newRow("10 exact") << 10 << 1.5f << 10;
    QTest::newRow("-101 clamped") << -101 << -15.0f << -100;
    QTest::newRow("1000 clamped") << 1000 << 15.0f << 100;
    QTest::newRow("zero") << 0 << 0.0f << 0;
}

void TestKcBassEqualizer::valueScale()
{
    QFETCH(int, value);
    QFETCH(float, decibels);
    QFETCH(int, back);
    QCOMPARE(KcBassEqualizer::decibelsFromValue(value), decibels);
    QCOMPARE(KcBassEqualizer::valueFromDecibels(KcBassEqualizer::decibelsFromValue(value)), back);
    KcBassEqualizer equalizer;
    // Storing through a band must lose the same step as the two static conversions, so a caller
    // sees one consistent value.
    equalizer.setBand(4, value, 0);
    QCOMPARE(equalizer.band(4), back);
}

void TestKcBassEqualizer::valuesReadBackNearerZero()
{
    int nearer = 0;
    for (int value = -100; value <= 100; ++value) {
        const int back = KcBassEqualizer::valueFromDecibels(KcBassEqualizer::decibelsFromValue(value));
        // The value may come back unchanged or one step closer to zero, never further away. For 0
        // the expression would also let 1 pass; the "zero" row of valueScale pins that case.
        QVERIFY(back == value || back == value - (value > 0 ? 1 : -1));
        nearer += back != value;
    }
    // The exact count over all 201 inputs fixes the rounding: a conversion that rounds to nearest
    // would pass the check above but fail here.
    QCOMPARE(nearer, 78);
}

void TestKcBassEqualizer::bandFrequencies()
{
    const float expected[18] = {55,   77,   110,  156,  220,  311,  440,   622,   880,
                                1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};
    for (int band = 0; band < 18; ++band)
        QCOMPARE(KcBassEqualizer::bandFrequency(band), expected[band]);
    // An index outside 0..17 falls back to the first band's frequency, whereas band() answers 0
    // for such an index.
    QCOMPARE(KcBassEqualizer::bandFrequency(-1), 55.0f);
    QCOMPARE(KcBassEqualizer::bandFrequency(18), 55.0f);
}

void TestKcBassEqualizer::equalizerWithoutStream()
{
    KcBassEqualizer equalizer;
    // 1.0 / 0.15 is about 6.67, which is cut to 6.
    QCOMPARE(equalizer.preamp(), 6); // 1.0 dB read back
    QCOMPARE(equalizer.equalizer(), QList<int>(18, 0));
    QList<int> values;
    // Gives -90 to 80 in steps of ten. Each band differs, so a mixed-up order would show, and
    // these values survive the round trip unchanged.
    for (int band = 0; band < 18; ++band)
        values << band * 10 - 90;
    QVERIFY(!equalizer.setEqualizer(values, 0)); // stored, but no stream
    QCOMPARE(equalizer.equalizer(), values);
    // Lists of 17 and 19 entries are refused whole. The return is false here as well as for a
    // missing stream, so only the read-back below shows that nothing was stored.
    QVERIFY(!equalizer.setEqualizer(values.mid(1), 0));
    QVERIFY(!equalizer.setEqualizer(values + QList<int>{5}, 0));
    QCOMPARE(equalizer.equalizer(), values);
    equalizer.setBand(-1, 50, 0);
    equalizer.setBand(18, 50, 0);
    QCOMPARE(equalizer.equalizer(), values);
    QCOMPARE(equalizer.band(18), 0);
    QCOMPARE(equalizer.band(-1), 0);
    QVERIFY(!equalizer.setPreamp(40, 0));
    QCOMPARE(equalizer.preamp(), 40);
    equalizer.setEnabled(true, 0);
    QVERIFY(equalizer.isEnabled());
    QVERIFY(!equalizer.applyEqualizer(0));
    QVERIFY(!equalizer.applyPreamp(0));
}

// The rows fit these scales: chorus value / 5 cut to a whole number, distortion value * 0.6 - 60,
// echo the value itself, flanger value * 2 - 100, reverb value * 30. Each result is then held to
// its range, so flanger 0 gives -100 and ends at -99.
void TestKcBassEqualizer::effectParameters_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("value");
    QTest::addColumn<float>("parameter");
    QTest::newRow("chorus default 80") << 1 << 80 << 16.0f;
    QTest::newRow("chorus 50") << 1 << 50 << 10.0f;
    QTest::newRow("chorus 7 truncates") << 1 << 7 << 1.0f;
    QTest::newRow("chorus 150 held at 20") << 1 << 150 << 20.0f;
    QTest::newRow("distortion default 70") << 2 << 70 << -18.0f;
    QTest::newRow("distortion 0") << 2 << 0 << -60.0f;
    QTest::newRow("distortion 120 held at 0") << 2 << 120 << 0.0f;
    QTest::newRow("echo 50") << 4 << 50 << 50.0f;
    QTest::newRow("echo 101 held at 100") << 4 << 101 << 100.0f;
    QTest::newRow("flanger default 25") << 8 << 25 << -50.0f;
    QTest::newRow("flanger 0 held at -99") << 8 << 0 << -99.0f;
    QTest::newRow("flanger 100 held at 99") << 8 << 100 << 99.0f;
    QTest::newRow("reverb default 33") << 64 << 33 << 990.0f;
    QTest::newRow("reverb 0 held at 0.001") << 64 << 0 << 0.001f;
    QTest::newRow("reverb 200 held at 3000") << 64 << 200 << 3000.0f;
}

void TestKcBassEqualizer::effectParameters()
{
    QFETCH(int, effect);
    QFETCH(int, value);
    QFETCH(float, parameter);
    QCOMPARE(KcBassEffects::effectParameter(effect, value), parameter);
}

void TestKcBassEqualizer::effectDefaults()
{
    KcBassEffects effects;
    QCOMPARE(effects.defaultEffectValue(1), 80);
    QCOMPARE(effects.defaultEffectValue(2), 70);
    QCOMPARE(effects.defaultEffectValue(4), 50);
    QCOMPARE(effects.defaultEffectValue(8), 25);
    QCOMPARE(effects.defaultEffectValue(64), 33);
    // The expected warning has to be announced before the call that emits it; the test also fails
    // if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "KcBassSoundEngine::defaultEffectValue: unsupported effect type 16");
    QCOMPARE(effects.defaultEffectValue(16), 0);
    // 3 is bits 1 and 2 together; a default belongs to a single effect, so a combination counts as
    // unsupported.
    QTest::ignoreMessage(QtWarningMsg, "KcBassSoundEngine::defaultEffectValue: unsupported effect type 3");
    QCOMPARE(effects.defaultEffectValue(3), 0);
    // 1 + 2 + 4 + 8 + 64 = 79, the five effects that have defaults above.
    QCOMPARE(KcBassEffects::Supported, 79);
}

void TestKcBassEqualizer::unsupportedEffectBits()
{
    // The core engine sets value and switch of bit 16 with the others.
    KcBassEffects effects;
    for (int bit : {16, 32, 128}) {
        QVERIFY(!effects.setEffectValue(bit, 50, 0));
        // The first switch-on fails yet is remembered, which is why repeating it succeeds as no
        // change.
        QVERIFY(!effects.setEffectEnabled(bit, true, 0));
        QVERIFY(effects.setEffectEnabled(bit, true, 0)); // already on
        QVERIFY(effects.setEffectEnabled(bit, false, 0));
    }
    QVERIFY(!effects.setEffectValue(3, 50, 0));     // two bits at once
    QVERIFY(effects.setEffectValue(1, 50, 0));      // stored while off
    QVERIFY(!effects.setEffectEnabled(1, true, 0)); // no stream
    QVERIFY(effects.setEffectEnabled(1, true, 0));  // already on
    // Effect 1 is still switched on from above, so there is something to reapply and no stream to
    // put it on.
    QVERIFY(!effects.reapplyEffects(0));
}

void TestKcBassEqualizer::levelsFromWord_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // The left level sits in the low 16 bits and the right in the high 16, with 32768 as 100
    // percent. The unsigned literals keep 32768 << 16 from overflowing a signed int.
    QTest::newRow("half and full") << (16384u | 32768u << 16) << 50 << 100;
    QTest::newRow("silence") << 0u << 0 << 0;
    // 327 * 100 / 32768 is 0.998 and is cut to 0, while 328 gives 1.001 and so 1.
    QTest::newRow("just under one step") << (327u | 328u << 16) << 0 << 1;
}

void TestKcBassEqualizer::levelsFromWord()
{
    QFETCH(quint32, word);
    QFETCH(int, left);
    QFETCH(int, right);
    QCOMPARE(KcBassSoundData::levelsFromWord(word), qMakePair(left, right));
}

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestKcBassEqualizer)
#include "tst_kcbassequalizer.moc"
