// The GUI engine's playlist and file operations: totals of the selected
// playlist, deleting the playing file, saving a captured stream, stations.
#include "guienginefixture.h"

#include "core/kcfailurenotices.h"
#include "gui/kcguiengine.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "tests/fixtures/fakesoundengine.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include <sys/stat.h>

#include <atomic>
#include <thread>

using playlist::KcPlaylistManager;
using Track = StoredPlaylist::Track;

class TestKcGuiEnginePlaylist : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    KcGuiEngine *gui = nullptr;
    ScriptedBoxes boxes;
    KcPlaylistManager *manager = nullptr;

    void invoke(const char *slot) { QVERIFY(QMetaObject::invokeMethod(gui, slot)); }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Presses record and writes sound into the recording's temporary file;
    // that file's name, or empty when no recording started.
    QString startRecording(const QByteArray &sound)
    {
        if (!QMetaObject::invokeMethod(gui, "onChangeRecordState", Q_ARG(bool, true)))
            return QString();
        auto *recording = gui->findChild<QTemporaryFile *>();
        if (!recording)
            return QString();
        recording->write(sound);
        recording->flush();
        return recording->fileName();
    }

    QStringList opened() const
    {
        QStringList result;
        for (const QString &call : std::as_const(fixture->sound->calls))
            if (call.startsWith(QLatin1String("open(")))
                result << call;
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<GuiEngineFixture>();
        gui = fixture->gui;
        manager = KcPlaylistManager::instance();
        KiModalBoxes::setCurrent(&boxes);
    }

    void cleanupTestCase() { KiModalBoxes::setCurrent(nullptr); }

    void init()
    {
        boxes = ScriptedBoxes();
        fixture->sound->calls.clear();
    }

    void totals_data()
    {
        QTest::addColumn<QList<Track>>("tracks");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("time");
        QTest::newRow("one hour") << QList<Track>{{"/music/a.mp3", 3600}} << 1536 << "1"
                                  << "1.50 Kb"
                                  << "01:00:00";
        QTest::newRow("100 hours") << QList<Track>{{"/music/a.mp3", 180000}, {"/music/b.mp3", 180000}} << 0
                                   << "2"
                                   << "0.00 B"
                                   << "100:00:00";
    }
    void totals()
    {
        QFETCH(QList<Track>, tracks);
        QFETCH(int, fileSize);
        fixture->load(tracks);
        fixture->item(0)->setFileSize(fileSize);
        QSignalSpy count(gui, &KcGuiEngine::signalSetTracksCount);
        QSignalSpy size(gui, &KcGuiEngine::signalSetTracksSize);
        QSignalSpy time(gui, &KcGuiEngine::signalSetTracksTime);
        QVERIFY(QMetaObject::invokeMethod(gui, "onSelectedPlaylistChanged",
                                          Q_ARG(ulong, fixture->playlistId + 1)));
        QVERIFY(
            QMetaObject::invokeMethod(gui, "onSelectedPlaylistChanged", Q_ARG(ulong, fixture->playlistId)));
        QTRY_COMPARE(count.size(), 1);
        QTEST(count.at(0).at(0).toString(), "count");
        QTEST(size.at(0).at(0).toString(), "size");
        QTEST(time.at(0).at(0).toString(), "time");
    }

    // During an addition the totals follow at most once per interval: a
    // burst of changes between two turns of the event loop gives the
    // immediate values and one settled computation.
    void totalsOfABurstAreComputedTwice()
    {
        fixture->load({{"/music/a.mp3", 60}});
        QTest::qWait(200);
        QSignalSpy count(gui, &KcGuiEngine::signalSetTracksCount);
        for (int i = 0; i < 50; ++i)
            QVERIFY(QMetaObject::invokeMethod(gui, "onSelectedPlaylistChanged",
                                              Q_ARG(ulong, fixture->playlistId)));
        QCOMPARE(count.size(), 1);
        QTRY_COMPARE(count.size(), 2);
        QTest::qWait(200);
        QCOMPARE(count.size(), 2);
    }

    // The playlist moves on while the question is open: only the file that
    // played when the user was asked is deleted.
    void deleteThePlayingFile_data()
    {
        QTest::addColumn<bool>("advance");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("playsNext");
        QTest::newRow("yes") << false << QMessageBox::Yes << QStringList{"b.mp3", "c.mp3"} << 2 << true;
        QTest::newRow("track changed, yes")
            << true << QMessageBox::Yes << QStringList{"b.mp3", "c.mp3"} << 2 << false;
        QTest::newRow("no") << false << QMessageBox::No << QStringList{"a.mp3", "b.mp3", "c.mp3"} << 3
                            << false;
    }
    void deleteThePlayingFile()
    {
        QFETCH(bool, advance);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, remaining);
        const QString folder = fixture->dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QDir().mkpath(folder);
        QStringList files;
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
            QFile touch(folder + '/' + QLatin1String(name));
            QVERIFY(touch.open(QIODevice::WriteOnly));
            files << touch.fileName();
        }
        fixture->load({{files.at(0)}, {files.at(1)}, {files.at(2)}});
        boxes.answer = [this, advance, answer] {
            if (advance)
                manager->setCurrentIndex(1);
            return answer;
        };
        invoke("onRemoveCurrentTrackFromFileSystem");
        QCOMPARE(boxes.calls, QStringList{"Confirm delete"});
        QCOMPARE(QDir(folder).entryList(QDir::Files), remaining);
        QTEST(manager->itemCount(fixture->playlistId), "items");
        QFETCH(bool, playsNext);
        QCOMPARE(opened(), playsNext ? QStringList{"open(" + files.at(1) + ")"} : QStringList());
    }

    void deleteAStreamDeletesNoFile()
    {
        fixture->load({{"http://radio.example/live", 0, 0, 3}, {fixture->file("b.mp3")}});
        boxes.answer = [] { return QMessageBox::Yes; };
        invoke("onRemoveCurrentTrackFromFileSystem");
        QCOMPARE(manager->itemCount(fixture->playlistId), 1);
        QVERIFY(QFile::exists(fixture->dir.filePath("b.mp3")));
    }

    // The playing track is one of an album image's: the question names the
    // file and its tracks; Yes deletes the file and every row on it, and
    // the next file plays.
    void deleteThePlayingTrackOfAnAlbumImage_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("items");
        QTest::newRow("yes") << QMessageBox::Yes << 1;
        QTest::newRow("no") << QMessageBox::No << 4;
    }
    void deleteThePlayingTrackOfAnAlbumImage()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        const QString image = fixture->file(QStringLiteral("album-%1.flac").arg(QTest::currentDataTag()));
        const QString other = fixture->file(QStringLiteral("single-%1.mp3").arg(QTest::currentDataTag()));
        fixture->load({{image, 200, 0}, {image, 200, 200000}, {other}, {image, 200, 400000}});
        boxes.answer = [answer] { return answer; };
        invoke("onRemoveCurrentTrackFromFileSystem");
        QCOMPARE(boxes.calls, QStringList{"Confirm delete"});
        const QString asked = boxes.questions.value(0);
        QVERIFY2(asked.contains(image) && asked.contains(QStringLiteral("3 tracks")), qPrintable(asked));
        QCOMPARE(QFile::exists(image), answer != QMessageBox::Yes);
        QVERIFY(QFile::exists(other));
        QTEST(manager->itemCount(fixture->playlistId), "items");
        QCOMPARE(opened(), answer == QMessageBox::Yes ? QStringList{"open(" + other + ")"} : QStringList());
    }

    void capture_data()
    {
        QTest::addColumn<QString>("target"); // relative to the test folder; empty: cancelled
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("keptAndWarned");
        QTest::newRow("cancelled") << QString() << false << false << false;
        QTest::newRow("new target") << "new.wav" << false << true << false;
        QTest::newRow("extension added") << "plain" << false << true << false;
        QTest::newRow("existing target replaced") << "old.wav" << true << true << false;
        QTest::newRow("unwritable target") << "missing/out.wav" << false << false << true;
    }
    void capture()
    {
        QFETCH(QString, target);
        QFETCH(bool, existing);
        const QString path = target.isEmpty() ? QString() : fixture->dir.filePath(target);
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        const mode_t umaskBefore = ::umask(027);
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        const QString temporary = startRecording("sound");
        QVERIFY(!temporary.isEmpty());
        QVERIFY(fixture->sound->isCapturing());

        boxes.files = path.isEmpty() ? QStringList() : QStringList{path};
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeRecordState", Q_ARG(bool, false)));
        QVERIFY(!fixture->sound->isCapturing());
        QVERIFY(!gui->findChild<QTemporaryFile *>());
        QFETCH(bool, saved);
        QFETCH(bool, keptAndWarned);
        // The dialog offers a name and shows WAVE files; it is told the
        // extension, so that its question about replacing a file sees the
        // name that is written.
        QVERIFY2(boxes.proposed.endsWith(QStringLiteral(".wav")), qPrintable(boxes.proposed));
        QVERIFY2(boxes.saveFilter.contains(QStringLiteral("(*.wav)")), qPrintable(boxes.saveFilter));
        QCOMPARE(boxes.saveSuffix, QStringLiteral("wav"));
        // The copy ends on its own thread.
        if (saved) {
            const QString file = path.endsWith(QStringLiteral(".wav")) ? path : path + QStringLiteral(".wav");
            QTRY_COMPARE(contents(file), QByteArray("sound"));
            // Made as any new file under the umask, not private as the
            // temporary file; a file replaced keeps its own mode.
            struct stat status = {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
            QCOMPARE(status.st_mode & 0777, existing ? mode_t(0600) : mode_t(0640));
        }
        QTRY_COMPARE(QFile::exists(temporary), keptAndWarned);
        QTRY_COMPARE(boxes.calls.size(), keptAndWarned ? 2 : 1);
        if (keptAndWarned) {
            QVERIFY(boxes.calls.at(1).contains(temporary));
            QFile::remove(temporary);
        }
    }

    // The copy of a finished recording (635 MB an hour) runs on a thread of
    // its own: with a recording that cannot be read yet (a pipe in its
    // place), the button's release returns at once, and the copy completes
    // once it can read.
    void recordingIsCopiedAside()
    {
        const QString temporary = startRecording(QByteArray());
        QVERIFY(!temporary.isEmpty());
        QVERIFY(QFile::remove(temporary));
        QCOMPARE(::mkfifo(QFile::encodeName(temporary).constData(), 0600), 0);
        const QString target = fixture->dir.filePath(QStringLiteral("aside.wav"));
        boxes.files = QStringList{target};
        std::atomic<bool> written{false};
        // Feeds the pipe late; the release must not wait for it.
        std::thread feeder([&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            QFile pipe(temporary);
            if (pipe.open(QIODevice::WriteOnly))
                pipe.write("late sound");
            written = true;
        });
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeRecordState", Q_ARG(bool, false)));
        const bool returnedFirst = !written;
        feeder.join();
        QVERIFY(returnedFirst);
        QTRY_COMPARE(contents(target), QByteArray("late sound"));
        QTRY_VERIFY(!QFile::exists(temporary));
    }

    // A recording whose file fails (a full disk) ends at once: the button
    // pops out, the user is told why and chooses to keep what was recorded
    // or to drop it; nothing is dropped unasked. Each recording's failure is
    // told, whatever became of the one before.
    void failedCapture_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << int(QMessageBox::Save) << true;
        QTest::newRow("dropped") << int(QMessageBox::Discard) << false;
        QTest::newRow("after a dropped one") << int(QMessageBox::Save) << true;
    }
    void failedCapture()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QSignalSpy button(gui, &KcGuiEngine::signalSetCaptureButtonState);
        QSignalSpy notices(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
        const QString temporary = startRecording("partial");
        QVERIFY(!temporary.isEmpty());
        boxes.answer = [answer] { return QMessageBox::StandardButton(answer); };
        const QString target = fixture->dir.filePath(QStringLiteral("%1.wav").arg(QTest::currentDataTag()));
        boxes.files = QStringList{target};

        Q_EMIT fixture->sound->connector.captureFailed(QStringLiteral("No space left on device"));
        QTRY_VERIFY(!fixture->sound->isCapturing());
        QCOMPARE(button.size(), 1);
        QCOMPARE(button.first().first().toBool(), false);
        QVERIFY(!gui->findChild<QTemporaryFile *>());
        // The reason goes to the failure notices; the question, and the save
        // dialog when saved, are asked.
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.first().at(1).toString(),
                 QStringLiteral("The recording stopped: No space left on device."));
        QCOMPARE(boxes.calls.size(), saved ? 2 : 1);
        if (saved)
            QTRY_COMPARE(contents(target), QByteArray("partial"));
        QCOMPARE(QFile::exists(target), saved);
        QTRY_VERIFY(!QFile::exists(temporary));
        // The button's release that follows finds nothing to stop.
        QVERIFY(QMetaObject::invokeMethod(gui, "onChangeRecordState", Q_ARG(bool, false)));
        QCOMPARE(boxes.calls.size(), saved ? 2 : 1);
    }

    // The player is ended from outside (a logout's SIGTERM) while the
    // question about a failed recording, or the save dialog at quit, is
    // open: the boxes close without the user's word, so the recording stays
    // where it is and the log says where.
    void aTerminationDropsNoRecording_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::newRow("question after a failure") << true;
        QTest::newRow("save dialog at quit") << false;
    }
    void aTerminationDropsNoRecording()
    {
        QFETCH(bool, failed);
        const QString temporary = startRecording("partial");
        QVERIFY(!temporary.isEmpty());
        // As the boxes answer once the termination closed them.
        boxes.answer = [] { return QMessageBox::NoButton; };
        boxes.files.clear();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept in ") +
                                                              QRegularExpression::escape(temporary) + '$'));
        QVERIFY(QMetaObject::invokeMethod(gui, "onTerminationRequested"));
        if (failed) {
            Q_EMIT fixture->sound->connector.captureFailed(QStringLiteral("No space left on device"));
            QTRY_VERIFY(!fixture->sound->isCapturing());
        } else {
            QVERIFY(QMetaObject::invokeMethod(gui, "onChangeRecordState", Q_ARG(bool, false)));
        }
        QTRY_VERIFY(!gui->findChild<QTemporaryFile *>());
        QCOMPARE(contents(temporary), QByteArray("partial"));
        QFile::remove(temporary);
    }

    void addStation()
    {
        fixture->load({{fixture->file("a.mp3")}});
        boxes.dialogResult = 1;
        boxes.dialogOutput = QStringList{"Live", "http://radio.example/live"};
        invoke("onAddRadio");
        QCOMPARE(boxes.calls, QStringList{QString::number(KiModalBoxes::AddStationDialog)});
        QCOMPARE(manager->itemCount(fixture->playlistId), 2);
        QCOMPARE(manager->item(fixture->playlistId, 1)->file(), QStringLiteral("http://radio.example/live"));
        boxes.dialogResult = 0;
        invoke("onAddRadio");
        QCOMPARE(manager->itemCount(fixture->playlistId), 2);
        // An address of no stream is not added, and told.
        boxes.dialogResult = 1;
        boxes.dialogOutput = QStringList{"Live", "radio.example:8000/live"};
        QSignalSpy shown(gui, &KcGuiEngine::signalShowCrepLineInfo);
        invoke("onAddRadio");
        QCOMPARE(manager->itemCount(fixture->playlistId), 2);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toString(),
                 QStringLiteral("Cannot add the station radio.example:8000/live: its address must begin with "
                                "http://, https:// or ftp://"));
        // One pasted with spaces around it is.
        boxes.dialogOutput = QStringList{"Files", " ftp://files.example/a.mp3 "};
        invoke("onAddRadio");
        QCOMPARE(manager->itemCount(fixture->playlistId), 3);
        QCOMPARE(manager->item(fixture->playlistId, 2)->file(), QStringLiteral("ftp://files.example/a.mp3"));
    }
};

QTEST_MAIN(TestKcGuiEnginePlaylist)
#include "tst_kcguiengineplaylist.moc"
