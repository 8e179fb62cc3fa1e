// The sound-effects window: what it loads from the settings, what it writes
// and when, against a fake engine that supports chorus, distortion, echo,
// flanger and reverb (mask 79).
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "core/kcplayersettings.h"
#include "dialogs/kcequalizersettingswindow.h"
#include "dialogs/kckestrellaheaderwidget.h"
#include "host/kcpluginmanager.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kctesttime.h"

namespace
{
// One entry per announcement of the settings store: the part and the values
// the window writes, as they stand right after it.
struct Write {
    // Combination of part flags that settingsChanged carries.
    int part;
    int chorus;
    int echo;
};
} // namespace

// The window works on the shared settings store, and each announcement of that store is logged in
// writes. The setters that a test calls itself are logged too, so a test that counts writes clears
// the log after its own preparations. Effect strengths reach the store after a pause, the other
// controls at once, and the tests tell the two apart by the length of the log.
class TestKcEqualizerSettingsWindow : public QObject
{
    Q_OBJECT

    KcPlayerSettings *settings = nullptr;
    // Installed again by init() before each test, because the last test takes it out of the
    // plug-in manager.
    FakeSoundEngine *engine = nullptr;
    QList<Write> writes;

    // Finds a control by its object name; the result is null when there is no such child of that
    // type.
    template <class T> static T *child(QWidget &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void opensWithWhatTheEngineSupportsAndWritesNothing();
    void strengthsAreWrittenTogetherAfterThePause();
    void closingAtOnceStillStoresTheLastStrength();
    void switchesBalanceAndInversionAreWrittenAtOnce();
    void defaultsSwitchEverythingOff();
    void withoutAnEngineOnlyTheSwitchesAreStored();
};

void TestKcEqualizerSettingsWindow::initTestCase()
{
    settings = KcPlayerSettings::instance();
    engine = new FakeSoundEngine;
    QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
    // Connected once for the whole run. The slot reads the strengths back from the store, so an
    // entry shows which values had already arrived at that announcement.
    connect(settings, &KcPlayerSettings::settingsChanged, this, [this](int part) {
        writes.append({part, settings->effectValue(EffectChorus), settings->effectValue(EffectEcho)});
    });
}

void TestKcEqualizerSettingsWindow::init()
{
    QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
    // The effects are single bits, from 1 to 128, which makes eight of them.
    for (int bit = 1; bit <= 128; bit *= 2) {
        settings->setEffectEnabled(bit, false);
        settings->setEffectValue(bit, 0);
    }
    settings->setBalance(0);
    settings->setChannelsInversion(false);
    // Has to come last, since the setters above announce their changes as well.
    writes.clear();
}

void TestKcEqualizerSettingsWindow::opensWithWhatTheEngineSupportsAndWritesNothing()
{
    settings->setEffectEnabled(EffectEcho, true);
    settings->setEffectValue(EffectEcho, 40);
    // Lies above the top of the chorus slider. The slider will show 99, yet the store has to keep
    // 150 as long as nobody moves it.
    settings->setEffectValue(EffectChorus, 150);
    // Switched on in the store although the engine cannot do it: the window has to show the box
    // unchecked and disabled.
    settings->setEffectEnabled(EffectPitch, true);
    settings->setBalance(-30);
    settings->setChannelsInversion(true);
    writes.clear();

    KcEqualizerSettingsWindow window;
    QCOMPARE(window.size(), QSize(500, 382));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.windowTitle(), QStringLiteral("Effects"));
    QCOMPARE(child<KcKestrellaHeaderWidget>(window, "widgetHeader")->title(),
             QStringLiteral("Equalizer Sound Effects"));
    QVERIFY(window.windowFlags() & Qt::CustomizeWindowHint);
    // The dialog has no title bar, which is why the header widget carries the title.
    QCOMPARE(window.windowFlags() & Qt::WindowTitleHint, Qt::WindowFlags());

    for (const char *name :
         {"checkBoxChorus", "checkBoxDistortion", "checkBoxEcho", "checkBoxFlange", "checkBoxReverb"})
        QVERIFY2(child<QCheckBox>(window, name)->isEnabled(), name);
    for (const char *name : {"Pitch", "Tempo", "Rate"}) {
        // The text built here lives until the end of the full expression, long enough for the
        // lookup that receives its pointer.
        QVERIFY(!child<QCheckBox>(window, qPrintable(QStringLiteral("checkBox%1").arg(name)))->isEnabled());
        QVERIFY(!child<QCheckBox>(window, qPrintable(QStringLiteral("checkBox%1").arg(name)))->isChecked());
        QVERIFY(
            !child<QSlider>(window, qPrintable(QStringLiteral("verticalSlider%1").arg(name)))->isEnabled());
    }
    QVERIFY(child<QCheckBox>(window, "checkBoxEcho")->isChecked());
    QVERIFY(child<QSlider>(window, "horizontalSliderEcho")->isEnabled());
    QCOMPARE(child<QSlider>(window, "horizontalSliderEcho")->value(), 40);
    // A strength slider follows its switch: echo is on and its slider usable, chorus is off and
    // its slider is not.
    QVERIFY(!child<QSlider>(window, "horizontalSliderChorus")->isEnabled());
    QCOMPARE(child<QSlider>(window, "horizontalSliderChorus")->value(), 99);
    QCOMPARE(child<QSlider>(window, "horizontalSliderReverb")->maximum(), 100);
    QCOMPARE(child<QSlider>(window, "horizontalSliderBalance")->value(), -30);
    QVERIFY(child<QCheckBox>(window, "checkBoxInverseChannels")->isChecked());

    window.reject();
    // Opening and closing writes nothing back, not even the chorus strength that the slider had to
    // cut from 150 to 99.
    QCOMPARE(writes.size(), 0);
    QCOMPARE(settings->effectValue(EffectChorus), 150);
}

void TestKcEqualizerSettingsWindow::strengthsAreWrittenTogetherAfterThePause()
{
    KcEqualizerSettingsWindow window;
    child<QCheckBox>(window, "checkBoxChorus")->click();
    child<QCheckBox>(window, "checkBoxEcho")->click();
    // Drops the two announcements of the switches, so that the strengths are counted from zero.
    writes.clear();
    // No event is processed between the moves, so the pause cannot end early.
    child<QSlider>(window, "horizontalSliderChorus")->setValue(10);
    child<QSlider>(window, "horizontalSliderChorus")->setValue(20);
    child<QSlider>(window, "horizontalSliderEcho")->setValue(5);
    // Three moves so far and no write: the strengths wait for the pause.
    QCOMPARE(writes.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(writes.size(), 2, kctest::waitMs(10000));
    QCOMPARE(writes.at(0).part, int(SoundEffectsPart));
    // Chorus went to 10 and then 20, and only 20 is written. At that moment echo is still 0; its 5
    // follows as a second announcement.
    QCOMPARE(writes.at(0).chorus, 20);
    QCOMPARE(writes.at(0).echo, 0);
    QCOMPARE(writes.at(1).echo, 5);
    // Waits on to catch a late third write, such as one for the overwritten 10.
    QTest::qWait(300);
    QCOMPARE(writes.size(), 2);
}

void TestKcEqualizerSettingsWindow::closingAtOnceStillStoresTheLastStrength()
{
    KcEqualizerSettingsWindow window;
    child<QCheckBox>(window, "checkBoxChorus")->click();
    child<QSlider>(window, "horizontalSliderChorus")->setValue(30);
    window.reject();
    // No pause has passed here, so closing itself has to store the waiting strength.
    QCOMPARE(settings->effectValue(EffectChorus), 30);
    writes.clear();
    // The pause that was running when the window closed must not write the same strength again.
    QTest::qWait(300);
    QCOMPARE(writes.size(), 0);
}

void TestKcEqualizerSettingsWindow::switchesBalanceAndInversionAreWrittenAtOnce()
{
    KcEqualizerSettingsWindow window;
    child<QCheckBox>(window, "checkBoxReverb")->click();
    QVERIFY(settings->effectEnabled(EffectReverb));
    QVERIFY(child<QSlider>(window, "horizontalSliderReverb")->isEnabled());
    // Moves the slider by one page step, as a click beside its handle does: from 0 to 25.
    child<QSlider>(window, "horizontalSliderBalance")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(settings->balance(), 25);
    child<QCheckBox>(window, "checkBoxInverseChannels")->click();
    QVERIFY(settings->channelsInversion());
    // One announcement each for the reverb switch, the balance and the inversion.
    QCOMPARE(writes.size(), 3);
}

void TestKcEqualizerSettingsWindow::defaultsSwitchEverythingOff()
{
    settings->setEffectEnabled(EffectChorus, true);
    settings->setEffectValue(EffectChorus, 30);
    settings->setEffectEnabled(EffectFlanger, true);
    settings->setBalance(10);
    settings->setChannelsInversion(true);
    KcEqualizerSettingsWindow window;
    // Cleared after the window is built, so the log holds just what the button causes.
    writes.clear();
    QTest::mouseClick(child<QPushButton>(window, "pushButtonDefaults"), Qt::LeftButton);
    // Eight switches, the balance and the inversion at once; the strength later.
    QCOMPARE(writes.size(), 10);
    for (int bit = 1; bit <= 128; bit *= 2)
        QVERIFY(!settings->effectEnabled(bit));
    QCOMPARE(settings->balance(), 0);
    QVERIFY(!settings->channelsInversion());
    // The slider is back at 0 already, but its strength is still waiting for the pause.
    QCOMPARE(settings->effectValue(EffectChorus), 30);
    // Of the strengths only chorus differed from 0, so one more write completes the eleven.
    QTRY_COMPARE_WITH_TIMEOUT(writes.size(), 11, kctest::waitMs(10000));
    QCOMPARE(settings->effectValue(EffectChorus), 0);
}

void TestKcEqualizerSettingsWindow::withoutAnEngineOnlyTheSwitchesAreStored()
{
    KcPluginManager::instance()->setSoundEngine(nullptr);
    QVERIFY(!KcPluginManager::instance()->soundEngine());
    KcEqualizerSettingsWindow window;
    // Without an engine nothing is ruled out, so Pitch can be switched, unlike with the fake
    // engine above.
    QVERIFY(child<QCheckBox>(window, "checkBoxPitch")->isEnabled());
    child<QCheckBox>(window, "checkBoxPitch")->click();
    QVERIFY(settings->effectEnabled(EffectPitch));
    child<QSlider>(window, "verticalSliderPitch")->setValue(40);
    window.reject();
    // The switch was stored, but the moved strength is dropped, even at closing where it would
    // otherwise be written.
    QCOMPARE(settings->effectValue(EffectPitch), 0);
    QCOMPARE(writes.size(), 1);
}

QTEST_MAIN(TestKcEqualizerSettingsWindow)
#include "tst_kcequalizersettingswindow.moc"
