#include "common/kcxmlserializer.h"
#include "host/kcaddonpluginloader.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcenginepluginloader.h"
#include "host/kcpluginmanager.h"
#include "host/kctextdecoder.h"
#include "host/kcvisualizationenginepluginloader.h"
#include "sdk/kiaddonplugin.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/host/pluginmanager/testpluginfolder.h"

#include <QAction>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace testplugins;

namespace
{

QStringList messages;
void collectMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    messages << QString::number(type) + ":" + message;
}

KcPluginManager *newManager()
{
    KcPluginManager *manager = KcPluginManager::instance();
    manager->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
    manager->registerLoader(PluginTypeVisualizationEngine, new KcVisualizationEnginePluginLoader);
    manager->registerLoader(PluginTypeAddon, new KcAddonPluginLoader);
    manager->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    manager->registerLoader(PluginTypeEncodingDetector, new encoding::KcEncodingDetectorPluginLoader);
    return manager;
}

QByteArray entryBytes(const QUuid &id, bool enabled, const QByteArray &settings)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << id << enabled << settings;
    return bytes;
}

} // namespace

class TestKcPluginManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void mask110LoadsEverythingButAddons();
    void aLoadPassCreatesEachPluginOnce();
    void pluginsDataSurvivesARestartByteForByte();
    void disabledAddonStaysUnloadedAfterRestart();
    void storedSettingsOfADisabledPluginSurviveARestart();
    void damagedPluginsDataDropsOnlyThePartialEntry();
    void engineSwitch();
    void unloadingTheActiveEngine();
    void detectorsFollowTheTextDecoder();
    void unloadStopsRunningLibraryJobs();
    void unloadDoesNotWaitForAStuckJob_data();
    void unloadDoesNotWaitForAStuckJob();
    void theQuitDoesNotWaitForAStuckJob();
    void aHeldLibraryComesBackOnlyAsItsOwnKind_data();
    void aHeldLibraryComesBackOnlyAsItsOwnKind();
    void addonActionsLeaveTheMenus();
    void aLinkToALoadedAddonLeavesItAlone();

private:
    std::unique_ptr<QTemporaryDir> dir;
    KcPluginManager *manager = nullptr;
};

void TestKcPluginManager::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(preparePluginFolder(*dir, QTest::currentTestFunction() ==
                                          QLatin1String("mask110LoadsEverythingButAddons")));
    qputenv("KC_FAKE_ADDON_LOG", dir->filePath("addon.log").toLocal8Bit());
    manager = newManager();
}

void TestKcPluginManager::cleanup()
{
    delete KcPluginManager::instance();
    manager = nullptr;
}

void TestKcPluginManager::mask110LoadsEverythingButAddons()
{
    QSignalSpy loaded(manager, &KcPluginManager::loaded);
    QSignalSpy changed(manager, &KcPluginManager::changed);
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    manager->loadPlugins(110);
    qInstallMessageHandler(previous);

    // The message names the id and both libraries.
    const QString plugins = QFileInfo(QStringLiteral("plugins")).canonicalFilePath();
    QCOMPARE(messages,
             QStringList{QString::number(QtWarningMsg) +
                         QStringLiteral(":Duplicate plugin id! %1 of %2/zz_soundengine_copy.so is the id of "
                                        "%2/fake_soundengine.so, which stays loaded")
                             .arg(engineId.toString(), plugins)});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(loaded.size(), 3);
    QVERIFY(manager->isLoaded(engineId));
    QVERIFY(manager->isLoaded(detectorId));
    QVERIFY(manager->isLoaded(providerId));
    QVERIFY(!manager->isLoaded(addonId));
    QCOMPARE(manager->plugins(PluginTypeSoundEngine).size(), 1);
    QCOMPARE(manager->plugins(PluginTypeAddon).size(), 0);
    QCOMPARE(manager->entries().size(), 3);
    QCOMPARE(manager->encodingDetectors().size(), 1);
    QCOMPARE(QFileInfo(manager->entryAt(0)->filePath).dir().dirName(), QStringLiteral("plugins"));

    // A second pass finds nothing new and loads nothing twice.
    manager->loadPlugins(-1);
    QCOMPARE(manager->allPlugins().size(), 4);
    QCOMPARE(manager->findPluginFiles(110).contains("fake_soundengine.so"), false);
}

void TestKcPluginManager::aLoadPassCreatesEachPluginOnce()
{
    QVERIFY(QFile::copy(fixture("counting_detector.so"), "plugins/counting_detector.so"));
    const QString log = dir->filePath("counting.log");
    qputenv("KC_COUNTING_LOG", log.toLocal8Bit());

    // The kinds take their turns in a random order; however many loaders try
    // the library before the detector loader takes it, it is made once.
    constexpr int passes = 8;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0) {
            cleanup();
            manager = newManager();
        }
        manager->loadPlugins(110);
        QCOMPARE(manager->plugins(PluginTypeEncodingDetector).size(), 2);
    }
    QCOMPARE(readLog(log).count("created\n"), passes);
}

void TestKcPluginManager::pluginsDataSurvivesARestartByteForByte()
{
    manager->loadPlugins(110 | PluginTypeAddon);
    const QByteArray blob = manager->saveSettings(true);

    // One enabled entry per plug-in, in the Qt 4.8 stream format.
    QDataStream stream(blob);
    stream.setVersion(QDataStream::Qt_4_8);
    QSet<QUuid> ids;
    while (!stream.atEnd()) {
        QUuid id;
        bool enabled = false;
        QByteArray settings;
        stream >> id >> enabled >> settings;
        QCOMPARE(stream.status(), QDataStream::Ok);
        QVERIFY(enabled);
        ids << id;
        if (id == engineId)
            QCOMPARE(settings, QByteArray("fake-settings"));
    }
    QCOMPARE(ids, (QSet<QUuid>{engineId, detectorId, providerId, addonId}));
    QVERIFY(ids.contains(QUuid::fromRfc4122(blob.left(16))));
    QCOMPARE(blob.at(16), '\1');
    QVERIFY(blob.contains(entryBytes(engineId, true, "fake-settings")));

    // Stored as the settings file keeps it.
    const QString file = dir->filePath("global.data");
    {
        KcXmlSerializer settings("KestrellaSettings");
        settings.setGroup("Plugins");
        settings.setValue("PluginsData", blob);
        QVERIFY(settings.saveToFile(file, true));
    }
    KcXmlSerializer settings("KestrellaSettings");
    QVERIFY(settings.loadFromFile(file, true));
    settings.setGroup("Plugins");
    const QByteArray stored = settings.value("PluginsData").toByteArray();
    QCOMPARE(stored, blob);

    cleanup();
    manager = newManager();
    manager->restoreSettings(stored);
    QCOMPARE(manager->saveSettings(false), blob);
    QCOMPARE(manager->saveSettings(false), manager->saveSettings(true));
}

void TestKcPluginManager::disabledAddonStaysUnloadedAfterRestart()
{
    const QString log = dir->filePath("addon.log");
    manager->loadPlugins(110);
    manager->loadPlugins(PluginTypeAddon);
    QVERIFY(manager->isLoaded(addonId));
    auto *addon = dynamic_cast<KiAddonPlugin *>(manager->plugin(addonId));
    QVERIFY(addon);
    addon->restoreSettings("stored-blob");
    QVERIFY(manager->unloadPlugin(addonId));
    const QByteArray blob = manager->saveSettings(true);
    QVERIFY(blob.contains(entryBytes(addonId, false, "stored-blob")));

    cleanup();
    QFile::remove(log);
    manager = newManager();
    manager->loadPlugins(110);
    manager->restoreSettings(blob);
    manager->loadPlugins(PluginTypeAddon);
    QCOMPARE(readLog(log), QByteArray("init null\nrelease\n"));
    QVERIFY(!manager->isLoaded(addonId));
    QCOMPARE(manager->pluginIds(PluginTypeAddon, false), QList<QUuid>{addonId});
    QVERIFY(manager->pluginIds(PluginTypeAddon, true).isEmpty());

    QVERIFY(manager->enablePlugin(addonId));
    addon = dynamic_cast<KiAddonPlugin *>(manager->plugin(addonId));
    QVERIFY(addon);
    QCOMPARE(addon->saveSettings(), QByteArray("stored-blob"));
}

void TestKcPluginManager::storedSettingsOfADisabledPluginSurviveARestart()
{
    // Start-up loads every plug-in before the stored entries arrive; the one
    // stored as disabled is unloaded then, without ever having its settings.
    manager->loadPlugins(110);
    const QByteArray stored = entryBytes(engineId, false, "user-settings");
    manager->restoreSettings(stored);
    QVERIFY(!manager->isLoaded(engineId));
    QVERIFY(manager->saveSettings(true).contains(stored));
}

void TestKcPluginManager::damagedPluginsDataDropsOnlyThePartialEntry()
{
    const QByteArray first = entryBytes(QUuid::createUuid(), true, "first");
    const QByteArray second = entryBytes(QUuid::createUuid(), false, QByteArray(40, 's'));
    QVERIFY(!manager->restoreSettings(first + second.left(second.size() - 10)));
    QCOMPARE(manager->saveSettings(false), first);

    QVERIFY(manager->restoreSettings(QByteArray()));
    QCOMPARE(manager->saveSettings(false), first);
}

void TestKcPluginManager::engineSwitch()
{
    FakeSoundEngine first;
    FakeSoundEngine second;
    const auto noEngineAtExit = qScopeGuard([this] { manager->setSoundEngine(nullptr); });
    QSignalSpy engineChanged(manager, &KcPluginManager::soundEngineChanged);

    // The first engine starts from the default hand-over record.
    QVERIFY(manager->setSoundEngine(&first));
    QCOMPARE(engineChanged.size(), 1);
    QCOMPARE(first.calls.first(), QStringLiteral("init()"));
    QCOMPARE(first.transferState(), KcEngineTransferState());
    first.setTransferState({"station", "title", 3, 4, 0.25f});
    int heard = 0;
    connect(&first.connector, &KcSoundEngineConnector::stateChanged, this, [&] { ++heard; });

    first.calls.clear();
    QVERIFY(manager->setSoundEngine(&second));
    QCOMPARE(manager->soundEngine(), &second);
    QCOMPARE(second.transferState(), (KcEngineTransferState{"station", "title", 3, 4, 0.25f}));
    QCOMPARE(first.calls.last(), QStringLiteral("release()"));
    QVERIFY(second.calls.contains("init()"));
    Q_EMIT first.connector.stateChanged(2);
    QCOMPARE(heard, 0);
    QCOMPARE(engineChanged.size(), 2);

    FakeSoundEngine failing;
    failing.initResult = false;
    QVERIFY(!manager->setSoundEngine(&failing));
    QVERIFY(!manager->soundEngine());
    QCOMPARE(engineChanged.size(), 2);
    QVERIFY(second.calls.contains("release()"));

    // With the loaded plug-ins: the active id again changes nothing; an
    // unknown id leaves no engine.
    manager->loadPlugins(110);
    QVERIFY(manager->setActiveSoundEngine(QUuid()));
    QVERIFY(manager->setActiveSoundEngine(engineId));
    QCOMPARE(engineChanged.size(), 3);
    QVERIFY(manager->setActiveSoundEngine(engineId));
    QCOMPARE(engineChanged.size(), 3);
    QVERIFY(!manager->setActiveSoundEngine(detectorId));
    QVERIFY(!manager->soundEngine());
    QVERIFY(manager->setActiveSoundEngine(engineId));
    QVERIFY(!manager->setActiveSoundEngine(QUuid::createUuid()));
    QVERIFY(!manager->soundEngine());
    QCOMPARE(engineChanged.size(), 4);
}

void TestKcPluginManager::unloadingTheActiveEngine()
{
    manager->loadPlugins(110);
    QVERIFY(manager->setActiveSoundEngine(engineId));
    QVERIFY(manager->soundEngine());
    QVERIFY(manager->unloadPlugin(engineId));
    QVERIFY(!manager->soundEngine());
    QVERIFY(!manager->isLoaded(engineId));

    // Stored as disabled: restoring the settings unloads it the same way.
    QVERIFY(manager->enablePlugin(engineId));
    QVERIFY(manager->setActiveSoundEngine(engineId));
    manager->restoreSettings(entryBytes(engineId, false, {}));
    QVERIFY(!manager->soundEngine());
    QVERIFY(!manager->isLoaded(engineId));
}

void TestKcPluginManager::detectorsFollowTheTextDecoder()
{
    manager->loadPlugins(110);
    encoding::KcTextDecoder decoder("UTF-8");
    manager->setTextDecoder(&decoder);
    QCOMPARE(decoder.detectorList().size(), 1);
    QCOMPARE(decoder.decode("\xf0\xd2\xc9", 3), QString::fromUtf8("При"));

    QVERIFY(manager->unloadPlugin(detectorId));
    QVERIFY(decoder.detectorList().isEmpty());
    QCOMPARE(decoder.decode("abc", 3), QStringLiteral("abc"));

    QVERIFY(manager->enablePlugin(detectorId));
    QCOMPARE(decoder.detectorList().size(), 1);

    // A decoder the manager no longer follows would not hear of unloading.
    manager->setTextDecoder(nullptr);
    QVERIFY(decoder.detectorList().isEmpty());
}

void TestKcPluginManager::unloadStopsRunningLibraryJobs()
{
    manager->loadPlugins(110);
    std::atomic<bool> started = false;
    bool goneDuringJob = true;
    bool asked = false;
    // A job that would run for a minute unless asked to wind up.
    std::thread job([&] {
        QAtomicInt stop;
        manager->beginPluginUse(&stop);
        const QList<KiPlugin *> providers = manager->plugins(PluginTypeTrackProvider);
        started = true;
        QDeadlineTimer deadline(kctest::waitMs(60000));
        while (!stop.loadAcquire() && !deadline.hasExpired())
            QThread::msleep(1);
        asked = stop.loadAcquire() != 0;
        // Still loaded: its library waits for this job.
        goneDuringJob = providers.size() != 1 || providers.first()->name().isEmpty();
        manager->endPluginUse(&stop);
    });
    while (!started)
        QThread::msleep(1);
    QVERIFY(manager->unloadPlugin(providerId));
    job.join();
    QVERIFY(asked);
    QVERIFY(!goneDuringJob);
    QVERIFY(manager->plugins(PluginTypeTrackProvider).isEmpty());
}

void TestKcPluginManager::unloadDoesNotWaitForAStuckJob_data()
{
    QTest::addColumn<QUuid>("id");
    QTest::addColumn<int>("kind");
    QTest::newRow("track provider") << providerId << int(PluginTypeTrackProvider);
    QTest::newRow("encoding detector") << detectorId << int(PluginTypeEncodingDetector);
    QTest::newRow("sound engine") << engineId << int(PluginTypeSoundEngine);
}

// A job stuck in a file read (it cannot heed its stop request) holds
// neither the unloading nor the GUI thread: the plug-in leaves the table at
// once, and stays usable until the job lets go. A watchdog
// lets the job go after a while, so that an unloading that waits fails,
// not hangs.
void TestKcPluginManager::unloadDoesNotWaitForAStuckJob()
{
    QFETCH(QUuid, id);
    QFETCH(int, kind);
    manager->loadPlugins(110);
    QSemaphore holding;
    QSemaphore letGo;
    std::atomic<bool> jobEnded = false;
    QString nameAfterUnload;
    std::thread job([&] {
        QAtomicInt stop;
        manager->beginPluginUse(&stop);
        const QList<KiPlugin *> held = manager->plugins(kind);
        holding.release();
        letGo.tryAcquire(1, kctest::waitMs(10000));
        nameAfterUnload = held.isEmpty() ? QString() : held.first()->name();
        manager->endPluginUse(&stop);
        jobEnded = true;
    });
    holding.acquire();
    QVERIFY(manager->unloadPlugin(id));
    const bool waited = jobEnded;
    QVERIFY(!manager->isLoaded(id));
    letGo.release();
    job.join();
    QVERIFY2(!waited, "the unloading waited for the job");
    QVERIFY(!nameAfterUnload.isEmpty());
    // Loaded again once the job let go of the one before.
    QVERIFY(manager->enablePlugin(id));
    QVERIFY(manager->isLoaded(id));
}

// The quit does not wait for a holder stuck in a read either (a reader
// given up inside a provider, on a share that does not answer): the
// manager goes, the provider stays usable, and the holder's late letting
// go reaches no one. A watchdog lets the holder go after a while, so that
// a quit that waits fails, not hangs.
void TestKcPluginManager::theQuitDoesNotWaitForAStuckJob()
{
    manager->loadPlugins(110);
    QSemaphore holding;
    QSemaphore letGo;
    std::atomic<bool> jobEnded = false;
    QString nameAfterQuit;
    std::thread job([&] {
        QAtomicInt stop;
        manager->beginPluginUse(&stop);
        const QList<KiPlugin *> held = manager->plugins(PluginTypeTrackProvider);
        holding.release();
        letGo.tryAcquire(1, kctest::waitMs(10000));
        nameAfterQuit = held.isEmpty() ? QString() : held.first()->name();
        KcPluginManager::endPluginUseWhileAlive(&stop);
        jobEnded = true;
    });
    holding.acquire();
    delete KcPluginManager::instance();
    const bool waited = jobEnded;
    letGo.release();
    job.join();
    QVERIFY2(!waited, "the quit waited for the job");
    QVERIFY(!nameAfterQuit.isEmpty());
    manager = newManager();
}

void TestKcPluginManager::aHeldLibraryComesBackOnlyAsItsOwnKind_data()
{
    QTest::addColumn<int>("passKind");
    QTest::addColumn<bool>("refused");
    // Another kind's loader is refused the provider's library while it
    // waits; the provider's own takes it back and, finding it stored as
    // disabled, hands it back to wait again.
    QTest::newRow("add-on pass") << int(PluginTypeAddon) << true;
    QTest::newRow("track provider pass") << int(PluginTypeTrackProvider) << false;
}

// A provider unloaded while a job holds it waits for the job with its
// library. A load pass meanwhile must neither hand that library to a loader
// of another kind nor unload it under the job; once the job lets go, the
// provider goes, and loads again as a provider.
void TestKcPluginManager::aHeldLibraryComesBackOnlyAsItsOwnKind()
{
    QFETCH(int, passKind);
    QFETCH(bool, refused);
    manager->loadPlugins(110);
    QAtomicInt stop;
    manager->beginPluginUse(&stop);
    const QPointer<QObject> provider = dynamic_cast<QObject *>(manager->plugin(providerId));
    QVERIFY(provider);
    QVERIFY(manager->unloadPlugin(providerId));

    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    manager->loadPlugins(passKind);
    qInstallMessageHandler(previous);
    QVERIFY2(provider, "the held provider was unloaded under the job");
    QVERIFY(!manager->isLoaded(providerId));
    QStringList logged;
    if (refused)
        logged << QString::number(QtWarningMsg) +
                      QStringLiteral(
                          ":KcPluginManager::loadPlugin: %1 is not loaded as a plugin of kind "
                          "\"Addon\": library jobs still hold it as a plugin of kind \"Track provider\"")
                          .arg(QFileInfo("plugins/fake_trackprovider.so").canonicalFilePath());
    QCOMPARE(messages, logged);

    manager->endPluginUse(&stop);
    QTRY_VERIFY(!provider);
    QVERIFY(manager->enablePlugin(providerId));
    QCOMPARE(manager->plugins(PluginTypeTrackProvider).size(), 1);
}

void TestKcPluginManager::addonActionsLeaveTheMenus()
{
    QMenu misc;
    QMenu tray;
    QMenu sub("Sub");
    QAction action("Add-on action");
    manager->setAddonMenus(&misc, &tray);
    manager->loadPlugins(PluginTypeAddon);
    QVERIFY(manager->isLoaded(addonId));

    QVERIFY(manager->addMiscMenuAction(addonId, &action));
    QVERIFY(manager->addTrayMenuAction(addonId, &action));
    QAction *subAction = manager->addMiscMenu(addonId, &sub);
    QVERIFY(subAction);
    QVERIFY(!manager->addMiscMenuAction(QUuid(), &action));
    QVERIFY(!manager->removeTrayMenuAction(QUuid::createUuid(), &action));
    QCOMPARE(manager->menuOfAction(&action), &misc);

    QVERIFY(manager->unloadPlugin(addonId));
    QVERIFY(misc.actions().isEmpty());
    QVERIFY(tray.actions().isEmpty());
    QVERIFY(!manager->menuOfAction(&action));

    // An add-on stored as disabled is rejected after its init(); whatever it
    // placed in the menus there (through its facade) goes with it.
    cleanup();
    manager = newManager();
    manager->setAddonMenus(&misc, &tray);
    manager->registerLoader(PluginTypeAddon, new KcAddonPluginLoader([&](QObject *) {
                                manager->addTrayMenuAction(addonId, &action);
                                return nullptr;
                            }));
    manager->restoreSettings(entryBytes(addonId, false, {}));
    manager->loadPlugins(PluginTypeAddon);
    QVERIFY(!manager->isLoaded(addonId));
    QVERIFY(tray.actions().isEmpty());
}

void TestKcPluginManager::aLinkToALoadedAddonLeavesItAlone()
{
    // Both names open one library and so reach one add-on object.
    QVERIFY(QFile::link(QFileInfo("plugins/fake_addon.so").absoluteFilePath(), "plugins/zz_addon_link.so"));
    manager->loadPlugins(PluginTypeAddon);
    QVERIFY(manager->isLoaded(addonId));
    QCOMPARE(readLog(dir->filePath("addon.log")), QByteArray("init null\n"));
}

QTEST_MAIN(TestKcPluginManager)
#include "tst_kcpluginmanager.moc"
