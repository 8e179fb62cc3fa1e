// FFmpeg is loaded on the first open: a process that starts the audio
// library and decodes nothing maps none of FFmpeg's libraries; several
// threads opening their first streams at once load it once; without the
// FFmpeg module an open fails with a format error instead of crashing.

#include "platform/audio/kcaudio.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testwavfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// How many mappings of /proc/self/maps name a file whose name holds part.
int mappings(const char *part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray &line : maps.readAll().split('\n'))
        count += line.contains(part) ? 1 : 0;
    return count;
}

// The child mode of the copied program: opens one file and prints the error.
int openAndReport(const char *path)
{
    if (!BASS_Init(-1, 44100, 0, nullptr, nullptr))
        return 2;
    const HSTREAM stream = BASS_StreamCreateFile(0, path, 0, 0, 0);
    std::printf("stream %u error %d\n", stream, BASS_ErrorGetCode());
    BASS_Free();
    return 0;
}

} // namespace

class TestKcFfmpegLoading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void loadsOnFirstOpen();
    void missingModuleFailsTheOpen();

private:
    QTemporaryDir m_dir;
    QString m_wav;
};

void TestKcFfmpegLoading::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_wav = m_dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeTestWav(m_wav, 0.5));
    QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
}

void TestKcFfmpegLoading::cleanupTestCase()
{
    BASS_Free();
}

void TestKcFfmpegLoading::loadsOnFirstOpen()
{
    QCOMPARE(mappings("libavformat"), 0);
    QCOMPARE(mappings("libavcodec"), 0);
    QCOMPARE(mappings("libkestrella_ffmpeg"), 0);
    // A file that is not there is refused before FFmpeg is needed.
    QCOMPARE(BASS_StreamCreateFile(0, "/nonexistent/a.mp3", 0, 0, 0), HSTREAM(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    QCOMPARE(mappings("libavformat"), 0);

    const QByteArray path = QFile::encodeName(m_wav);
    std::vector<HSTREAM> streams(6, 0);
    std::vector<std::thread> openers;
    for (HSTREAM &stream : streams)
        openers.emplace_back(
            [&stream, &path] { stream = BASS_StreamCreateFile(0, path.constData(), 0, 0, 0); });
    for (std::thread &opener : openers)
        opener.join();
    for (const HSTREAM stream : streams) {
        QVERIFY(stream != 0);
        QCOMPARE(BASS_ChannelGetLength(stream, BASS_POS_BYTE), QWORD(22050 * 2 * 2));
        QVERIFY(BASS_StreamFree(stream));
    }
    QVERIFY(mappings("libavformat") > 0);
    QVERIFY(mappings("libavcodec") > 0);
    QVERIFY(mappings("libkestrella_ffmpeg") > 0);
}

void TestKcFfmpegLoading::missingModuleFailsTheOpen()
{
    // A copy of this program in a folder without the FFmpeg module.
    const QString copy = m_dir.filePath(QStringLiteral("alone"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess child;
    child.start(copy, {QStringLiteral("--open"), m_wav});
    QVERIFY(child.waitForFinished(kctest::waitMs(20000)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("stream 0 error 41"));
    QVERIFY(child.readAllStandardError().contains("libkestrella_ffmpeg.so"));
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return openAndReport(argv[2]);
    QCoreApplication application(argc, argv);
    TestKcFfmpegLoading test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kcffmpegloading.moc"
