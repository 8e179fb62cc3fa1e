// The core engine over a real playlist manager and database with the fake
// sound engine: the tick, the end of a track, stop, pause, additions, stream
// titles, statistics and the settings it applies.
#include "storedplaylist.h"

#include "common/kcfilesystempool.h"
#include "common/kchandovertarget.h"
#include "core/kccoreengine.h"
#include "core/kcfailurenotices.h"
#include "core/kcplayersettings.h"
#include "host/kclanguagemanager.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/db/kcdatabase.h"
#include "library/db/kctransaction.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplayorder.h"
#include "library/playlist/keplaybackmode.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/ketracktype.h"
#include "sdk/playlist/kiplaylist.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kcdeadmount.h"
#include "tests/fixtures/kctesttime.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>

using playlist::KcPlaylistManager;
using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

class TestKcCoreEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int databases = 0;
    std::unique_ptr<StoredPlaylist> stored;
    FakeSoundEngine *engine = nullptr;
    KcCoreEngine *core = nullptr;
    KcPlaylistManager *manager = nullptr;
    KcPlayerSettings *settings = nullptr;

    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile touch(path);
        touch.open(QIODevice::WriteOnly);
        return path;
    }

    // A playlist manager over a new database holding tracks, the first one
    // current and its playlist active.
    void load(const QList<StoredPlaylist::Track> &tracks, const QList<StoredPlaylist::Track> &others = {})
    {
        // A play saves its track on a library worker that writes to
        // whichever database is set when it runs: the previous test's
        // saves must not land in this test's database.
        library::audio::KcAudioLibrary::instance()->stopAllThreads();
        stored.reset(
            new StoredPlaylist(dir.filePath(QStringLiteral("db%1").arg(++databases)), tracks, others));
        KcPlaylistManager::setDatabase(stored->db);
        library::audio::KcAudioLibrary::setDatabase(stored->db);
        manager->loadPlaylists();
        QVERIFY(manager->setActivePlaylist(stored->playlistId));
        QVERIFY(manager->setSelectedPlaylist(stored->playlistId));
        manager->setCurrentIndex(0);
    }

    // The engine calls that start with one of the prefixes, in order.
    QStringList calls(const QStringList &prefixes)
    {
        QStringList result;
        for (const QString &call : std::as_const(engine->calls)) {
            for (const QString &prefix : prefixes)
                if (call.startsWith(prefix))
                    result << call;
        }
        return result;
    }

    void tick() { QMetaObject::invokeMethod(core, "slotTimeout", Qt::DirectConnection, Q_ARG(ulong, 1)); }

    // Opens paths as the command line does, and waits until the file
    // system has answered (off this thread) and the answer was taken; no
    // other queued call is delivered meanwhile.
    void openPaths(const QStringList &paths)
    {
        core->openPaths(paths);
        QDeadlineTimer deadline(kctest::waitMs(10000));
        while (KcFileSystemPool::instance().pendingJobs() > 0 && !deadline.hasExpired())
            QThread::msleep(1);
        QCOMPARE(KcFileSystemPool::instance().pendingJobs(), 0);
        for (KcHandOverTarget *answers : core->findChildren<KcHandOverTarget *>())
            QCoreApplication::sendPostedEvents(answers);
    }

    void playFirst()
    {
        QVERIFY(core->slotPlayTrack(manager->item(stored->playlistId, 0)));
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        engine->calls.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        settings = KcPlayerSettings::instance();
        manager = KcPlaylistManager::instance();
        core = KcCoreEngine::instance();
        core->init();
        engine = new FakeSoundEngine;
        engine->trackLengthMs = 400000;
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
    }

    void init()
    {
        engine->openSucceeds = true;
        engine->answersOpen = true;
        engine->unplayable.clear();
        manager->setPlaybackMode(KePlaybackMode::Sequential);
        core->slotStop();
        settings->setRepeat(false);
        settings->setStartupBehavior(1);
        engine->calls.clear();
    }

    // Every addition a test started has told its end (queued ends of
    // stopped jobs included) before the next test loads its playlists.
    void cleanup()
    {
        QTRY_VERIFY(!manager->isProcessing());
        QTest::qWait(20);
    }

    // A track of 200 s starting 60 s into its file.
    void tickReportsPositionAndEndsTrackByLength()
    {
        load({{file("a.mp3"), 200, 60000}, {file("b.mp3")}});
        playFirst();
        QSignalSpy progress(core, &KcCoreEngine::signalProgressChanged);
        engine->setFakePosition(259000);
        tick();
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.at(0).at(0).toInt(), 199);
        QCOMPARE(settings->currentTrackPosition(), 199000);
        // Within the same second a tick reports and stores nothing new.
        engine->setFakePosition(259900);
        tick();
        QCOMPARE(progress.size(), 1);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        engine->setFakePosition(260000);
        tick();
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        // The engine stopped once and the next track opened after that: no
        // stopped state was shown in between.
        QCOMPARE(calls({"stop", "open"}), QStringList({"stop()", "open(" + dir.filePath("b.mp3") + ")"}));
        QCOMPARE(manager->currentIndex(), 1);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(0).toInt(), int(StatePlaying));
    }

    void repeatPlaysTheSameItemFromItsStart()
    {
        load({{file("a.mp3"), 200, 60000}, {file("b.mp3")}});
        settings->setRepeat(true);
        playFirst();
        engine->setFakePosition(260000);
        tick();
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(calls({"open", "setPosition"}),
                 QStringList({"open(" + dir.filePath("a.mp3") + ")", "setPosition(60000,3)"}));
        QCOMPARE(manager->currentIndex(), 0);
    }

    // The engine freed the stream at its natural end.
    void freedStreamMovesOn()
    {
        load({{file("a.mp3")}, {file("b.mp3")}});
        playFirst();
        engine->finishTrack();
        QTRY_COMPARE(calls({"open"}), QStringList({"open(" + dir.filePath("b.mp3") + ")"}));
    }

    // A track that runs to the end of its file is ended by the engine's end
    // of stream, not by its length in whole seconds: 200.4 s stored as 200
    // plays on at 200 s.
    void aWholeFileEndsWithItsStream()
    {
        load({{file("a.mp3"), 200}, {file("b.mp3")}});
        engine->trackLengthMs = 200400;
        playFirst();
        engine->setFakePosition(200000);
        tick();
        engine->trackLengthMs = 400000;
        QVERIFY(!engine->calls.contains(QStringLiteral("stop()")));
        QCOMPARE(engine->state(), int(StatePlaying));
    }

    // A file cut short since the library stored its 300 s: the stream's
    // length replaces it, in the playlist and the database, and the early
    // end is told when it plays. A second's difference is no cut.
    void shortenedFileIsToldAndRefreshed_data()
    {
        QTest::addColumn<int>("streamMs");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("told");
        QTest::newRow("cut to 70.4 s")
            << 70400 << 70
            << "a.mp3 ends early, at 1:10 instead of 5:00: the file is shorter than when it was added";
        QTest::newRow("299.2 s") << 299200 << 300 << QString();
    }
    void shortenedFileIsToldAndRefreshed()
    {
        QFETCH(int, streamMs);
        QFETCH(int, length);
        QFETCH(QString, told);
        load({{file("a.mp3"), 300}, {file("b.mp3")}});
        engine->trackLengthMs = streamMs;
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        playFirst();
        engine->trackLengthMs = 400000;
        QCOMPARE(errors.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(errors.first().first().toString(), told);
        QCOMPARE(manager->item(stored->playlistId, 0)->length(), length);
        const auto storedLength = [&] {
            kdb::KcTransaction reading(stored->db, kdb::KcTransaction::Mode::Read);
            const auto row =
                reading.connection().prepare("SELECT length FROM \"KcAudioTrack\" WHERE file = ?");
            row->bindText(dir.filePath("a.mp3"));
            const int value = row->step() ? row->integer(0) : -1;
            reading.commit();
            return value;
        };
        QTRY_COMPARE(storedLength(), length);
    }

    // The end of the seek bar is the rounded length; past the stream's end
    // it goes to the stream's last second.
    void seekingToTheEndGoesToTheLastSecond_data()
    {
        QTest::addColumn<int>("streamMs");
        QTest::addColumn<int>("seekMs");
        QTest::addColumn<int>("targetMs");
        QTest::newRow("35.6 s at 36 s") << 35600 << 36000 << 35000;
        QTest::newRow("600.04 s at 600 s") << 600040 << 600000 << 600000;
        QTest::newRow("within") << 600040 << 12000 << 12000;
    }
    void seekingToTheEndGoesToTheLastSecond()
    {
        QFETCH(int, streamMs);
        QFETCH(int, seekMs);
        QFETCH(int, targetMs);
        load({{file("a.mp3")}});
        engine->trackLengthMs = streamMs;
        playFirst();
        core->seek(seekMs);
        engine->trackLengthMs = 400000;
        QCOMPARE(calls({"setPosition"}), QStringList({QStringLiteral("setPosition(%1,3)").arg(targetMs)}));
    }

    // Tracks of container files may have no length: only the engine ends them.
    void unknownLengthDoesNotStopOnTheFirstTick()
    {
        load({{file("a.cue"), 0}, {file("b.mp3")}});
        playFirst();
        engine->setFakePosition(5000);
        tick();
        QVERIFY(!engine->calls.contains(QStringLiteral("stop()")));
        QCOMPARE(engine->state(), int(StatePlaying));
    }

    void lastItemEndsStoppedWithItsItemKept()
    {
        load({{file("a.mp3")}, {file("b.mp3")}});
        QVERIFY(core->slotPlayTrack(manager->item(stored->playlistId, 1)));
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        engine->finishTrack();
        QTRY_COMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(0).toInt(), int(StateStopped));
        QCOMPARE(settings->playbackStatus(), int(StateStopped));
        QCOMPARE(manager->currentIndex(), 1);
        // Stopped for good: later ticks do not stop or move again.
        engine->calls.clear();
        tick();
        QCOMPARE(calls({"stop", "open"}), QStringList());
    }

    // After Stop the stopped item stays current: Play (button and key)
    // starts it again from its start, Next and Previous step from it.
    void afterStopTheStoppedItemPlays_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Play button") << "slotPlay"
                                     << "b.mp3";
        QTest::newRow("Play/Pause key") << "slotPause"
                                        << "b.mp3";
        QTest::newRow("Next") << "slotPlayNext"
                              << "c.mp3";
        QTest::newRow("Previous") << "slotPlayPrev"
                                  << "a.mp3";
    }
    void afterStopTheStoppedItemPlays()
    {
        QFETCH(QString, action);
        QFETCH(QString, opened);
        load({{file("a.mp3")}, {file("b.mp3")}, {file("c.mp3")}});
        QVERIFY(core->slotPlayTrack(manager->item(stored->playlistId, 1)));
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        engine->setFakePosition(42000);
        QSignalSpy spectrum(core, &KcCoreEngine::signalSpectrumChanged);
        core->slotStop();
        QCOMPARE(spectrum.size(), 1);
        QCOMPARE(settings->playbackStatus(), int(StateStopped));
        QCOMPARE(manager->currentIndex(), 1);
        engine->calls.clear();
        QVERIFY(QMetaObject::invokeMethod(core, action.toLatin1().constData(), Qt::DirectConnection));
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(calls({"open", "setPosition"}),
                 QStringList({"open(" + dir.filePath(opened) + ")", "setPosition(0,3)"}));
    }

    // A receiver reading the spectrum queued, after the next tick has
    // emitted its own, still finds the values emitted with it.
    void spectrumOutlivesTheTick()
    {
        load({{file("a.mp3")}});
        playFirst();
        QList<float *> buffers;
        QList<float> emitted;
        const auto connection = connect(core, &KcCoreEngine::signalSpectrumChanged, this, [&](float *data) {
            buffers << data;
            emitted << data[0];
        });
        core->setSpectrumWanted(this, true);
        tick();
        tick();
        core->setSpectrumWanted(this, false);
        disconnect(connection);
        QCOMPARE(buffers.size(), 2);
        QCOMPARE(buffers[0][0], emitted[0]);
        QCOMPARE(buffers[1][0], emitted[1]);
        QVERIFY(emitted[0] != emitted[1]);
        core->slotStop();
    }

    // The spectrum is computed only while a display asks for it: none at
    // all, one that gave it up, and one destroyed cost no FFT.
    void spectrumOnlyWhileWanted_data()
    {
        QTest::addColumn<QString>("viewers");
        QTest::addColumn<bool>("computed");
        QTest::newRow("none") << "" << false;
        QTest::newRow("one") << "+a" << true;
        QTest::newRow("given up") << "+a -a" << false;
        QTest::newRow("destroyed") << "+a ~a" << false;
        QTest::newRow("one of two left") << "+a +b -a" << true;
        QTest::newRow("asked twice, given up once") << "+a +a -a" << false;
    }
    void spectrumOnlyWhileWanted()
    {
        QFETCH(QString, viewers);
        QFETCH(bool, computed);
        load({{file("a.mp3")}});
        playFirst();
        std::map<QChar, std::unique_ptr<QObject>> displays;
        for (const QString &step : viewers.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            std::unique_ptr<QObject> &display = displays[step.at(1)];
            if (!display)
                display = std::make_unique<QObject>();
            if (step.at(0) == QLatin1Char('~'))
                display.reset();
            else
                core->setSpectrumWanted(display.get(), step.at(0) == QLatin1Char('+'));
        }
        QSignalSpy spectrum(core, &KcCoreEngine::signalSpectrumChanged);
        const int before = engine->spectrumCalls;
        tick();
        tick();
        QCOMPARE(engine->spectrumCalls - before, computed ? 2 : 0);
        QCOMPARE(spectrum.size(), computed ? 2 : 0);
        QCOMPARE(core->spectrumWanted(), computed);
        for (auto &entry : displays)
            core->setSpectrumWanted(entry.second.get(), false);
        core->slotStop();
    }

    void pauseWithNothingOpenPlaysTheNextItem()
    {
        load({{file("a.mp3")}, {file("b.mp3")}});
        manager->setCurrentIndex(-1);
        core->slotPause();
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QVERIFY(manager->currentItem());
        QCOMPARE(calls({"open"}).size(), 1);
    }

    // A play counts once its stream is ready: an open the engine fails is
    // no play.
    void onlyAPlayThatStartsIsCounted()
    {
        load({{file("a.mp3")}});
        engine->openSucceeds = false;
        const Item item = manager->item(stored->playlistId, 0);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        // Every test's database numbers its first track 1, and the library's
        // object cache may still hold an earlier test's track 1 with its plays.
        const int before = item->playsCount();
        core->slotPlayTrack(item);
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(item->playsCount(), before);
        QCOMPARE(manager->currentIndex(), 0);
        engine->openSucceeds = true;
        core->slotPlayTrack(item);
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(item->playsCount(), before + 1);
        QVERIFY(item->lastPlays().isValid());
    }

    // A play the library could not store (the database found damaged while
    // the player runs: its one notice told that) is taken back: the item
    // shows the count and the last play that are stored.
    void aPlayNotStoredIsTakenBack()
    {
        load({{file("a.mp3")}});
        const Item item = manager->item(stored->playlistId, 0);
        const int before = item->playsCount();
        const QDateTime lastPlays = item->lastPlays();
        stored->db->markDamaged();
        core->slotPlayTrack(item);
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(item->playsCount(), before + 1);
        QVERIFY(library::audio::KcAudioLibrary::instance()->stopAllThreads(
            QDeadlineTimer(kctest::waitMs(10000))));
        QTRY_COMPARE(item->playsCount(), before);
        QCOMPARE(item->lastPlays(), lastPlays);
    }

    // A station that fails, at its open or after it played (the engine
    // stops, then says why), ends that attempt once: with Repeat or Shuffle
    // the failures in a row are bounded to one pass over the playlist, then
    // the player stops and says so. Only a station that played counts a play.
    void failingStationsEndOnce_data()
    {
        QTest::addColumn<int>("stations");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("playedFirst");
        QTest::addColumn<int>("opens"); // after the first failure
        QTest::addColumn<QString>("lastError");
        const QString failed = QStringLiteral("Unsupported file format");
        const QString broke = QStringLiteral("The station answered with HTTP error 404");
        const QString none = QStringLiteral("None of the 3 tracks tried could be played");
        // The station that played is no failure.
        const QString noneAfter = QStringLiteral("None of the 2 tracks tried could be played");
        QTest::newRow("one fails to open, Repeat") << 1 << true << false << false << 0 << failed;
        QTest::newRow("one fails to open, Shuffle") << 1 << false << true << false << 0 << failed;
        QTest::newRow("one breaks off, Repeat") << 1 << true << false << true << 0 << broke;
        QTest::newRow("one breaks off, Shuffle") << 1 << false << true << true << 0 << broke;
        QTest::newRow("one breaks off") << 1 << false << false << true << 0 << broke;
        QTest::newRow("three fail to open, Repeat") << 3 << true << false << false << 2 << none;
        QTest::newRow("three fail to open, Shuffle") << 3 << false << true << false << 2 << none;
        QTest::newRow("three, the first breaks off, Repeat") << 3 << true << false << true << 2 << noneAfter;
        QTest::newRow("three, the first breaks off, Shuffle") << 3 << false << true << true << 2 << noneAfter;
    }
    void failingStationsEndOnce()
    {
        QFETCH(int, stations);
        QFETCH(bool, repeat);
        QFETCH(bool, shuffle);
        QFETCH(bool, playedFirst);
        QFETCH(int, opens);
        QFETCH(QString, lastError);
        QList<StoredPlaylist::Track> tracks;
        for (int i = 0; i < stations; ++i)
            tracks.append({QStringLiteral("http://127.0.0.1:9/station%1").arg(i), 0, 0, 3});
        load(tracks);
        settings->setRepeat(repeat);
        manager->setPlaybackMode(shuffle ? KePlaybackMode::Shuffle : KePlaybackMode::Sequential);
        QList<int> plays;
        for (const Item &item : manager->items(stored->playlistId))
            plays << item->playsCount();
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        if (playedFirst) {
            playFirst();
            engine->openSucceeds = false;
            engine->stop();
            Q_EMIT engine->connector.error(QStringLiteral("The station answered with HTTP error 404"));
        } else {
            engine->openSucceeds = false;
            core->slotPlayTrack(manager->item(stored->playlistId, 0));
            QTRY_COMPARE(calls({"open"}).size(), 1);
            engine->calls.clear();
        }
        QTRY_COMPARE(errors.size(), lastError.startsWith(QLatin1String("None")) ? 4 : 1);
        for (int round = 0; round < 10; ++round) {
            tick();
            QTest::qWait(10);
        }
        QCOMPARE(calls({"open"}).size(), opens);
        QCOMPARE(errors.size(), lastError.startsWith(QLatin1String("None")) ? 4 : 1);
        QCOMPARE(errors.last().first().toString(), lastError);
        QCOMPARE(states.last().first().toInt(), int(StateStopped));
        const QList<Item> items = manager->items(stored->playlistId);
        for (int i = 0; i < stations; ++i)
            QCOMPARE(items[i]->playsCount(), plays[i] + (playedFirst && i == 0 ? 1 : 0));
    }

    // Stations that each play and then break off are no failures: the
    // pass tries each once in the play order, and the last message names
    // what happened to the last one, as for one station.
    void stationsThatPlayedAreNotUnplayable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("sequential") << int(KePlaybackMode::Sequential);
        QTest::newRow("Repeat playlist") << int(KePlaybackMode::RepeatPlaylist);
        QTest::newRow("Shuffle") << int(KePlaybackMode::Shuffle);
    }
    void stationsThatPlayedAreNotUnplayable()
    {
        QFETCH(int, mode);
        load({{QStringLiteral("http://127.0.0.1:9/a"), 0, 0, 3},
              {QStringLiteral("http://127.0.0.1:9/b"), 0, 0, 3}});
        manager->setPlaybackMode(KePlaybackMode(mode));
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        const QString broke = QStringLiteral("The station stopped sending");
        playFirst();
        engine->stop();
        Q_EMIT engine->connector.error(broke);
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(manager->currentIndex(), 1);
        engine->stop();
        Q_EMIT engine->connector.error(broke);
        QTRY_COMPARE(states.last().first().toInt(), int(StateStopped));
        for (int round = 0; round < 5; ++round) {
            tick();
            QTest::qWait(10);
        }
        QCOMPARE(calls({"open"}), QStringList({"open(http://127.0.0.1:9/b)"}));
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.last().first().toString(), broke);
    }

    // An output device that goes away stops the player where it is, told
    // once as the engine tells it, never moving on to the next item (which
    // could not be heard either); Play starts the same item again.
    void lostOutputStopsOnTheItem()
    {
        load({{file("one.mp3")}, {file("two.mp3")}});
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        playFirst();
        const QString lost = QStringLiteral("The sound device \"Default\" went away");
        Q_EMIT engine->connector.outputLost(lost);
        QCOMPARE(engine->state(), int(StateStopped));
        QCOMPARE(states.last().first().toInt(), int(StateStopped));
        for (int round = 0; round < 5; ++round) {
            tick();
            QTest::qWait(10);
        }
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), lost);
        QCOMPARE(calls({"open"}), QStringList());
        QCOMPARE(manager->currentIndex(), 0);
        QCOMPARE(core->playbackState(), int(StateStopped));

        QVERIFY(core->slotPlay());
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(calls({"open"}), QStringList({"open(" + dir.filePath("one.mp3") + ")"}));
        QCOMPARE(errors.size(), 1);
    }

    // With Shuffle, a pass draws only what it has not tried: of a bad and a
    // good file, the good one plays once the bad one failed, every time.
    void shufflePassTriesEachItemOnce()
    {
        load({{file("bad.ape")}, {file("good.mp3")}});
        engine->unplayable << dir.filePath("bad.ape");
        const Item bad = manager->item(stored->playlistId, 0);
        const Item good = manager->item(stored->playlistId, 1);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        for (int run = 0; run < 20; ++run) {
            manager->setPlaybackMode(KePlaybackMode::Shuffle);
            core->slotStop();
            engine->calls.clear();
            errors.clear();
            core->slotPlayTrack(bad);
            QTRY_COMPARE(engine->state(), int(StatePlaying));
            QCOMPARE(manager->currentItem(), good);
            QCOMPARE(calls({"open"}),
                     QStringList({"open(" + bad->file() + ")", "open(" + good->file() + ")"}));
            QCOMPARE(errors.size(), 1);
        }
    }

    // A Shuffle pass over a long playlist of which nothing plays tries each
    // item once, and each of its steps is linear in the playlist: the play
    // order looks at each item a few times per step, whatever was tried
    // (bench/playlists/shuffle_pass times it).
    void longShufflePassIsLinearPerStep()
    {
        const int count = 1000;
        QList<StoredPlaylist::Track> tracks;
        for (int i = 0; i < count; ++i)
            tracks.append({file(QStringLiteral("bad%1.ape").arg(i))});
        load(tracks);
        manager->setPlaybackMode(KePlaybackMode::Shuffle);
        engine->openSucceeds = false;
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        // Run as the player runs: an event loop, not a test's wait, which
        // sleeps between its rounds.
        QEventLoop loop;
        connect(core, &KcCoreEngine::signalError, &loop, [&] {
            if (errors.size() > count)
                loop.quit();
        });
        QTimer::singleShot(kctest::waitMs(100000), &loop, &QEventLoop::quit);
        const quint64 lookedBefore = playlist::KcPlayOrder::itemsLookedAt();
        core->slotPlayTrack(manager->item(stored->playlistId, 0));
        loop.exec();
        const quint64 looked = playlist::KcPlayOrder::itemsLookedAt() - lookedBefore;
        QCOMPARE(errors.size(), count + 1);
        const QStringList opened = calls({"open"});
        QCOMPARE(opened.size(), count);
        QCOMPARE(QSet<QString>(opened.cbegin(), opened.cend()).size(), count);
        QCOMPARE(errors.last().first().toString(),
                 QStringLiteral("None of the 1000 tracks tried could be played"));
        // A step that went over the tried items once for each of them would
        // look about count / 2 times per item.
        const double perStepAndItem = double(looked) / count / count;
        QVERIFY2(perStepAndItem < 32, qPrintable(QString::number(perStepAndItem)));
    }

    // A start-up resume belongs to its item: when that item cannot be
    // played, the next one starts at its start, playing or paused as the
    // resume would have been.
    void failedResumeStartsTheNextItemAtItsStart_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("resumed playing") << int(StatePlaying);
        QTest::newRow("resumed paused") << int(StatePaused);
    }
    void failedResumeStartsTheNextItemAtItsStart()
    {
        QFETCH(int, status);
        load({{file("bad.ape")}, {file("b.mp3"), 200, 10000}});
        engine->unplayable << dir.filePath("bad.ape");
        manager->setCurrentIndex(-1);
        settings->setStartupBehavior(3);
        settings->setActivePlaylist(int(stored->playlistId));
        settings->setPlaybackStatus(status);
        settings->setCurrentTrack(0);
        settings->setCurrentTrackPosition(42000);
        engine->calls.clear();
        core->applySettings(AllParts);
        QTRY_COMPARE(core->playbackState(), status);
        QCOMPARE(calls({"open", "setPosition", "play", "pause"}),
                 QStringList({"open(" + dir.filePath("bad.ape") + ")", "open(" + dir.filePath("b.mp3") + ")",
                              "setPosition(10000,3)", status == StatePaused ? "pause()" : "play()"}));
        QCOMPARE(manager->currentIndex(), 1);
    }

    // A file the engine cannot open is named with the reason and skipped,
    // whatever started it and with Repeat on as well.
    void unplayableFileIsSkipped_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("afterATrackEnds"); // else the first is played
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("first of a folder")
            << QStringList{"bad.ape", "a.mp3", "b.mp3"} << false << false << QStringList{"bad.ape", "a.mp3"};
        QTest::newRow("two in a row") << QStringList{"bad.ape", "worse.ape", "a.mp3"} << false << false
                                      << QStringList{"bad.ape", "worse.ape", "a.mp3"};
        QTest::newRow("with Repeat") << QStringList{"bad.ape", "a.mp3"} << false << true
                                     << QStringList{"bad.ape", "a.mp3"};
        QTest::newRow("after a track ends")
            << QStringList{"a.mp3", "bad.ape", "b.mp3"} << true << false << QStringList{"bad.ape", "b.mp3"};
    }
    void unplayableFileIsSkipped()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, afterATrackEnds);
        QFETCH(bool, repeat);
        QFETCH(QStringList, opened);
        QList<StoredPlaylist::Track> tracks;
        for (const QString &name : std::as_const(names)) {
            tracks.append({file(name)});
            if (name.endsWith(QLatin1String(".ape")))
                engine->unplayable << dir.filePath(name);
        }
        load(tracks);
        settings->setRepeat(repeat);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        if (afterATrackEnds) {
            playFirst();
            states.clear();
            engine->finishTrack();
        } else {
            core->slotPlayTrack(manager->item(stored->playlistId, 0));
        }
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QStringList expected;
        for (const QString &name : std::as_const(opened))
            expected << "open(" + dir.filePath(name) + ")";
        QCOMPARE(calls({"open"}), expected);
        QCOMPARE(manager->currentItem()->file(), dir.filePath(opened.constLast()));
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("Cannot play %1: Unsupported file format").arg(opened.constFirst()));
        // No stopped state showed on the way.
        for (const QList<QVariant> &state : std::as_const(states))
            QCOMPARE(state.first().toInt(), int(StatePlaying));
    }

    // A playlist of files that cannot be played is tried once round, even
    // when it starts again after its end, and then the player says so.
    void onlyUnplayableFilesStopAfterOnePass()
    {
        load({{file("a.ape")}, {file("b.ape")}, {file("c.ape")}});
        engine->unplayable = {dir.filePath("a.ape"), dir.filePath("b.ape"), dir.filePath("c.ape")};
        manager->setPlaybackMode(KePlaybackMode::RepeatPlaylist);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        core->slotPlayTrack(manager->item(stored->playlistId, 1));
        QTRY_COMPARE(errors.size(), 4);
        QCOMPARE(errors.last().first().toString(),
                 QStringLiteral("None of the 3 tracks tried could be played"));
        QCOMPARE(states.last().first().toInt(), int(StateStopped));
        QTest::qWait(100);
        QCOMPARE(calls({"open"}).size(), 3);
        QCOMPARE(errors.size(), 4);
        // Play tries again.
        core->slotPlayTrack(manager->item(stored->playlistId, 0));
        QTRY_COMPARE(errors.size(), 8);
    }

    // A missing file chosen while a station plays: the station stops and
    // forgets what it told, the missing file becomes current (the display
    // shows it, not the station's last title and bit rate), and the user
    // is told why nothing plays.
    void missingFileIsFlaggedAndNotPlayed()
    {
        load({{QStringLiteral("http://radio.example/stream"), 0, 0, 3}, {dir.filePath("gone.mp3")}});
        playFirst();
        const auto station = manager->currentAudioTrack();
        engine->announceStreamInfo({{TagTitle, "Song"}, {TagBitRate, "128"}, {TagSampleRate, "44100"}});
        QCOMPARE(station->bitRate(), 128);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        const Item item = manager->item(stored->playlistId, 1);
        QVERIFY(!core->slotPlayTrack(item));
        QVERIFY(!item->exists());
        QCOMPARE(item->playsCount(), 0);
        QCOMPARE(calls({"open"}), QStringList());
        QCOMPARE(engine->state(), int(StateStopped));
        QCOMPARE(manager->currentItem(), item);
        QCOMPARE(station->title(), QString());
        QCOMPARE(station->bitRate(), 0);
        QCOMPARE(station->sampleRate(), 0);
        QCOMPARE(states.last().first().toInt(), int(StateStopped));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("Cannot play gone.mp3: the file is missing"));
    }

    // Every way to play a current item whose file is gone says so the same
    // way: the item stays current and stopped, nothing is opened.
    void missingFileIsNamedByEveryWayToPlay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Play button") << "play";
        QTest::newRow("Play/Pause key") << "pause";
        QTest::newRow("double-click") << "track";
        QTest::newRow("start-up play") << "startup";
        QTest::newRow("resume") << "resume";
    }
    void missingFileIsNamedByEveryWayToPlay()
    {
        QFETCH(QString, way);
        load({{dir.filePath("gone.mp3")}, {file("a.mp3")}});
        const Item item = manager->item(stored->playlistId, 0);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        if (way == QLatin1String("play")) {
            QVERIFY(!core->slotPlay());
        } else if (way == QLatin1String("pause")) {
            core->slotPause();
        } else if (way == QLatin1String("track")) {
            QVERIFY(!core->slotPlayTrack(item));
        } else {
            settings->setStartupBehavior(way == QLatin1String("startup") ? 2 : 3);
            settings->setActivePlaylist(int(stored->playlistId));
            settings->setCurrentTrack(0);
            settings->setPlaybackStatus(StatePlaying);
            core->applySettings(AllParts);
        }
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("Cannot play gone.mp3: the file is missing"));
        QCOMPARE(calls({"open"}), QStringList());
        QCOMPARE(manager->currentItem(), item);
        QVERIFY(!item->exists());
        QCOMPARE(states.last().first().toInt(), int(StateStopped));
    }

    // "Start playing" after an addition to a playlist that is not the
    // playing one: the added item becomes current in its own playlist,
    // which becomes the active one, and plays whole under its own title
    // (the 5 s row that played before ends nothing).
    void startPlayingIntoAPlaylistThatIsNotPlaying_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("Add") << int(KcCoreEngine::ActionAdd);
        QTest::newRow("Open") << int(KcCoreEngine::ActionOpen);
    }
    void startPlayingIntoAPlaylistThatIsNotPlaying()
    {
        QFETCH(int, action);
        load({{file("a.mp3"), 5}, {file("b.mp3")}}, {{file("c.mp3")}, {file("d.mp3"), 200}});
        playFirst();
        QVERIFY(manager->setSelectedPlaylist(stored->otherId));
        settings->setTrackAdditionAction(1); // the selected playlist
        settings->setStartPlayOnTrackAdd(true);
        settings->setTrackOpenAction(1);
        settings->setStartPlayOnTrackOpen(true);
        core->slotAddFiles({file("e.mp3")}, false, KcCoreEngine::KeAddConcreateAction(action));
        // The item arrived (the fake engine's tag reader reads no file).
        const Item added = manager->item(stored->otherId, 1);
        const int before = added->playsCount();
        Q_EMIT manager->playlistItemAdded(stored->otherId, added);
        QTRY_COMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(manager->activePlaylist(), ulong(stored->otherId));
        QCOMPARE(manager->currentItem(), added);
        QCOMPARE(manager->currentIndex(), 1);
        QCOMPARE(added->playsCount(), before + 1);
        QCOMPARE(calls({"open"}), QStringList({"open(" + dir.filePath("d.mp3") + ")"}));
        engine->calls.clear();
        engine->setFakePosition(6000);
        tick();
        QCOMPARE(calls({"stop", "open"}), QStringList());
        QCOMPARE(engine->state(), int(StatePlaying));
        settings->setStartPlayOnTrackAdd(false);
        settings->setTrackOpenAction(2);
    }

    // Two Opens into new temporary playlists 35 ms apart, or one whose
    // playlist the user closes while it reads: the later Open stays, the
    // earlier one neither undoes it nor reports nothing found. A later Open
    // that brings nothing is told, and shows again the playlist shown before
    // the earlier one, which it replaced, even when the earlier one was
    // shown meanwhile.
    void overlappingOpens_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("temporaries");
        QTest::addColumn<int>("told");
        QTest::newRow("the later Open's item arrives first") << "later first" << 1 << 0;
        QTest::newRow("the earlier Open's item arrives first") << "earlier first" << 1 << 0;
        QTest::newRow("a temporary playlist closed while it reads") << "closed" << 0 << 0;
        QTest::newRow("the later Open brings nothing") << "later nothing" << 0 << 1;
    }
    void overlappingOpens()
    {
        QFETCH(QString, scenario);
        QFETCH(int, temporaries);
        QFETCH(int, told);
        load({{file("a.mp3")}});
        settings->setTrackOpenAction(2);
        settings->setStartPlayOnTrackOpen(false);
        QDir(dir.path()).mkpath(QStringLiteral("folder"));
        file(QStringLiteral("folder/x.mp3"));
        const Item arrived = manager->item(stored->playlistId, 0);
        // The playlist shown before the Opens is not the one a removal of
        // the shown playlist falls back to (the one before it).
        const ulong shown = stored->playlistId;
        manager->createAudioPlaylist(QStringLiteral("Other"));
        manager->setSelectedPlaylist(shown);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        openPaths({dir.filePath("folder")});
        const ulong earlier = manager->playlists().lastKey();
        ulong later = ulong(-1);
        if (scenario == QLatin1String("closed")) {
            QVERIFY(manager->removePlaylist(earlier));
        } else {
            // The user looks at the earlier one while it reads.
            if (scenario == QLatin1String("later nothing"))
                manager->setSelectedPlaylist(earlier);
            openPaths({file("b.mp3")});
            later = manager->playlists().lastKey();
            if (scenario == QLatin1String("earlier first"))
                Q_EMIT manager->playlistItemAdded(earlier, arrived);
            if (scenario != QLatin1String("later nothing"))
                Q_EMIT manager->playlistItemAdded(later, arrived);
        }
        // The readings end (nothing in them can be read) and are seen.
        QTRY_VERIFY((tick(), !manager->isProcessing()));
        for (int round = 0; round < 5; ++round) {
            tick();
            QTest::qWait(10);
        }
        QCOMPARE(errors.size(), told);
        QCOMPARE(manager->playlists().size(), 2 + temporaries);
        if (scenario == QLatin1String("later nothing")) {
            QCOMPARE(manager->selectedPlaylist(), shown);
        } else if (later != ulong(-1)) {
            QVERIFY(manager->playlist(later));
            QCOMPARE(manager->selectedPlaylist(), later);
            QCOMPARE(manager->activePlaylist(), later);
        }
        settings->setStartPlayOnTrackOpen(true);
    }

    // Resume at start after the last run played in a temporary playlist
    // (dropped at load): nothing is resumed, no row of another playlist
    // becomes current.
    void noResumeAfterATemporaryPlaylist_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("track");
        QTest::newRow("paused at row 1") << int(StatePaused) << 1;
        QTest::newRow("playing at row 0") << int(StatePlaying) << 0;
    }
    void noResumeAfterATemporaryPlaylist()
    {
        QFETCH(int, status);
        QFETCH(int, track);
        load({{file("a.mp3")}, {file("b.mp3")}});
        manager->setCurrentIndex(-1);
        settings->setStartupBehavior(3);
        settings->setActivePlaylist(999999);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names playlist 999999"));
        settings->setCurrentPlaylist(999999);
        settings->setPlaybackStatus(status);
        settings->setCurrentTrack(track);
        settings->setCurrentTrackPosition(30000);
        engine->calls.clear();
        core->applySettings(AllParts);
        QTest::qWait(20);
        QCOMPARE(calls({"open", "play", "pause", "setPosition"}), QStringList());
        QCOMPARE(manager->activePlaylist(), ulong(stored->playlistId));
        QCOMPARE(manager->currentIndex(), -1);
        QVERIFY(!manager->currentItem());
        // The playlist shown is stored in place of the one gone: it is logged
        // once, and the next start finds it.
        QCOMPARE(settings->currentPlaylist(), int(stored->playlistId));
    }

    // The new "Temp" playlist becomes the active one, and plays, when its
    // first item arrives.
    void additionToANewTemporaryPlaylistPlaysTheFirstItem()
    {
        load({{file("a.mp3")}});
        settings->setTrackAdditionAction(2);
        settings->setStartPlayOnTrackAdd(true);
        core->slotAddFiles({dir.filePath("a.mp3")}, true, KcCoreEngine::ActionAdd);
        const ulong temp = manager->playlists().lastKey();
        QCOMPARE(manager->selectedPlaylist(), temp);
        QCOMPARE(manager->activePlaylist(), stored->playlistId);
        QCOMPARE(manager->playlists().value(temp), QStringLiteral("Temp"));
        const Item first = manager->item(stored->playlistId, 0);
        Q_EMIT manager->playlistItemAdded(temp, first);
        QCOMPARE(manager->activePlaylist(), temp);
        Q_EMIT manager->playlistItemAdded(temp, first);
        QCOMPARE(calls({"open"}).size(), 1);
        manager->stopPlaylistThreads(temp);
    }

    // A temporary playlist made in English takes its Russian name when the
    // language changes, and back; other playlists keep theirs.
    void temporaryPlaylistFollowsTheLanguage()
    {
        load({{file("a.mp3")}});
        settings->setTrackOpenAction(2);
        settings->setStartPlayOnTrackOpen(false);
        core->slotAddFiles({file("a.mp3")}, false, KcCoreEngine::ActionOpen);
        const ulong temp = manager->playlists().lastKey();
        QCOMPARE(manager->playlists().value(temp), QStringLiteral("Temp"));
        KcLanguageManager::instance()->setLanguagesFolder(kctree::bin("/lang"));
        KcLanguageManager::instance()->scanLanguages();
        settings->setLanguageCode(QStringLiteral("ru"));
        core->applySettings(LanguagePart);
        QCOMPARE(manager->playlists().value(temp), QStringLiteral("Буфер"));
        QCOMPARE(manager->playlists().value(stored->playlistId), QStringLiteral("Tracks"));
        settings->setLanguageCode(QStringLiteral("en"));
        core->applySettings(LanguagePart);
        QCOMPARE(manager->playlists().value(temp), QStringLiteral("Temp"));
        settings->setStartPlayOnTrackOpen(true);
        manager->stopPlaylistThreads(temp);
    }

    // Every Open makes one temporary playlist "Temp" that replaces the
    // previous one once something arrives in it; a command line of folders
    // and files opens into one.
    void oneTemporaryPlaylistAtATime()
    {
        load({{file("a.mp3")}});
        settings->setTrackOpenAction(2);
        settings->setStartPlayOnTrackOpen(false);
        QDir(dir.path()).mkpath(QStringLiteral("folder"));
        const Item arrived = manager->item(stored->playlistId, 0);
        core->slotAddFiles({file("b.mp3")}, false, KcCoreEngine::ActionOpen);
        Q_EMIT manager->playlistItemAdded(manager->playlists().lastKey(), arrived);
        core->slotAddFiles({file("c.mp3")}, false, KcCoreEngine::ActionOpen);
        Q_EMIT manager->playlistItemAdded(manager->playlists().lastKey(), arrived);
        openPaths({dir.filePath("folder"), file("d.mp3")});
        Q_EMIT manager->playlistItemAdded(manager->playlists().lastKey(), arrived);
        const QMap<ulong, QString> playlists = manager->playlists();
        QCOMPARE(playlists.values(), QStringList({"Tracks", "Temp"}));
        QCOMPARE(manager->activePlaylist(), playlists.lastKey());
        QCOMPARE(manager->selectedPlaylist(), playlists.lastKey());
        QVERIFY(manager->playlist(playlists.lastKey())->temporary());
        settings->setTrackOpenAction(2);
        settings->setStartPlayOnTrackOpen(true);
        manager->stopPlaylistThreads(playlists.lastKey());
    }

    // An Open of files of a supported kind that nothing can read (the fake
    // engine's tag reader reads none), or of a folder without any: the
    // "Temp" playlist goes again, the playlist shown before shows again,
    // the playing track plays on, and the user is told.
    void openOfUnreadableFilesChangesNothing_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file") << QStringList{"garbage.mp3"}
                                  << "Cannot play garbage.mp3: the file cannot be read, or it is damaged";
        // A file that holds another format than its name says is told so.
        QTest::newRow("an Ogg stream named .mp3")
            << QStringList{"ogg.mp3"} << "Cannot play ogg.mp3: the file is not in the format its name says";
        QTest::newRow("a picture named .ogg")
            << QStringList{"picture.ogg"}
            << "Cannot play picture.ogg: the file is not in the format its name says";
        QTest::newRow("an Ogg stream named .ogg")
            << QStringList{"stream.ogg"}
            << "Cannot play stream.ogg: the file cannot be read, or it is damaged";
        QTest::newRow("two files") << QStringList{"empty.mp3", "garbage.mp3"}
                                   << "Cannot play 2 files: they cannot be read, or they are damaged";
        QTest::newRow("a folder") << QStringList{"folder"}
                                  << "Nothing that can be played was found in folder";
        // A playlist file that gives nothing is told once, with the reason.
        QTest::newRow("a list too large")
            << QStringList{"huge.m3u"}
            << "Cannot open huge.m3u: playlist files larger than 64 MiB are not read";
        QTest::newRow("a list of addresses not played")
            << QStringList{"shares.m3u"}
            << "One entry of shares.m3u was left out: addresses other than local files and http(s) or ftp "
               "streams";
    }
    void openOfUnreadableFilesChangesNothing()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        // The playlist goes with its jobs; their end is no stray handle.
        QTest::failOnWarning(QRegularExpression("KcPlaylistManager::finishJob: unknown job"));
        load({{file("a.mp3")}});
        const ulong other = manager->createAudioPlaylist(QStringLiteral("Other"), false);
        QVERIFY(manager->setActivePlaylist(stored->playlistId));
        playFirst();
        settings->setTrackOpenAction(2); // a new temporary playlist, played at once
        settings->setStartPlayOnTrackOpen(true);
        const auto playlists = manager->playlists();
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        QDir(dir.path()).mkpath(QStringLiteral("folder"));
        QStringList paths;
        for (const QString &name : std::as_const(names))
            paths << (name == QLatin1String("folder") ? dir.filePath(name) : file(name));
        if (names.contains(QStringLiteral("huge.m3u")))
            QVERIFY(QFile::resize(file(QStringLiteral("huge.m3u")), 64 * 1024 * 1024 + 1));
        const QMap<QString, QByteArray> heads{
            {"ogg.mp3", QByteArray("OggS\0\x02", 6)},
            {"stream.ogg", QByteArray("OggS\0\x02", 6)},
            {"picture.ogg", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}};
        for (auto head = heads.cbegin(); head != heads.cend(); ++head) {
            QFile written(dir.filePath(head.key()));
            QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    written.write(head.value() + QByteArray(200, '\x7f')) > 0);
        }
        QFile shares(dir.filePath(QStringLiteral("shares.m3u")));
        if (names.contains(QStringLiteral("shares.m3u")))
            QVERIFY(shares.open(QIODevice::WriteOnly) && shares.write("smb://server/share/a.mp3\n") > 0);
        shares.close();
        openPaths(paths);
        // The player's clock sees the reading end.
        QTRY_VERIFY((tick(), errors.size() >= 1 && manager->playlists() == playlists));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).first().toString(), message);
        QCOMPARE(manager->playlists(), playlists);
        QCOMPARE(manager->selectedPlaylist(), other);
        QCOMPARE(manager->activePlaylist(), stored->playlistId);
        QCOMPARE(calls({"stop", "open"}), QStringList());
        QCOMPARE(engine->state(), int(StatePlaying));
    }

    // A folder on a share that does not answer, opened from a dialog: the
    // addition passes it over and tells it once, without a second word for
    // the nothing it brought; the playlists and the playing track stay.
    void aDeadShareIsToldOnce()
    {
        KC_RUN_INSIDE_DEAD_MOUNT(kctest::waitMs(90000));
        const QString dead = KcDeadMount::insidePath();
        load({{file("a.mp3")}});
        playFirst();
        settings->setTrackOpenAction(2); // a new temporary playlist, played at once
        settings->setStartPlayOnTrackOpen(true);
        const auto playlists = manager->playlists();
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        core->slotAddDirs({dead}, false, true, KcCoreEngine::ActionOpen);
        QTRY_VERIFY_WITH_TIMEOUT((tick(), errors.size() >= 1 && manager->playlists() == playlists),
                                 kctest::waitMs(60000));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).first().toString(),
                 QStringLiteral("Skipped %1: its disk or network share does not answer").arg(dead));
        QCOMPARE(manager->activePlaylist(), stored->playlistId);
        QCOMPARE(engine->state(), int(StatePlaying));
    }

    // An open of files that nothing reads, from a dialog or the command
    // line, makes no temporary playlist and leaves the playing track alone.
    void openOfUnsupportedFilesChangesNothing()
    {
        load({{file("a.mp3")}});
        playFirst();
        settings->setTrackOpenAction(2); // a new temporary playlist, played at once
        settings->setStartPlayOnTrackOpen(true);
        const auto playlists = manager->playlists();
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        core->slotAddFiles({file("notes.txt"), file("cover.jpg")}, true, KcCoreEngine::ActionOpen);
        openPaths({file("three.tta")});
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(0).first().toString(),
                 QStringLiteral("Cannot play 2 files, the first notes.txt: the player does not support their "
                                "format"));
        QCOMPARE(errors.at(1).first().toString(),
                 QStringLiteral("Cannot play three.tta: the player does not support its format"));
        QCOMPARE(manager->playlists(), playlists);
        QCOMPARE(manager->activePlaylist(), stored->playlistId);
        QCOMPARE(calls({"stop", "open"}), QStringList());
        QCOMPARE(engine->state(), int(StatePlaying));
    }

    // Files an addition skipped while it read others, and those that did
    // not answer, reach the display: how many, and the first.
    void skippedFilesAreCountedAndTheFirstNamed_data()
    {
        QTest::addColumn<bool>("unanswered");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << false << 1 << "Skipped cover.jpg: it is not audio, or it is damaged";
        QTest::newRow("three") << false << 3
                               << "Skipped 3 files that are not audio or are damaged, the first cover.jpg";
        // The share is named: the whole path.
        QTest::newRow("one unanswered")
            << true << 1
            << "Skipped " + dir.filePath("cover.jpg") + ": its disk or network share does not answer";
        QTest::newRow("three unanswered")
            << true << 3
            << "Skipped 3 files whose disk or network share does not answer, the first " +
                   dir.filePath("cover.jpg");
    }
    void skippedFilesAreCountedAndTheFirstNamed()
    {
        QFETCH(bool, unanswered);
        QFETCH(int, count);
        QFETCH(QString, message);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        auto *skipped = library::audio::KcAudioLibrary::instance()->skippedFiles();
        if (unanswered)
            Q_EMIT skipped->filesUnanswered(count, dir.filePath("cover.jpg"), nullptr);
        else
            Q_EMIT skipped->filesSkipped(count, dir.filePath("cover.jpg"), nullptr);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), message);
    }

    // Paths of the command line that do not exist are named to the user,
    // all in one message; the others are opened all the same.
    void missingPathsAreNamed()
    {
        load({{file("a.mp3")}});
        playFirst();
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        openPaths({dir.filePath("gone.mp3"), dir.filePath("gone")});
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).first().toString(), QStringLiteral("Cannot open %1, %2: no such file or folder")
                                                      .arg(dir.filePath("gone.mp3"), dir.filePath("gone")));
        QCOMPARE(calls({"stop", "open"}), QStringList());
        QCOMPARE(engine->state(), int(StatePlaying));
    }

    // An address opens as a file does, whichever way it comes: handed over
    // (a second start) or on the command line, from the Open dialog, or as
    // an entry of a playlist file; a station of the open action's new
    // playlist, played.
    void anAddressIsOpenedAsAStation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("entry");
        for (const char *address :
             {"http://radio.example/stream", "HTTPS://radio.example:8443/live", "ftp://host/a.mp3"}) {
            for (const char *entry : {"command line", "open", "playlist file"})
                QTest::addRow("%s, %s", entry, address)
                    << QString::fromLatin1(address) << QString::fromLatin1(entry);
        }
    }
    void anAddressIsOpenedAsAStation()
    {
        QFETCH(QString, address);
        QFETCH(QString, entry);
        load({{file("a.mp3")}});
        settings->setTrackOpenAction(2); // a new temporary playlist, played at once
        settings->setStartPlayOnTrackOpen(true);
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        if (entry == QLatin1String("open")) {
            core->slotAddFiles({address}, false, KcCoreEngine::ActionOpen);
        } else if (entry == QLatin1String("playlist file")) {
            QFile list(dir.filePath(QStringLiteral("station.m3u")));
            QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    list.write(address.toUtf8()) > 0);
            list.close();
            openPaths({list.fileName()});
        } else {
            openPaths({address});
        }
        QTRY_VERIFY(manager->playlists().size() == 2 &&
                    manager->itemCount(manager->playlists().lastKey()) == 1);
        QCOMPARE(errors.size(), 0);
        QCOMPARE(manager->itemCount(stored->playlistId), 1);
        const ulong opened = manager->playlists().lastKey();
        QTRY_COMPARE(manager->activePlaylist(), opened);
        const Item station = manager->item(opened, 0);
        QCOMPARE(station->file(), address);
        QCOMPARE(int(station->type()), int(TrackTypeStream));
        QTRY_VERIFY(calls({"open"}).contains(QStringLiteral("open(%1)").arg(address)));
        manager->stopPlaylistThreads(opened);
    }

    void theSameStreamTitleIsTakenOnce()
    {
        load({{QStringLiteral("http://radio.example/stream"), 0, 0, 3}});
        playFirst();
        QSignalSpy titles(core, &KcCoreEngine::signalPlayNewTrack);
        titles.clear();
        const QMap<KeTagName, QString> info{{TagArtist, "Nina"}, {TagTitle, "Song"}};
        engine->announceStreamInfo(info);
        engine->announceStreamInfo(info);
        QCOMPARE(titles.size(), 1);
        QCOMPARE(manager->currentAudioTrack()->title(), QStringLiteral("Song"));
    }

    // A station still connecting or buffering is stopped in the engine too,
    // although the engine calls it stopped: nothing of it goes on.
    void stopReachesAStationStillOpening_data()
    {
        QTest::addColumn<bool>("streamMade");
        QTest::newRow("connecting") << false;
        QTest::newRow("buffering") << true;
    }
    void stopReachesAStationStillOpening()
    {
        QFETCH(bool, streamMade);
        load({{QStringLiteral("http://radio.example/stream"), 0, 0, 3}});
        engine->openSucceeds = streamMade;
        engine->answersOpen = false;
        QVERIFY(core->slotPlayTrack(manager->item(stored->playlistId, 0)));
        QCOMPARE(engine->state(), int(StateStopped));
        engine->calls.clear();
        QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
        core->slotStop();
        QCOMPARE(calls({"stop", "open"}), QStringList({"stop()"}));
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(0).toInt(), int(StateStopped));
        // Stopped once: a second Stop has nothing left to end.
        core->slotStop();
        QCOMPARE(calls({"stop"}).size(), 1);
    }

    // A station that fails or is stopped shows itself again, not what it
    // last told; news of a station already stopped is dropped.
    void failedOrStoppedStationKeepsNoTitle_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::newRow("failed") << true;
        QTest::newRow("stopped, then a late title") << false;
    }
    void failedOrStoppedStationKeepsNoTitle()
    {
        QFETCH(bool, failed);
        load({{QStringLiteral("http://radio.example/stream"), 0, 0, 3}});
        playFirst();
        const auto track = manager->currentAudioTrack();
        const QMap<KeTagName, QString> info{
            {TagArtist, "Nina"}, {TagTitle, "Song"}, {TagBitRate, "128"}, {TagSampleRate, "44100"}};
        QSignalSpy errors(core, &KcCoreEngine::signalError);
        if (failed) {
            engine->announceStreamInfo(info);
            QCOMPARE(track->bitRate(), 128);
            engine->stop();
            Q_EMIT engine->connector.error(QStringLiteral("The station stopped sending"));
            QCOMPARE(errors.size(), 1);
        } else {
            engine->announceStreamInfo(info);
            core->slotStop();
            engine->announceStreamInfo(info);
        }
        QCOMPARE(track->title(), QString());
        QVERIFY(!track->artist());
        QCOMPARE(track->bitRate(), 0);
        QCOMPARE(track->sampleRate(), 0);
    }

    // A station's own name outlives the titles it tells, however its
    // playback ends (a file opened in its place, whose new playlist is
    // active before the station stops; Stop; a break; a quit while it
    // plays), and it is what is stored: the row reads it after a restart.
    // The titles come as the station connects, before it is ready and its
    // play is stored.
    void stationKeepsItsName_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("replaced by an Open") << "open";
        QTest::newRow("stopped") << "stop";
        QTest::newRow("broke off") << "break";
        QTest::newRow("quit while it plays") << "quit";
    }
    void stationKeepsItsName()
    {
        QFETCH(QString, end);
        load({{file("a.mp3")}}, {{file("c.mp3")}});
        QVERIFY(manager->addStation(stored->playlistId, QStringLiteral("Radio Nina"),
                                    QStringLiteral("http://radio.example/stream")));
        const Item station = manager->item(stored->playlistId, 1);
        const auto track = station->entity().dynamicCast<sdk::library::audio::KiAudioTrack>();
        // The station's stored row: its name, title, artist, bit rate, plays.
        const auto storedRow = [&] {
            kdb::KcTransaction reading(stored->db, kdb::KcTransaction::Mode::Read);
            const auto row = reading.connection().prepare(
                "SELECT station, title, artist, bitRate, playsCount FROM \"KcAudioTrack\" WHERE file = ?");
            row->bindText(station->file());
            QStringList values;
            for (int column = 0; column < 5 && (column > 0 || row->step()); ++column)
                values << (row->isNull(column) ? QStringLiteral("NULL") : row->text(column));
            reading.commit();
            return values;
        };
        engine->answersOpen = false;
        QVERIFY(core->slotPlayTrack(station));
        engine->announceStreamInfo({{TagArtist, "Nina"}, {TagTitle, "Song"}, {TagBitRate, "128"}});
        Q_EMIT engine->connector.readyToPlay();
        engine->answersOpen = true;
        QCOMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(station->title(), QStringLiteral("Song"));
        // The play is stored while the station shows the song.
        QTRY_COMPARE(storedRow().value(4), QStringLiteral("1"));
        if (end == QLatin1String("open")) {
            // Into the other playlist, which becomes the active one.
            QVERIFY(manager->setSelectedPlaylist(stored->otherId));
            settings->setTrackOpenAction(1);
            settings->setStartPlayOnTrackOpen(true);
            core->slotAddFiles({file("d.mp3")}, false, KcCoreEngine::ActionOpen);
            Q_EMIT manager->playlistItemAdded(stored->otherId, manager->item(stored->otherId, 0));
            QTRY_COMPARE(engine->state(), int(StatePlaying));
            QCOMPARE(manager->currentItem()->file(), dir.filePath("c.mp3"));
            settings->setTrackOpenAction(2);
            // The reading of d.mp3 ends (the fake engine reads no file).
            QTRY_VERIFY(!manager->isProcessing());
        } else if (end == QLatin1String("stop")) {
            core->slotStop();
        } else if (end == QLatin1String("break")) {
            engine->stop();
            Q_EMIT engine->connector.error(QStringLiteral("The station stopped sending"));
        }
        if (end != QLatin1String("quit")) {
            QVERIFY(station->title().isEmpty());
            QVERIFY(!track->artist());
            QCOMPARE(track->bitRate(), 0);
        }
        library::audio::KcAudioLibrary::instance()->stopAllThreads();
        QCOMPARE(storedRow(), QStringList({"Radio Nina", "NULL", "NULL", "0", "1"}));
        if (end == QLatin1String("quit"))
            core->slotStop();
    }

    // A stream shows the time since it began to play, with or without a
    // title, and a new title does not restart the clock.
    void theStreamClockRunsFromItsStart()
    {
        load({{QStringLiteral("http://radio.example/stream"), 0, 0, 3}});
        playFirst();
        QSignalSpy progress(core, &KcCoreEngine::signalProgressChanged);
        tick();
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.at(0).at(0).toInt(), 0);
        QTest::qWait(1100);
        engine->announceStreamInfo({{TagTitle, "Next song"}});
        tick();
        QCOMPARE(progress.size(), 2);
        QVERIFY(progress.at(1).at(0).toInt() >= 1);
    }

    void soundSettingsReachTheEngineInOrder()
    {
        settings->setVolume(50);
        QCOMPARE(calls({"setSmooth", "setFadeIn", "setDevice", "setMuted", "setVolume", "setBalance",
                        "setChannels"}),
                 QStringList({"setSmoothVolumeChanging(1)", "setFadeIn(1,1000)", "setDevice(-1)",
                              "setMuted(0)", "setVolume(0.5)", "setBalance(0)", "setChannelsInversion(0)"}));
        engine->calls.clear();
        settings->setEffectValue(32, 7);
        QCOMPARE(calls({"setEffectValue"}),
                 QStringList({"setEffectValue(1,0)", "setEffectValue(2,0)", "setEffectValue(4,0)",
                              "setEffectValue(8,0)", "setEffectValue(16,0)", "setEffectValue(64,0)"}));
        QCOMPARE(calls({"setEffectEnabled"}).size(), 6);
    }

    // Plug-in records cut short are named on screen once, not dropped
    // silently; the records the plug-in manager took replace them in the
    // settings, so that applying them again tells nothing.
    void damagedPluginRecordsAreTold()
    {
        QSignalSpy notices(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
        const QByteArray damaged("\0\0\0\x10{12345678", 13);
        settings->setPluginsData(damaged);
        core->applySettings(PluginsPart);
        QTRY_COMPARE(notices.size(), 1);
        QVERIFY(notices.first().at(1).toString().contains("Plugins/PluginsData"));
        QCOMPARE(settings->pluginsData(), KcPluginManager::instance()->saveSettings(false));
        QVERIFY(settings->pluginsData() != damaged);
        settings->setPluginsData(QByteArray());
    }

    // Resume at start, three starts after a quit while paused 42 s into
    // item 1 (which starts 10 s into its file): each start shows it paused
    // at its place, with its time, and keeps what the next start resumes;
    // nothing was heard, so no play is counted until Play.
    void startupResumesPausedWithoutAPlay()
    {
        load({{file("a.mp3")}, {file("b.mp3"), 200, 10000}});
        settings->setStartupBehavior(3);
        settings->setActivePlaylist(int(stored->playlistId));
        settings->setPlaybackStatus(StatePaused);
        settings->setCurrentTrackPosition(42000);
        for (int start = 1; start <= 3; ++start) {
            // A new run's playlists have no current row; the row stored
            // is the one the last run left.
            manager->setCurrentIndex(-1);
            settings->setCurrentTrack(1);
            engine->calls.clear();
            QSignalSpy states(core, &KcCoreEngine::signalPlaybackStateChanged);
            QSignalSpy progress(core, &KcCoreEngine::signalProgressChanged);
            QSignalSpy newTrack(core, &KcCoreEngine::signalPlayNewTrack);
            core->applySettings(AllParts);
            QTRY_COMPARE(core->playbackState(), int(StatePaused));
            QCOMPARE(calls({"open", "setPosition", "play"}),
                     QStringList({"open(" + dir.filePath("b.mp3") + ")", "setPosition(52000,3)"}));
            QVERIFY(!states.isEmpty() && !progress.isEmpty());
            QCOMPARE(states.last().first().toInt(), int(StatePaused));
            QCOMPARE(progress.last().first().toInt(), 42);
            QCOMPARE(newTrack.count(), 1);
            for (int tick = 0; tick < 3; ++tick)
                this->tick();
            QCOMPARE(progress.last().first().toInt(), 42);
            const Item item = manager->item(stored->playlistId, 1);
            QCOMPARE(manager->currentItem(), item);
            QCOMPARE(item->playsCount(), 0);
            QVERIFY(!item->lastPlays().isValid());
            QCOMPARE(settings->playbackStatus(), int(StatePaused));
            QCOMPARE(settings->currentTrackPosition(), 42000);
            // The quit: the process ends, and the next start reads the
            // playlists again.
            {
                const QSignalBlocker quiet(&engine->connector);
                core->slotStop();
            }
            QVERIFY(!engine->isOpened());
            manager->loadPlaylists();
            QVERIFY(manager->setActivePlaylist(stored->playlistId));
        }

        // Play goes on from the place, and counts the play once.
        manager->setCurrentIndex(-1);
        settings->setCurrentTrack(1);
        core->applySettings(AllParts);
        QTRY_COMPARE(core->playbackState(), int(StatePaused));
        engine->calls.clear();
        QVERIFY(core->slotPlay());
        QCOMPARE(engine->state(), int(StatePlaying));
        QCOMPARE(calls({"setPosition", "play"}), QStringList({"play()"}));
        const Item item = manager->item(stored->playlistId, 1);
        QCOMPARE(item->playsCount(), 1);
        QVERIFY(item->lastPlays().isValid());
        core->slotPause();
        QVERIFY(core->slotPlay());
        QCOMPARE(item->playsCount(), 1);
        core->slotStop();
        settings->setStartupBehavior(1);
    }

    // Settings that name no playlist that exists (reset, deleted, or a
    // temporary playlist gone with the last run): the active playlist is
    // the selected one, never none.
    void selectedPlaylistIsOneThatExists_data()
    {
        QTest::addColumn<int>("storedId");
        QTest::newRow("settings reset") << -1;
        QTest::newRow("playlist gone") << 999999;
    }

    void selectedPlaylistIsOneThatExists()
    {
        QFETCH(int, storedId);
        load({{file("a.mp3")}});
        const ulong other = manager->createPlaylist(QStringLiteral("Other"), 1);
        QCOMPARE(manager->selectedPlaylist(), other);
        settings->setActivePlaylist(int(ulong(stored->playlistId)));
        settings->setCurrentPlaylist(storedId);
        core->applySettings(PlaylistPart);
        QCOMPARE(manager->activePlaylist(), ulong(stored->playlistId));
        QCOMPARE(manager->selectedPlaylist(), ulong(stored->playlistId));
        QVERIFY(manager->removePlaylist(other));
    }
};

QTEST_MAIN(TestKcCoreEngine)
#include "tst_kccoreengine.moc"
