// What the GUI engine shows for the current item and each playback state,
// and how its sound controls store what the user changes.
#include "guienginefixture.h"

#include "common/kcplaintext.h"
#include "core/kcplayersettings.h"
#include "core/kcvisualizationmanager.h"
#include "gui/kcguiengine.h"
#include "gui/trayframes.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "library/db/kcdatabase.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/playlisttemplate.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kctesttime.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>

using playlist::KcPlaylistManager;
using Track = StoredPlaylist::Track;

// Puts tracks, channel states, messages and control changes into a GUI engine and checks the
// signals it emits, the tray icon and tooltip, and the stored settings. A test usually loads a
// playlist through the fixture, attaches its signal spies, calls a slot by name and then reads the
// spies; a spy attached later leaves out what the preparation emitted. The fixture and the engine
// are shared by the tests, so those that depend on a starting state set it up first.
Q_DECLARE_METATYPE(StoredPlaylist::Track)

class TestKcGuiEnginePlayback : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    // Copied from the fixture in initTestCase() and null before that; this class never deletes it.
    KcGuiEngine *gui = nullptr;

    // Calls a slot by its name at run time. A name or argument list that fits no slot makes
    // invokeMethod() return false and is reported as a failure, so renaming a slot shows up here
    // and not in the compiler.
    void invoke(const char *slot) { QVERIFY(QMetaObject::invokeMethod(gui, slot)); }
    void invoke(const char *slot, int value)
    {
        QVERIFY(QMetaObject::invokeMethod(gui, slot, Q_ARG(int, value)));
    }

    // Finds the icon among the engine's child objects, null when there is none. initTestCase()
    // checks it once, and the tests then use it without asking again.
    QSystemTrayIcon *trayIcon() const { return gui->findChild<QSystemTrayIcon *>(); }

    // Builds the picture a tray frame should give. The size of 32x32 and the ARGB32 format match
    // those the tests use when they read the shown icon back, as images of another size or format
    // would not compare equal.
    static QImage trayFrameImage(int frame)
    {
        return trayframes::trayFrame(QPixmap(QStringLiteral(":/tray.png")), frame)
            .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<GuiEngineFixture>();
        gui = fixture->gui;
        QVERIFY(trayIcon());
    }

    void display_data()
    {
        // Track can be a column because it is declared as a metatype above.
        QTest::addColumn<Track>("track");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QTime>("trackTime");
        QTest::addColumn<int>("maxProgress");
        QTest::addColumn<QString>("timeText");
        // Bytes divided by 1048576: 5242880 gives 5. The 3 GiB row passes the int -1073741824,
        // which read as unsigned is 3221225472 and gives 3072.
        QTest::addColumn<float>("mebibytes");
        // 200 s are 3 min 20 s. Below one hour the text has two spaces in front where the hours
        // would begin.
        QTest::newRow("file of 200 s")
            << Track{"/music/a.mp3", 200} << 5242880 << QTime(0, 3, 20) << 200 << "  03:20" << 5.0f;
        QTest::newRow("one hour") << Track{"/music/a.mp3", 3600} << 0 << QTime(1, 0) << 3600 << "01:00:00"
                                  << 0.0f;
        // Above 2 GiB the size is read as unsigned.
        QTest::newRow("3 GiB") << Track{"/music/a.mp3", 200} << int(3221225472LL - 4294967296LL)
                               << QTime(0, 3, 20) << 200 << "  03:20" << 3072.0f;
        // Type 3 is a stream. Its length of 0 gives an invalid track time, a progress maximum of 0
        // and dashes for the time.
        QTest::newRow("stream") << Track{"http://radio.example/live", 0, 0, 3} << 0 << QTime() << 0 << "--:--"
                                << 0.0f;
    }
    // Fills the loaded track with known values, has the engine refresh once and reads the first
    // emission of each signal.
    void display()
    {
        QFETCH(Track, track);
        QFETCH(int, fileSize);
        fixture->load({track});
        const auto item = fixture->item(0);
        // The setters for artist, album and rates belong to the audio track, not to the playlist
        // item; the cast gives null for an entity of another kind.
        const auto audio = qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity());
        QVERIFY(audio);
        auto artist = QSharedPointer<library::audio::KcAudioArtist>::create();
        artist->setName(QStringLiteral("Artist"));
        auto album = QSharedPointer<library::audio::KcAudioAlbum>::create();
        album->setTitle(QStringLiteral("Album"));
        audio->setArtist(artist);
        audio->setAlbum(album);
        audio->setBitRate(320);
        audio->setSampleRate(44100);
        item->setFileSize(fileSize);

        // The spies are attached after the item has been filled, so the first recorded value of
        // each comes from the refresh below.
        QSignalSpy trackTime(gui, &KcGuiEngine::signalSetTrackTime);
        QSignalSpy maxProgress(gui, &KcGuiEngine::signalSetMaxProgress);
        QSignalSpy timeText(gui, &KcGuiEngine::signalSetTrackTimeInfo);
        QSignalSpy size(gui, &KcGuiEngine::signalSetFileSize);
        QSignalSpy creepLine(gui, &KcGuiEngine::signalSetCrepLineText);
        QSignalSpy bitrate(gui, &KcGuiEngine::signalSetBitrate);
        QSignalSpy frequency(gui, &KcGuiEngine::signalSetFrequency);
        QSignalSpy artistInfo(gui, &KcGuiEngine::signalSetArtistInfo);
        QSignalSpy albumInfo(gui, &KcGuiEngine::signalSetAlbumInfo);
        QSignalSpy cover(gui, &KcGuiEngine::signalSetCoverInfo);
        QSignalSpy status(gui, &KcGuiEngine::signalSetPlaybackStatus);
        QSignalSpy copyEnabled(gui, &KcGuiEngine::signalSetCopyEnabled);
        invoke("onRefreshTrackInfo");

        QTEST(trackTime.value(0).at(0).toTime(), "trackTime");
        QTEST(maxProgress.value(0).at(0).toInt(), "maxProgress");
        QTEST(timeText.value(0).at(0).toString(), "timeText");
        QTEST(size.value(0).at(0).toFloat(), "mebibytes");
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        // The expected text is made from the template in the settings, the stream one for type 3,
        // so the test holds whatever those templates contain.
        const QString creepLineTemplate = track.type == 3 ? settings->creeplineStreamTrackTemplate()
                                                          : settings->creeplineStandardTrackTemplate();
        QCOMPARE(creepLine.value(0).at(0).toString(),
                 playlist::formatTemplate(playlist::templateTags(creepLineTemplate), item));
        QCOMPARE(bitrate.value(0).at(0).toInt(), 320);
        // 44100 Hz are sent as 44, in whole kHz.
        QCOMPARE(frequency.value(0).at(0).toInt(), 44);
        QCOMPARE(artistInfo.value(0).at(0).toString(), QStringLiteral("Artist"));
        QCOMPARE(albumInfo.value(0).at(0).toString(), QStringLiteral("Album"));
        // The album was given no cover; the signal is still sent, with a null pixmap.
        QVERIFY(cover.value(0).at(0).value<QPixmap>().isNull());
        // The tooltip has a fixed template of its own, independent of the creep line's settings,
        // and its text also passes through kcplaintext::toolTip().
        QCOMPARE(trayIcon()->toolTip(), kcplaintext::toolTip(playlist::formatTemplate(
                                            playlist::templateTags("{TL} - {AT} ({LH})"), item)));
        // Nothing plays: the stopped picture, the buttons disabled.
        QCOMPARE(status.value(0), QVariantList({0, 0}));
        QCOMPARE(copyEnabled.value(0).at(0).toBool(), false);
    }

    void nothingCurrentShowsNothing()
    {
        fixture->load({{"/music/a.mp3"}});
        // Index -1 leaves the playlist without a current item. The refresh and the position
        // preview must both cope with that and leave the title and the scrolling text alone.
        KcPlaylistManager::instance()->setCurrentIndex(-1);
        QSignalSpy title(gui, &KcGuiEngine::signalSetTitleInfo);
        QSignalSpy creepLine(gui, &KcGuiEngine::signalSetCrepLineText);
        invoke("onRefreshTrackInfo");
        invoke("slotPreviewPosition", 10);
        QCOMPARE(title.size(), 0);
        QCOMPARE(creepLine.size(), 0);
    }

    void states_data()
    {
        // States run from 1 (stopped) to 4 (stalled). Where the icon changes, its frame is the
        // state plus one: playing is state 2 and frame 3.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("frame"); // 0: the icon stays
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("capture");
        // True where the state also sends the capture button its released position.
        QTest::addColumn<bool>("released");
        QTest::addColumn<bool>("rendering");
        QTest::addColumn<bool>("messageEnds"); // a "Connecting..." or "Buffering" message
        QTest::newRow("stopped") << 1 << 2 << false << false << true << false << true;
        // The one state in which capture is enabled and the visualization runs, so the capture
        // button is left as it is.
        QTest::newRow("playing") << 2 << 3 << true << true << false << true << true;
        // Pausing keeps file removal enabled but releases the capture button, and a message on the
        // creep line stays.
        QTest::newRow("paused") << 3 << 4 << true << false << true << false << false;
        QTest::newRow("stalled") << 4 << 0 << false << false << false << false << false;
    }
    // Brings the engine into the playing state, puts a message on the creep line, then changes to
    // the state of the row and compares what was sent with the table.
    void states()
    {
        QFETCH(int, state);
        QFETCH(int, frame);
        fixture->load({{"/music/a.mp3"}});
        // Each row starts from playing, so that the icon is known to be frame 3 before the change.
        invoke("slotChannelStateChanged", 2);
        // Set by hand, so that a state which clears the tooltip can be told from one which leaves
        // it.
        trayIcon()->setToolTip(QStringLiteral("a.mp3"));
        QSignalSpy status(gui, &KcGuiEngine::signalSetPlaybackStatus);
        QSignalSpy enabled(gui, &KcGuiEngine::signalSetRemoveFileEnabled);
        QSignalSpy capture(gui, &KcGuiEngine::signalSetCaptureEnabled);
        QSignalSpy button(gui, &KcGuiEngine::signalSetCaptureButtonState);
        QSignalSpy trackTime(gui, &KcGuiEngine::signalSetTrackTime);
        QSignalSpy creepLine(gui, &KcGuiEngine::signalSetCrepLineText);
        // Two messages stand on the creep line when the state changes. The spy for its resumption
        // is attached only after them, so it counts what the state change alone causes.
        invoke("onConnecting");
        invoke("onBufferingProgress", 75);
        QSignalSpy resumed(gui, &KcGuiEngine::signalCreepLineResumeMove);
        invoke("slotChannelStateChanged", state);
        // Stopping or starting to play ends the message at once: a station
        // reports buffering only up to its pre-buffer, never its end.
        QFETCH(bool, messageEnds);
        QCOMPARE(resumed.size(), messageEnds ? 1 : 0);

        QTEST(KcVisualizationManager::instance()->isEnabled(), "rendering");
        const QImage icon =
            trayIcon()->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        // Frame 0 means no change, so the icon is then compared with frame 3, set by the playing
        // state above.
        QCOMPARE(icon, trayFrameImage(frame ? frame : 3));
        // A stalled channel sends no status and touches no buttons. The checks below read a first
        // emission and do not apply to it.
        if (frame == 0) {
            QCOMPARE(status.size(), 0);
            QCOMPARE(enabled.size(), 0);
            QCOMPARE(button.size(), 0);
            return;
        }
        // The status counts from 0 where the state counts from 1: paused is state 3 and is sent as
        // 2.
        QCOMPARE(status.value(0), QVariantList({0, state - 1}));
        QTEST(enabled.value(0).at(0).toBool(), "enabled");
        QTEST(capture.value(0).at(0).toBool(), "capture");
        QFETCH(bool, released);
        QCOMPARE(button.size(), released ? 1 : 0);
        if (released)
            QCOMPARE(button.value(0).at(0).toBool(), false);
        // Stopped clears the display and the tooltip.
        QCOMPARE(trackTime.isEmpty(), state != 1);
        QCOMPARE(creepLine.isEmpty(), state != 1);
        // The last values are compared, as they are what remains on display after stopping.
        if (state == 1) {
            QCOMPARE(trackTime.last().at(0).toTime(), QTime(0, 0));
            QCOMPARE(creepLine.last().at(0).toString(), QString());
        }
        // The text set above survives in the other states.
        QCOMPARE(trayIcon()->toolTip().isEmpty(), state == 1);
    }

    // The engine is chosen after the interface is built: the shown icon
    // leaves the "no engine" frame for the stopped one.
    void engineChoiceShowsItsState()
    {
        invoke("slotChannelStateChanged", 4);
        // The fixture's pointer is moved to the new engine along with the plugin manager, so that
        // later use of fixture->sound reaches the engine in use.
        fixture->sound = new FakeSoundEngine;
        QVERIFY(KcPluginManager::instance()->setSoundEngine(fixture->sound));
        const QImage icon =
            trayIcon()->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        // Frame 2 is the stopped one, as in states_data().
        QCOMPARE(icon, trayFrameImage(2));
    }

    void creepLineMessages_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message"); // empty: the scrolling text resumes
        // 100 % ends the buffering: no text is shown and the scrolling resumes.
        QTest::newRow("buffering done") << QByteArray("onBufferingProgress") << 100 << QString();
        QTest::newRow("buffering") << QByteArray("onBufferingProgress") << 50 << "Buffering 50%";
        // Values below zero are shown as 0.
        QTest::newRow("buffering below zero") << QByteArray("onBufferingProgress") << -5 << "Buffering 0%";
        QTest::newRow("volume") << QByteArray("slotVolumeChanged") << 80 << "Volume [80%]";
        // The sign turns into a side: -25 is shown as 25 % to the left.
        QTest::newRow("balance") << QByteArray("slotBalanceChanged") << -25 << "Balance [L +25%]";
        QTest::newRow("effect") << QByteArray("slotEqEchoChanged") << 10
                                << "This effect is not supported in beta version!";
        // Position 100 of a 200 s track: 100 s are 01:40, the 100 s left are -01:40, and the total
        // is 03:20.
        QTest::newRow("preview") << QByteArray("slotPreviewPosition") << 100
                                 << "Position [01:40 (-01:40) / 03:20]";
    }
    // Each slot call must emit exactly one of two signals once: the one that shows a message or
    // the one that resumes the scrolling text.
    void creepLineMessages()
    {
        QFETCH(QByteArray, slot);
        QFETCH(int, value);
        QFETCH(QString, message);
        // The length of 200 s matters to the preview row, which shows the remaining and the total
        // time.
        fixture->load({{"/music/a.mp3", 200}});
        QSignalSpy shown(gui, &KcGuiEngine::signalShowCrepLineInfo);
        QSignalSpy resumed(gui, &KcGuiEngine::signalCreepLineResumeMove);
        invoke(slot.constData(), value);
        QCOMPARE(resumed.size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(shown.at(0).at(0).toString(), message);
    }

    // A failed station's message shows, and so does the station again in
    // place of what it told; a failed file only shows the message. The stop
    // that follows leaves the message standing.
    void errorShowsItsMessage_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("type");
        QTest::newRow("station") << "http://radio.example/stream" << 3;
        QTest::newRow("file") << "/music/a.mp3" << 1;
    }
    void errorShowsItsMessage()
    {
        QFETCH(QString, location);
        QFETCH(int, type);
        fixture->load({{location, 0, 0, type}});
        KcPlaylistManager::instance()->setCurrentIndex(0);
        QSignalSpy shown(gui, &KcGuiEngine::signalShowCrepLineInfo);
        QSignalSpy bitRate(gui, &KcGuiEngine::signalSetBitrate);
        QSignalSpy title(gui, &KcGuiEngine::signalSetTitleInfo);
        QSignalSpy resumed(gui, &KcGuiEngine::signalCreepLineResumeMove);
        invoke("onConnecting");
        // Drops the message from onConnecting(), so that the error's is the only one counted. The
        // other spies are not cleared, so their counts below also cover the connecting step.
        shown.clear();
        QVERIFY(QMetaObject::invokeMethod(gui, "onError", Q_ARG(QString, "The station does not answer")));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("The station does not answer"));
        // Only a station is shown again, which sends its bit rate and title once each; for a file
        // neither is sent.
        QCOMPARE(bitRate.size(), type == 3 ? 1 : 0);
        QCOMPARE(title.size(), type == 3 ? 1 : 0);
        // In states() a stop ends the "Connecting..." message and resumes the scrolling. Here the
        // error has taken its place, so the same stop must resume nothing.
        invoke("slotChannelStateChanged", 1);
        QCOMPARE(resumed.size(), 0);
    }

    // Calls the slots behind the sound controls and reads each value back from the shared player
    // settings.
    void controlsStoreTheirSettings()
    {
        KcPlayerSettings *settings = KcPlayerSettings::instance();
        invoke("slotBalanceChanged", 25);
        QCOMPARE(settings->balance(), 25);
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeRepeat", Q_ARG(bool, true)));
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeShuffle", Q_ARG(bool, true)));
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeEqualizerEnabled", Q_ARG(bool, true)));
        QVERIFY(settings->repeat() && settings->shuffle() && settings->equalizerEnabled());
        // Switched off again, so that repeat, shuffle and the equalizer do not carry over into
        // later tests.
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeRepeat", Q_ARG(bool, false)));
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeShuffle", Q_ARG(bool, false)));
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeEqualizerEnabled", Q_ARG(bool, false)));
    }

    // The volume slider and the mute button wired as the skin wires them:
    // a volume change while muted leaves slider and stored volume equal.
    // A rating is stored off the GUI thread: the stars show it only once the
    // database took it; one it refused is taken back, and the loss logged.
    void ratingShownOnceStored_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("stored") << true;
        QTest::newRow("refused") << false;
    }
    // Rates the current track and follows the value through three places: the signal for the
    // stars, the item in memory and the row in the database. All three must agree, with 4 when
    // stored and with the former 0 when refused.
    void ratingShownOnceStored()
    {
        QFETCH(bool, writable);
        fixture->load({{"/music/a.mp3"}});
        const auto item = fixture->item(0);
        // The trigger aborts updates of the track table only; reading it still works, as the query
        // at the end needs. The block commits and closes the transaction before the rating is
        // changed, so the trigger is already in force for the write.
        if (!writable) {
            kdb::KcTransaction transaction(fixture->database());
            transaction.connection()
                .prepare("CREATE TRIGGER readonly BEFORE UPDATE ON \"KcAudioTrack\" "
                         "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
                ->step();
            transaction.commit();
            // Besides keeping the warning out of the log, this makes the test fail if the warning
            // never comes. The expected text also shows that the write is tried twice.
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral(
                    "^KcTrackWriter::store: the track .*a.mp3 was not stored after a second try")));
        }
        QSignalSpy shown(gui, &KcGuiEngine::signalSetRatingInfo);
        invoke("onChangeCurrentTrackRating", 4);
        // Nothing may be shown yet: the result arrives through the event loop, which does not run
        // before the wait below.
        QCOMPARE(shown.count(), 0);
        QVERIFY(shown.wait(kctest::waitMs(10000)));
        QCOMPARE(shown.count(), 1);
        // A refused rating also gives one signal, which carries the old value and so takes the
        // stars back.
        const int expected = writable ? 4 : 0;
        QCOMPARE(shown.first().at(0).toInt(), expected);
        QCOMPARE(item->rating(), expected);
        // Reads the database itself, since the item alone could hold a value that was never
        // stored. The query has no condition and takes the first row.
        kdb::KcTransaction reading(fixture->database(), kdb::KcTransaction::Mode::Read);
        auto query = reading.connection().prepare("SELECT \"rating\" FROM \"KcAudioTrack\"");
        QVERIFY(query->step());
        QCOMPARE(query->integer(0), expected);
    }

    // Mutes at volume 80 and then sets 85. The change has to lift the mute and win over the old
    // volume, in the widgets as in the settings.
    void volumeChangeWhileMuted()
    {
        QSlider slider;
        slider.setRange(0, 100);
        QCheckBox box;
        // Used through the base class, as only the checked state and its toggled() signal matter.
        QAbstractButton *mute = &box;
        // The wiring forms a circle: signalMute checks the button, whose toggled() calls onMute().
        // It comes to rest because Qt emits toggled() only when the checked state really changes.
        connect(gui, &KcGuiEngine::signalVolumeChanged, &slider, &QSlider::setValue);
        connect(gui, &KcGuiEngine::signalMute, mute, &QAbstractButton::setChecked);
        connect(mute, &QAbstractButton::toggled, gui,
                [this](bool on) { QMetaObject::invokeMethod(gui, "onMute", Q_ARG(bool, on)); });
        invoke("slotVolumeChanged", 80);
        mute->setChecked(true);
        // Muting moves the slider to 0 through signalVolumeChanged.
        QCOMPARE(slider.value(), 0);
        QVERIFY(KcPlayerSettings::instance()->mute());

        // Unmuting comes from the engine here: signalMute unchecks the button, which calls
        // onMute() in turn. That inner call must not bring back the 80 from before the mute.
        invoke("slotVolumeChanged", 85);
        QVERIFY(!mute->isChecked());
        QVERIFY(!KcPlayerSettings::instance()->mute());
        QCOMPARE(KcPlayerSettings::instance()->volume(), 85);
        QCOMPARE(slider.value(), 85);
        // The engine outlives these two local widgets, so its connections to them are cut. The one
        // to the lambda has the button as its sender and ends with it.
        disconnect(gui, nullptr, &slider, nullptr);
        disconnect(gui, nullptr, mute, nullptr);
    }
};

// With Qt Widgets in use this macro creates a QApplication, which the slider, the check box and
// the pixmaps need.
QTEST_MAIN(TestKcGuiEnginePlayback)
#include "tst_kcguiengineplayback.moc"
