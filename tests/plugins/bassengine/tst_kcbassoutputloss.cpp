// The sound engine when its output device goes away under a playing track
// and comes back: SDL's disk driver writes into a FIFO the test reads, as a
// sound server would, and the test stops reading to end the server.

#include "sdk/kasoundengineplugin.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testsoundserver.h"
#include "tests/platform/audio/testwavfile.h"

#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestKcBassOutputLoss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lossToldOnceAndPlayOpensTheDeviceAgain();
};

void TestKcBassOutputLoss::lossToldOnceAndPlayOpensTheDeviceAgain()
{
    registerSoundEngineMetaTypes();
    QTemporaryDir dir;
    const QString file = dir.filePath("long.wav");
    QVERIFY(writeTestWav(file, 30.0));
    TestSoundServer server(dir.path());
    QVERIFY(server.open());

    QPluginLoader loader(kctree::bin("/plugins/bassengine.so"));
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    QVERIFY2(engine, qPrintable(loader.errorString()));
    QVERIFY(engine->init());
    QCOMPARE(engine->deviceName(), QStringLiteral("Default"));
    QSignalSpy lost(&engine->connector, &KcSoundEngineConnector::outputLost);
    QSignalSpy errors(&engine->connector, &KcSoundEngineConnector::error);
    const auto openAndPlay = [&] {
        QSignalSpy ready(&engine->connector, &KcSoundEngineConnector::readyToPlay);
        engine->stop();
        return engine->open(file) && ready.wait(kctest::waitMs(30000)) && engine->play();
    };
    QVERIFY(openAndPlay());
    QTRY_VERIFY_WITH_TIMEOUT(server.bytes() > 0 && engine->position(UnitMilliseconds) > 200,
                             kctest::waitMs(10000));
    engine->poll();
    QCOMPARE(lost.count(), 0);

    // Told once, however often the player polls.
    server.close();
    QTRY_VERIFY_WITH_TIMEOUT((engine->poll(), lost.count() == 1), kctest::waitMs(10000));
    for (int tick = 0; tick < 10; ++tick)
        engine->poll();
    QCOMPARE(lost.count(), 1);
    QCOMPARE(lost.first().first().toString(), QStringLiteral("The sound device \"Default\" went away"));
    QCOMPARE(errors.count(), 0);

    // Play while the server is still away says so again, and plays nothing.
    QVERIFY(!openAndPlay());
    QCOMPARE(lost.count(), 2);
    QCOMPARE(lost.last().first().toString(), QStringLiteral("The sound device \"Default\" cannot be opened"));

    // Back: the next Play is heard.
    QVERIFY(server.open());
    QVERIFY(openAndPlay());
    QCOMPARE(engine->state(), int(StatePlaying));
    const qint64 heard = server.bytes();
    QTRY_VERIFY_WITH_TIMEOUT(server.bytes() > heard + 44100 && engine->position(UnitMilliseconds) > 200,
                             kctest::waitMs(10000));
    // A later loss is told again.
    server.close();
    QTRY_VERIFY_WITH_TIMEOUT((engine->poll(), lost.count() == 3), kctest::waitMs(10000));
    engine->stop();
    QVERIFY(engine->release());
}

QTEST_MAIN(TestKcBassOutputLoss)
#include "tst_kcbassoutputloss.moc"
