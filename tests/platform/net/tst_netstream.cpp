// Network streams through the audio library's calls, on the silent device:
// the station's tags and download state, syncs against freeing, failures,
// and BASS_Free ending a creation that waits for a server.

#include "icytestserver.h"

#include "platform/audio/kcaudio.h"
#include "platform/audio/net/kcaudionet.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testwavfile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// The atomics let the test thread watch the procedure while it runs on another thread. sleepMs and
// freeItself are plain, so set them before the sync is registered.
struct SyncProbe {
    std::atomic<int> calls{0};
    std::atomic<bool> running{false};
    int sleepMs = 0;
    bool freeItself = false;
};

// The user pointer is cast without a check, so a sync that fires must have been given a SyncProbe.
// The probe has to outlive the procedure, which still writes to it after freeing the channel.
void probeSync(HSYNC, DWORD channel, DWORD, void *user)
{
    auto *probe = static_cast<SyncProbe *>(user);
    probe->running = true;
    ++probe->calls;
    // The text stays readable for the whole procedure.
    const char *meta = BASS_ChannelGetTags(channel, BASS_TAG_META);
    // The 13 is the length of "StreamTitle='" up to and including the quote. qFatal ends the whole
    // process, because a QVERIFY macro out here could not fail the running test function.
    if (!meta || std::strncmp(meta, "StreamTitle='", 13) != 0)
        qFatal("metadata text missing in the sync procedure");
    // Keeps the procedure open long enough for a free on the test thread to overlap it.
    std::this_thread::sleep_for(std::chrono::milliseconds(probe->sleepMs));
    if (probe->freeItself)
        BASS_StreamFree(channel);
    // Cleared last, so a false value after at least one call means the procedure has nothing left
    // to do with the channel.
    probe->running = false;
}

} // namespace

// The tests share one initialised audio library and its timeout setting. A test that changes the
// timeout or frees the library puts things back at its end, since the next one starts from the
// state initTestCase() made.
class TestNetStream : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void stationTagsAndDownloadState();
    void freeWaitsForARunningSync();
    void freeFromInsideItsOwnSync();
    void failures_data();
    void failures();
    void fileStreamsHaveNoNetworkState();
    void freeEndsAPendingCreation();
    void httpsStationAndHandOver();
    void httpsStationRefused_data();
    void httpsStationRefused();
    void hugeChunkClaim();

private:
    bool openssl(const QStringList &arguments);
    QSslConfiguration serverTls(const QString &name, const QString &subjectName, bool selfSigned);

    // The encoded tone, read once and served as the audio of the stations. At 128 kbit/s its ten
    // seconds come to about 160000 bytes.
    QByteArray m_payload;
    // Also holds the keys and certificates, so an authority made by one test is found again by the
    // next.
    QTemporaryDir m_dir;
};

// Needs the ffmpeg program on the path. The tone is written and read before the library starts,
// and 2000 ms is the network timeout the other tests count on finding.
void TestNetStream::initTestCase()
{
    const QString file = m_dir.filePath("tone.mp2");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=10",
                  "-ac", "2", "-c:a", "mp2", "-b:a", "128k", "-f", "mp2", file});
    QVERIFY(ffmpeg.waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(ffmpeg.exitCode(), 0);
    QFile tone(file);
    QVERIFY(tone.open(QIODevice::ReadOnly));
    m_payload = tone.readAll();
    QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 2000));
}

void TestNetStream::cleanupTestCase()
{
    BASS_Free();
}

// Follows one station through its life: tags after creation, filling of the buffer, a seek, play,
// pause and stop. The server sends 16000 bytes a second, which is the pace of 128 kbit/s audio,
// after a first burst worth four seconds.
void TestNetStream::stationTagsAndDownloadState()
{
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 16000;
    server.burstBytes = 64000;
    const HSTREAM stream =
        BASS_StreamCreateURL(server.url("/stream").constData(), 0,
                             BASS_STREAM_BLOCK | BASS_STREAM_STATUS | BASS_STREAM_AUTOFREE, nullptr, nullptr);
    QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));

    const char *icy = BASS_ChannelGetTags(stream, BASS_TAG_ICY);
    QVERIFY(icy);
    QCOMPARE(QByteArray(icy), QByteArray("ICY 200 OK"));
    // The tags are a row of zero-terminated strings, so the second one starts one byte past the
    // first one's terminator.
    QCOMPARE(QByteArray(icy + std::strlen(icy) + 1), QByteArray("icy-br:128"));
    QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_HTTP));
    QTRY_VERIFY(BASS_ChannelGetTags(stream, BASS_TAG_META));
    QCOMPARE(QByteArray(BASS_ChannelGetTags(stream, BASS_TAG_META)),
             QByteArray("StreamTitle='Artist - Song 0';StreamUrl='';"));

    // 80000 bytes are five seconds at this bit rate. The same number is the upper bound for the
    // buffer's fill below.
    QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), QWORD(80000));
    QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_CONNECTED), QWORD(1));
    // The bytes arrive over time, hence the polling. The 60000 lies under the burst of 64000, so
    // it is reached without waiting for the slower steady rate.
    QTRY_VERIFY(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER) >= 60000);
    QVERIFY(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER) <= 80000);
    BASS_CHANNELINFO info{};
    QVERIFY(BASS_ChannelGetInfo(stream, &info));
    QCOMPARE(info.freq, DWORD(44100));
    QCOMPARE(info.chans, DWORD(2));

    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    // Seeking a fresh station to where it is keeps the pre-buffer.
    const QWORD buffered = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER);
    // Nothing plays yet, so the buffer can only have grown since it was measured, and any smaller
    // value means the seek threw data away.
    QVERIFY(BASS_ChannelSetPosition(stream, 0, BASS_POS_BYTE));
    QVERIFY(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER) >= buffered);
    // 44100 * 4 bytes is one second of 16-bit stereo (44100 frames of 2 channels of 2 bytes). A
    // live station cannot jump there, so the call has to fail.
    QVERIFY(!BASS_ChannelSetPosition(stream, 44100 * 4, BASS_POS_BYTE));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTRY_COMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    QTRY_VERIFY(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > 0);
    QVERIFY(BASS_ChannelPause(stream));
    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_PAUSED);

    // The stream was created with BASS_STREAM_AUTOFREE, so stopping also frees it. From here the
    // handle is dead: tags come back null and positions as QWORD(-1).
    QVERIFY(BASS_ChannelStop(stream));
    QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_META));
    QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER), QWORD(-1));
    QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), QWORD(-1));
    // The server notices the closed connection a little later, so this is polled.
    QTRY_COMPARE(server.connectionsOpen(), 0);
}

// BASS_StreamFree called from another thread may not return while a sync procedure of the stream
// is still running; otherwise the caller could destroy the procedure's user data, here a probe on
// the stack, too early.
void TestNetStream::freeWaitsForARunningSync()
{
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 32000;
    server.burstBytes = 64000;
    const HSTREAM stream =
        BASS_StreamCreateURL(server.url("/stream").constData(), 0, BASS_STREAM_AUTOFREE, nullptr, nullptr);
    QVERIFY(stream);
    SyncProbe probe;
    probe.sleepMs = 300;
    QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, &probeSync, &probe));
    QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_DOWNLOAD, 0, &probeSync, nullptr) != 0);
    // The free must start while the procedure is inside its 300 ms sleep, so wait until it has
    // been entered.
    QTRY_VERIFY(probe.running.load());
    QVERIFY(BASS_StreamFree(stream));
    QVERIFY(!probe.running.load());
    // Counted after the free has returned; a later call would show as a higher number at the end
    // of the wait.
    const int calls = probe.calls.load();
    QTest::qWait(1000); // metadata keeps coming from the server meanwhile
    QCOMPARE(probe.calls.load(), calls);
    // The handle is already gone, so a second free reports failure.
    QVERIFY(!BASS_StreamFree(stream));
}

// A free made by the procedure itself cannot wait for that procedure to end, as it would wait for
// itself. It has to go through without a deadlock and still close the connection.
void TestNetStream::freeFromInsideItsOwnSync()
{
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 32000;
    server.burstBytes = 64000;
    const HSTREAM stream = BASS_StreamCreateURL(server.url("/stream").constData(), 0, 0, nullptr, nullptr);
    QVERIFY(stream);
    SyncProbe probe;
    probe.freeItself = true;
    QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, &probeSync, &probe));
    QTRY_COMPARE(probe.calls.load(), 1);
    // The probe counts the call before it frees the stream, so a count of 1 can be seen while the
    // handle is still valid. That is why this is polled too.
    QTRY_VERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    QTRY_COMPARE(server.connectionsOpen(), 0);
}

// Makes the enum known to Qt's meta type system, so that it can be a column of the data table.
Q_DECLARE_METATYPE(KcUrlFailure)

// Each failure with its code and, for the player, its reason; a probe of
// bytes that make no audio gives up after a bounded amount of them.
void TestNetStream::failures_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("error");
    QTest::addColumn<KcUrlFailure>("failure");
    QTest::newRow("not found") << QByteArray("/missing") << BASS_ERROR_FILEOPEN << KcUrlFailure::HttpError;
    QTest::newRow("silent") << QByteArray("/silent") << BASS_ERROR_TIMEOUT << KcUrlFailure::NoAnswer;
    QTest::newRow("icy-metaint 0") << QByteArray("/metaint0") << BASS_ERROR_FILEOPEN
                                   << KcUrlFailure::NotAudio;
    QTest::newRow("endless header") << QByteArray("/endless") << BASS_ERROR_FILEOPEN
                                    << KcUrlFailure::NotAudio;
    QTest::newRow("web page") << QByteArray("/text") << BASS_ERROR_FILEFORM << KcUrlFailure::NotAudio;
    QTest::newRow("icy-metaint 1 and garbage")
        << QByteArray("/metaint1") << BASS_ERROR_FILEFORM << KcUrlFailure::NotAudio;
    QTest::newRow("stops sending while probed")
        << QByteArray("/freeze") << BASS_ERROR_TIMEOUT << KcUrlFailure::Stalled;
    QTest::newRow("bad address") << QByteArray("http//x") << BASS_ERROR_FILEOPEN << KcUrlFailure::Unreachable;
}

// Runs one row of failures_data(). The timeout is cut to 500 ms so that the rows that end in a
// timeout finish quickly.
void TestNetStream::failures()
{
    QFETCH(QByteArray, path);
    IcyTestServer server(m_payload);
    server.freezeAfterBytes = 1;
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 500));
    // A path without a leading slash is taken as the whole address, so "http//x" never gets the
    // server's address put in front.
    const QByteArray url = path.startsWith('/') ? server.url(path) : path;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(BASS_StreamCreateURL(url.constData(), 0, BASS_STREAM_AUTOFREE, nullptr, nullptr), HSTREAM(0));
    // QTEST compares with the column of that name in the current row, so these names must match
    // failures_data(). The error code is read directly after the creation, before another library
    // call can replace it.
    QTEST(BASS_ErrorGetCode(), "error");
    int status = 0;
    QTEST(kcLastUrlFailure(&status), "failure");
    // Only an answer with an error status leaves a status behind, so the other rows expect 0.
    QCOMPARE(status, path == "/missing" ? 404 : 0);
    // The limit is three times the 500 ms timeout, and it holds for the rows that fail for other
    // reasons as well.
    QVERIFY2(clock.elapsed() < kctest::waitMs(1500), qPrintable(QString::number(clock.elapsed())));
    // Later tests expect the timeout from initTestCase() again.
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 2000));
    QTRY_COMPARE(server.connectionsOpen(), 0);
}

// Questions about the download are valid calls on a file stream but have no answer: the position
// is QWORD(-1) and the tags are null.
void TestNetStream::fileStreamsHaveNoNetworkState()
{
    const QString wav = m_dir.filePath("tone.wav");
    QVERIFY(writeTestWav(wav, 1.0, 44100, 2, 440.0, 0.5));
    const HSTREAM stream = BASS_StreamCreateFile(0, wav.toUtf8().constData(), 0, 0, 0);
    QVERIFY(stream);
    QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER), QWORD(-1));
    QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_META));
    QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_HTTP));
    QVERIFY(BASS_StreamFree(stream));
}

// With a timeout of 30000 ms, a creation that returns within 500 ms of BASS_Free cannot have run
// into its own timeout.
void TestNetStream::freeEndsAPendingCreation()
{
    IcyTestServer server;
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 30000));
    // Starts at 1 so that the 0 checked at the end must have been written by the failed creation.
    std::atomic<HSTREAM> result{1};
    QElapsedTimer clock;
    std::thread creation(
        [&] { result = BASS_StreamCreateURL(server.url("/silent").constData(), 0, 0, nullptr, nullptr); });
    // Once the server has counted the connection, the creation is under way and BASS_Free has
    // something to interrupt.
    QTRY_COMPARE(server.connectionsTotal(), 1);
    clock.start();
    QVERIFY(BASS_Free());
    // Joined before the clock is read, so the measured time covers the free and the end of the
    // creation.
    creation.join();
    QVERIFY(clock.elapsed() < kctest::waitMs(500));
    QCOMPARE(result.load(), HSTREAM(0));
    // BASS_Free has closed the device, so the tests that follow need it opened again.
    QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 2000));
}

// Runs openssl inside m_dir, which lets callers use bare file names. A program that does not
// start, hangs, crashes or exits with an error gives false.
bool TestNetStream::openssl(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start("openssl", arguments);
    return process.waitForFinished(kctest::waitMs(60000)) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The key and certificate of an https server on 127.0.0.1, stored as name:
// signed by the test's own authority ("ca.pem", made on first use) or by
// itself. An empty configuration when openssl fails.
QSslConfiguration TestNetStream::serverTls(const QString &name, const QString &subjectName, bool selfSigned)
{
    // The key is left without a passphrase (-nodes) because it is loaded without one below, and
    // its type has to stay in step with QSsl::Ec there.
    const QStringList newKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    const QString altName = "subjectAltName=" + subjectName;
    // Made for a self-signed server too, since one row of httpsStationRefused() trusts this
    // authority while the server does not use it.
    if (!QFile::exists(m_dir.filePath("ca.pem")) &&
        !openssl(QStringList{"req", "-x509", "-keyout", "ca.key", "-out", "ca.pem", "-subj",
                             "/CN=Test Authority", "-days", "2"} +
                 newKey))
        return {};
    if (selfSigned) {
        if (!openssl(QStringList{"req", "-x509", "-keyout", name + ".key", "-out", name + ".pem", "-subj",
                                 "/CN=127.0.0.1", "-addext", altName, "-days", "2"} +
                     newKey))
            return {};
    } else {
        // The signing step takes the subject's alternative name from this file, not from the
        // request.
        QFile extensions(m_dir.filePath(name + ".ext"));
        if (!extensions.open(QIODevice::WriteOnly) || extensions.write(altName.toUtf8() + "\n") <= 0)
            return {};
        // Closing writes out the buffered text before openssl reads the file.
        extensions.close();
        if (!openssl(QStringList{"req", "-keyout", name + ".key", "-out", name + ".csr", "-subj",
                                 "/CN=127.0.0.1"} +
                     newKey) ||
            !openssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                      "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"}))
            return {};
    }
    QFile keyFile(m_dir.filePath(name + ".key")), certificateFile(m_dir.filePath(name + ".pem"));
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return {};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(&certificateFile));
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    // This is the server's side: it does not ask its clients for a certificate. The client's check
    // of the station is not affected.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

void TestNetStream::httpsStationAndHandOver()
{
    const QSslConfiguration tls = serverTls("station", "IP:127.0.0.1", false);
    // serverTls() reports failure as an empty configuration, whose private key is null.
    QVERIFY(!tls.privateKey().isNull());
    qputenv("KC_AUDIO_CA_FILE", QFile::encodeName(m_dir.filePath("ca.pem")));
    IcyTestServer secure(m_payload, tls);
    secure.bytesPerSecond = 16000;
    secure.burstBytes = 64000;
    const HSTREAM stream =
        BASS_StreamCreateURL(secure.url("/stream").constData(), 0, BASS_STREAM_AUTOFREE, nullptr, nullptr);
    QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
    // This server answers with an ordinary HTTP status line, so its headers are found under
    // BASS_TAG_HTTP and the ICY tags are null, the reverse of the plain station.
    const char *http = BASS_ChannelGetTags(stream, BASS_TAG_HTTP);
    QVERIFY(http);
    QCOMPARE(QByteArray(http), QByteArray("HTTP/1.1 200 OK"));
    QVERIFY(!BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    // Before the first metadata arrives the pointer is null, which QByteArray turns into an empty
    // string, so the comparison just tries again.
    QTRY_COMPARE(QByteArray(BASS_ChannelGetTags(stream, BASS_TAG_META)),
                 QByteArray("StreamTitle='Artist - Song 0';StreamUrl='';"));
    QCOMPARE(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), QWORD(80000));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTRY_COMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    QVERIFY(BASS_StreamFree(stream));

    // An http:// station that sends us on to https:// still opens.
    IcyTestServer plain;
    plain.redirectElsewhere(secure.url("/stream"));
    const HSTREAM handedOver =
        BASS_StreamCreateURL(plain.url("/elsewhere").constData(), 0, 0, nullptr, nullptr);
    QVERIFY2(handedOver, qPrintable(QString::number(BASS_ErrorGetCode())));
    QVERIFY(BASS_StreamFree(handedOver));
    QTRY_COMPARE(secure.connectionsOpen(), 0);
    // The row that trusts no test authority in httpsStationRefused() needs the variable to be
    // unset.
    qunsetenv("KC_AUDIO_CA_FILE");
}

// A station whose certificate the trusted authorities do not vouch for, or
// that names another host, is refused before anything plays.
void TestNetStream::httpsStationRefused_data()
{
    QTest::addColumn<QString>("subjectName");
    QTest::addColumn<bool>("selfSigned");
    QTest::addColumn<bool>("trustTestAuthority");
    QTest::newRow("self-signed") << "IP:127.0.0.1" << true << false;
    QTest::newRow("self-signed, other authority trusted") << "IP:127.0.0.1" << true << true;
    QTest::newRow("another host's certificate") << "DNS:elsewhere.example" << false << true;
}

void TestNetStream::httpsStationRefused()
{
    QFETCH(QString, subjectName);
    QFETCH(bool, selfSigned);
    QFETCH(bool, trustTestAuthority);
    // The row's name becomes the file name, which keeps the rows' keys apart. Its spaces and
    // quotes are harmless because the arguments reach openssl without a shell.
    const QSslConfiguration tls = serverTls(QTest::currentDataTag(), subjectName, selfSigned);
    QVERIFY(!tls.privateKey().isNull());
    if (trustTestAuthority)
        qputenv("KC_AUDIO_CA_FILE", QFile::encodeName(m_dir.filePath("ca.pem")));
    IcyTestServer secure(m_payload, tls);
    QCOMPARE(BASS_StreamCreateURL(secure.url("/stream").constData(), 0, 0, nullptr, nullptr), HSTREAM(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    qunsetenv("KC_AUDIO_CA_FILE");
    // The server was reached: the refusal is the certificate's.
    QTRY_VERIFY(secure.connectionsTotal() > 0);
    QTRY_COMPARE(secure.connectionsOpen(), 0);
}

// An 80-byte WAVE file whose LIST chunk claims 0x56000000 bytes, opened as a
// file and as a station's answer: both fail as no audio, and the process
// never holds more than 200 MB (taking the claim at its word is 1.4 GB).
void TestNetStream::hugeChunkClaim()
{
    QByteArray wave = "WAVEfmt " + QByteArray::fromHex("1000000001000100401f0000803e000002001000");
    wave += "LIST" + QByteArray::fromHex("00000056") + "INFOINAM" + QByteArray::fromHex("f0ffff55");
    // The pieces so far come to 48 bytes, so 80 - 8 - 48 = 24 filler bytes complete the file after
    // the 8 bytes of the RIFF header.
    wave = "RIFF" + QByteArray::fromHex("48000000") + wave + QByteArray(80 - 8 - wave.size(), 'A');
    QCOMPARE(wave.size(), 80);
    const QString file = m_dir.filePath("claim.wav");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(wave) == 80);
    out.close();
    // The peak resident size counts from here.
    QFile clear("/proc/self/clear_refs");
    // Writing 5 resets the kernel's peak for this process to its present size, so what earlier
    // tests used does not count.
    QVERIFY(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
    // The byte may still sit in QFile's buffer; closing sends it before the streams are opened.
    clear.close();

    QCOMPARE(BASS_StreamCreateFile(0, QFile::encodeName(file).constData(), 0, 0, 0), HSTREAM(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    IcyTestServer server(wave);
    QCOMPARE(BASS_StreamCreateURL(server.url("/once").constData(), 0, 0, nullptr, nullptr), HSTREAM(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);

    QFile status("/proc/self/status");
    QVERIFY(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmHWM:");
    QVERIFY(at >= 0);
    // From a line such as "VmHWM:   51234 kB" this skips the 6 characters of the label, trims the
    // rest and keeps 51234.
    const qint64 peakKilobytes =
        text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong();
    // Text that is not a number parses as 0, so the lower bound catches a failed reading. The
    // upper one is 204800 kB.
    QVERIFY2(peakKilobytes > 0 && peakKilobytes < 200 * 1024, qPrintable(QString::number(peakKilobytes)));
}

QTEST_GUILESS_MAIN(TestNetStream)
#include "tst_netstream.moc"
