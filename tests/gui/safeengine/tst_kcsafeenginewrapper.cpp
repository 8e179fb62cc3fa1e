// The add-on facade: volume, playback state and its signals with and without
// a sound engine, and playlist renames that are stored.
#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "core/kesettingspart.h"
#include "gui/kcguiengine.h"
#include "gui/kcsafeenginewrapper.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistmanager.h"
#include "tests/fixtures/fakesoundengine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using playlist::KcPlaylistManager;

// QtTest runs the slots in the order they are declared, and here that order counts.
// withoutASoundEngine() has to come before volume(), which hands a fake engine to the
// KcPluginManager singleton, where it stays for the slots after it.
class TestKcSafeEngineWrapper : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Built in initTestCase() and not with the object, because the managers must have their
    // database first. As it is declared after dir, it is destroyed before the directory is
    // removed.
    std::unique_ptr<KcSafeEngineWrapper> facade;

private Q_SLOTS:
    void initTestCase()
    {
        // The schema is prepared before either library class gets the database, and the playlists
        // are loaded before the facade is made.
        const auto db = kdb::KcDatabase::open(dir.filePath(QStringLiteral("database.data")));
        library::KcLibrarySchema::prepare(db);
        KcPlaylistManager::setDatabase(db);
        library::audio::KcAudioLibrary::setDatabase(db);
        KcPlaylistManager::instance()->loadPlaylists();
        facade.reset(new KcSafeEngineWrapper);
    }

    void withoutASoundEngine()
    {
        QCOMPARE(facade->volume(), 0);
        QCOMPARE(facade->playbackState(), int(StateStopped));
        // Nothing is compared afterwards: the call only has to survive having no engine to pass
        // the volume to.
        facade->setVolume(50);
        QVERIFY(!facade->isPlayerWindowVisible());
    }

    void volume_data()
    {
        QTest::addColumn<float>("engineVolume");
        QTest::addColumn<int>("percent");
        QTest::newRow("0.8") << 0.8f << 80;
        // The percentage is cut, not rounded: 0.999 * 100 is 99.9 and must read 99.
        QTest::newRow("0.999") << 0.999f << 99;
        QTest::newRow("0") << 0.0f << 0;
    }

    void volume()
    {
        QFETCH(float, engineVolume);
        QFETCH(int, percent);
        // A static local, so the fake is made and installed on the first row only, and later rows
        // reuse the same engine.
        static FakeSoundEngine *engine = [] {
            auto *fake = new FakeSoundEngine;
            KcPluginManager::instance()->setSoundEngine(fake);
            return fake;
        }();
        // Set on the engine directly, past the facade, so that the next line tests only the
        // reading direction.
        engine->setVolume(engineVolume);
        QCOMPARE(facade->volume(), percent);
        // The user's way: the slider follows and the volume is stored, so
        // that the next settings apply or start keeps it.
        QSignalSpy slider(KcGuiEngine::instance(), &KcGuiEngine::signalVolumeChanged);
        facade->setVolume(25);
        QCOMPARE(engine->volume(), 0.25f);
        QCOMPARE(slider.size(), 1);
        QCOMPARE(slider.first().first().toInt(), 25);
        QCOMPARE(KcPlayerSettings::instance()->volume(), 25);
        // Applying the settings pushes the stored volume to the engine, so 0.25 survives only if
        // setVolume(25) also reached KcPlayerSettings.
        KcCoreEngine::instance()->applySettings(AllParts);
        QCOMPARE(engine->volume(), 0.25f);
        // Moves the stored volume away from 25, or the next row would find 25 already there and
        // could pass without anything being stored.
        KcPlayerSettings::instance()->setVolume(80);
    }

    void stateSignals_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("signal");
        QTest::newRow("stopped") << 1 << "stopped";
        QTest::newRow("playing") << 2 << "started";
        QTest::newRow("paused") << 3 << "paused";
        QTest::newRow("stalled") << 4 << "";
    }

    void stateSignals()
    {
        QFETCH(int, state);
        QFETCH(QString, signal);
        // Collects every signal that arrives. The joined text is compared, so a second signal for
        // one state would fail the row just as a wrong one would.
        QStringList heard;
        connect(facade.get(), &KiSafeEngineWrapper::playbackStopped, this, [&] { heard << "stopped"; });
        connect(facade.get(), &KiSafeEngineWrapper::playbackStarted, this, [&] { heard << "started"; });
        connect(facade.get(), &KiSafeEngineWrapper::playbackPaused, this, [&] { heard << "paused"; });
        // The core engine's signal is emitted by hand, so no playback is needed to go through the
        // states.
        Q_EMIT KcCoreEngine::instance()->signalPlaybackStateChanged(state);
        QCOMPARE(heard.join(QString()), signal);
        // The connections belong to this object, which outlives the row, while the lambdas refer
        // to the local list. Left in place, they would write to a dead list on the next row.
        disconnect(facade.get(), nullptr, this, nullptr);
    }

    void renameIsStoredAndAnnounced()
    {
        KcPlaylistManager *manager = KcPlaylistManager::instance();
        const ulong id = facade->createPlaylist(QStringLiteral("Mine"));
        // Created after createPlaylist(), so that only renames are counted. The three that follow,
        // with id 0, an empty name and an id that does not exist, must announce nothing.
        QSignalSpy changes(manager, &KcPlaylistManager::playlistsChanged);
        facade->renamePlaylist(0, QStringLiteral("Zero"));
        facade->renamePlaylist(id, QString());
        facade->renamePlaylist(4242, QStringLiteral("Unknown"));
        QCOMPARE(changes.size(), 0);
        facade->renamePlaylist(id, QStringLiteral("Ours"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(manager->playlists().value(id), QStringLiteral("Ours"));
        // As after a restart: the name comes back from the database.
        manager->loadPlaylists();
        QCOMPARE(manager->playlists().value(id), QStringLiteral("Ours"));
    }
};

QTEST_MAIN(TestKcSafeEngineWrapper)
#include "tst_kcsafeenginewrapper.moc"
