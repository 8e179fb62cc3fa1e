// The sound-engine interface's own parts: the connector's signals as the
// player connects them, queued delivery of stream tags from another thread,
// the transfer state and the proxy record's defaults, the kind names.
#include "sdk/kasoundengineplugin.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kctesttime.h"

#include <QThread>
#include <QtTest>

class TestSoundEngineInterface : public QObject
{
    Q_OBJECT
public:
    QMap<KeTagName, QString> received;
    QThread *receivedOn = nullptr;

public Q_SLOTS:
    void onStreamInfo(QMap<KeTagName, QString> data)
    {
        received = data;
        receivedOn = QThread::currentThread();
    }
    void onInt(int) {}
    void onNone() {}
    void onText(QString) {}

private Q_SLOTS:
    void initTestCase() { registerSoundEngineMetaTypes(); }
    void connectorSignalsInOrder();
    void connectsByNormalisedSignature_data();
    void connectsByNormalisedSignature();
    void streamInfoArrivesQueuedFromAnotherThread();
    void metaTypesRegistered();
    void transferStateDefaultsAndRoundTrip();
    void freshEngineAnswers();
    void proxyDefaults();
    void fftValueCounts();
    void pluginTypeNames_data();
    void pluginTypeNames();
    void undeclaredText_data();
    void undeclaredText();
};

void TestSoundEngineInterface::connectorSignalsInOrder()
{
    const QMetaObject &mo = KcSoundEngineConnector::staticMetaObject;
    QCOMPARE(mo.className(), "KcSoundEngineConnector");
    const QList<QByteArray> expected{
        "stateChanged(int)",  "playNewTrack()",         "streamInfoReceived(QMap<KeTagName,QString>)",
        "connecting()",       "bufferingProgress(int)", "readyToPlay()",
        "error(QString)",     "captureFailed(QString)", "outputLost(QString)",
        "sourceLost(QString)"};
    QCOMPARE(mo.methodCount() - mo.methodOffset(), int(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = mo.method(mo.methodOffset() + i);
        QCOMPARE(method.methodType(), QMetaMethod::Signal);
        QCOMPARE(method.methodSignature(), expected.at(i));
    }
    QCOMPARE(mo.method(mo.indexOfSignal("streamInfoReceived(QMap<KeTagName,QString>)")).parameterNames(),
             QList<QByteArray>{"data"});
    QCOMPARE(mo.method(mo.indexOfSignal("error(QString)")).parameterNames(), QList<QByteArray>{"errorText"});
    QCOMPARE(mo.propertyCount(), mo.propertyOffset());
}

void TestSoundEngineInterface::connectsByNormalisedSignature_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    QTest::newRow("stateChanged") << QByteArray("stateChanged(int)") << QByteArray("onInt(int)");
    QTest::newRow("playNewTrack") << QByteArray("playNewTrack()") << QByteArray("onNone()");
    QTest::newRow("streamInfoReceived") << QByteArray("streamInfoReceived(QMap<KeTagName,QString>)")
                                        << QByteArray("onStreamInfo(QMap<KeTagName,QString>)");
    QTest::newRow("connecting") << QByteArray("connecting()") << QByteArray("onNone()");
    QTest::newRow("bufferingProgress") << QByteArray("bufferingProgress(int)") << QByteArray("onInt(int)");
    QTest::newRow("readyToPlay") << QByteArray("readyToPlay()") << QByteArray("onNone()");
    QTest::newRow("error") << QByteArray("error(QString)") << QByteArray("onText(QString)");
}

void TestSoundEngineInterface::connectsByNormalisedSignature()
{
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    KcSoundEngineConnector connector;
    // The texts SIGNAL() and SLOT() would make.
    QVERIFY(QObject::connect(&connector, QByteArray("2" + signal).constData(), this,
                             QByteArray("1" + slot).constData()));
}

void TestSoundEngineInterface::streamInfoArrivesQueuedFromAnotherThread()
{
    FakeSoundEngine engine;
    received.clear();
    receivedOn = nullptr;
    QVERIFY(connect(&engine.connector, SIGNAL(streamInfoReceived(QMap<KeTagName, QString>)), this,
                    SLOT(onStreamInfo(QMap<KeTagName, QString>))));
    const QMap<KeTagName, QString> tags{{TagArtist, QStringLiteral("Artist")},
                                        {TagBitRate, QStringLiteral("128")}};
    QThread *worker = QThread::create([&engine, tags] { engine.announceStreamInfo(tags); });
    worker->start();
    QVERIFY(worker->wait(kctest::waitMs(5000)));
    delete worker;
    QTRY_COMPARE(received, tags);
    QCOMPARE(receivedOn, QThread::currentThread());
}

void TestSoundEngineInterface::metaTypesRegistered()
{
    registerSoundEngineMetaTypes(); // idempotent
    QVERIFY(QMetaType::fromName("QMap<KeTagName,QString>").isValid());
    using TagMap = QMap<KeTagName, QString>;
    QCOMPARE(QMetaType::fromName("QMap<KeTagName,QString>"), QMetaType::fromType<TagMap>());
    QCOMPARE(QMetaType::fromName("Qt::HANDLE"), QMetaType::fromType<Qt::HANDLE>());
}

void TestSoundEngineInterface::transferStateDefaultsAndRoundTrip()
{
    FakeSoundEngine engine;
    const KcEngineTransferState fresh = engine.transferState();
    QCOMPARE(fresh.text1, QString());
    QCOMPARE(fresh.text2, QString());
    QCOMPARE(fresh.value1, 1);
    QCOMPARE(fresh.value2, 0);
    QCOMPARE(fresh.value3, 0.8f);
    QVERIFY(fresh == KcEngineTransferState());

    KcEngineTransferState given;
    given.text1 = QStringLiteral("first");
    given.text2 = QStringLiteral("second");
    given.value1 = -7;
    given.value2 = 42;
    given.value3 = 0.25f;
    engine.setTransferState(given);
    QVERIFY(engine.transferState() == given);
}

void TestSoundEngineInterface::freshEngineAnswers()
{
    FakeSoundEngine engine;
    QCOMPARE(engine.state(), int(StateStopped));
    QVERIFY(!engine.isOpened());
    for (int unit : {int(UnitBytes), int(UnitSeconds), int(UnitMilliseconds), 0, 4}) {
        QCOMPARE(engine.position(unit), 0);
        QCOMPARE(engine.length(unit), 0);
    }
}

void TestSoundEngineInterface::proxyDefaults()
{
    const KcProxySettings proxy;
    QVERIFY(!proxy.enabled);
    QVERIFY(proxy.server.isEmpty());
    QCOMPARE(proxy.port, 8080);
    QVERIFY(proxy.userName.isEmpty() && proxy.password.isEmpty() && proxy.userAgent.isEmpty());
}

void TestSoundEngineInterface::fftValueCounts()
{
    QCOMPARE(fftValueCount(FftSize128), 128);
    QCOMPARE(fftValueCount(FftSize1024), 1024);
    QCOMPARE(fftValueCount(FftSize8192), 8192);
    QCOMPARE(fftValueCount(0), 0);
    QCOMPARE(fftValueCount(8), 0);
}

void TestSoundEngineInterface::pluginTypeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "Addon";
    QTest::newRow("2") << 2 << "Visualization engine";
    QTest::newRow("4") << 4 << "Visualization";
    QTest::newRow("8") << 8 << "Sound engine";
    QTest::newRow("16") << 16 << "Sound engine extension";
    QTest::newRow("32") << 32 << "Track provider";
    QTest::newRow("64") << 64 << "Encoding detector";
    QTest::newRow("-1") << -1 << "All";
    QTest::newRow("3") << 3 << "Unknown";
    QTest::newRow("0") << 0 << "Unknown";
}

void TestSoundEngineInterface::pluginTypeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(pluginTypeName(type), name);
}

// A station's title: UTF-8 as it is, other bytes through the player's
// decoder, ISO-8859-1 before the player set one.
void TestSoundEngineInterface::undeclaredText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withDecoder");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QStringLiteral("Pingus Café — 日本").toUtf8() << true
                           << QStringLiteral("Pingus Café — 日本");
    QTest::newRow("Latin-1, no decoder")
        << QByteArray("Pingus Caf\xE9 Orchestra") << false << QStringLiteral("Pingus Café Orchestra");
    QTest::newRow("Latin-1, decoder")
        << QByteArray("Pingus Caf\xE9 Orchestra") << true << QStringLiteral("decoded 21");
    QTest::newRow("ASCII") << QByteArray("Artist - Song") << true << QStringLiteral("Artist - Song");
    QTest::newRow("empty") << QByteArray() << true << QString();
}

void TestSoundEngineInterface::undeclaredText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withDecoder);
    QFETCH(QString, text);
    FakeSoundEngine engine;
    if (withDecoder)
        engine.setTextDecoder(
            [](const char *, int length) { return QStringLiteral("decoded %1").arg(length); });
    QCOMPARE(engine.decodeText(bytes), text);
}

QTEST_MAIN(TestSoundEngineInterface)
#include "tst_kasoundengineplugin.moc"
