/*
 * Plays a file through the real sound engine, switches the output to "No sound" in the settings
 * dialog, and checks that playback carries on, that the choice is stored and that a newly set up
 * engine uses it. The growing position is the proof of playback. Devices are numbered from the
 * engine's own list, where 0 is "No sound" and 1 is "Default".
 */
#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/realsoundengine.h"
#include "tests/platform/audio/testwavfile.h"

class TestKcOutputDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void chosenDeviceTakesOverPlayback();

private:
    // Asked afresh on each call, because the test drops the engine near its end and a kept pointer
    // would then be stale.
    KaSoundEnginePlugin *engine() const { return KcPluginManager::instance()->soundEngine(); }
    int positionMs() const { return engine()->position(UnitMilliseconds); }
    // Waits until the engine has played another 300 ms.
    bool advances() const
    {
        const int from = positionMs();
        // Events are processed while waiting. From 1200 ms the result turns true at 1501 ms; on a
        // timeout it is false.
        return QTest::qWaitFor([&] { return positionMs() > from + 300; }, kctest::waitMs(15000));
    }

    QTemporaryDir dir;
};

void TestKcOutputDevice::initTestCase()
{
    QVERIFY(writeTestWav(dir.filePath("long.wav"), 60.0));
    QVERIFY(loadRealSoundEngine(dir));
}

void TestKcOutputDevice::cleanupTestCase()
{
    KcPluginManager::instance()->setSoundEngine(nullptr);
}

void TestKcOutputDevice::chosenDeviceTakesOverPlayback()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    const QList<QPair<QString, int>> devices = engine()->devices();
    // Only the first two entries are compared, as the rest depend on the machine.
    QCOMPARE(devices.mid(0, 2), (QList<QPair<QString, int>>{{"No sound", 0}, {"Default", 1}}));
    QCOMPARE(engine()->device(), 1);
    QSignalSpy ready(&engine()->connector, &KcSoundEngineConnector::readyToPlay);
    QVERIFY(engine()->open(dir.filePath("long.wav")));
    // wait() counts only a signal that arrives while it runs, so this relies on readyToPlay coming
    // after open() has returned.
    QVERIFY(ready.wait(kctest::waitMs(10000)));
    QVERIFY(engine()->play());
    QVERIFY(advances());

    {
        KcPlayerSettingsDialog dialog;
        auto *list = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxOutputDevice"));
        QCOMPARE(list->count(), devices.size());
        QCOMPARE(list->currentText(), QStringLiteral("Default"));
        list->setCurrentIndex(list->findText(QStringLiteral("No sound")));
        const int before = positionMs();
        QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
        QCOMPARE(engine()->device(), 0);
        QCOMPARE(engine()->state(), int(StatePlaying));
        // The position was already above 300 ms before OK, so a track restarted from zero would
        // show up here.
        QVERIFY2(positionMs() >= before, qPrintable(QString::number(positionMs())));
        QVERIFY(advances());
    }
    QCOMPARE(settings->outputDriver(), 0);

    // Stored for the next start, which opens the default device and then
    // takes the stored one.
    QVERIFY(settings->saveAll());
    QCOMPARE(KcPlayerSettings().outputDriver(), 0);
    KcPluginManager::instance()->setSoundEngine(nullptr);
    settings->setVolume(20);
    // The engine was dropped just above, so a non-null result means that the manager has set one
    // up again.
    QVERIFY(engine());
    QCOMPARE(engine()->device(), 0);
}

QTEST_MAIN(TestKcOutputDevice)
#include "tst_kcoutputdevice.moc"
