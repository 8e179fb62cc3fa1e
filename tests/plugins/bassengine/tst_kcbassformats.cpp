// Every format our audio library plays, as the sound engine reports and
// plays it: a file of each, made by the test, is listed among the engine's
// formats and heard through the silent device's tap, and each pattern the
// engine lists has such a file; one more carries a name that is not UTF-8.

#include "sdk/kasoundengineplugin.h"
#include "sdk/kclocalfilename.h"
#include "tests/fixtures/audioformatfiles.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <unistd.h>

class TestKcBassFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void listsWhatTheLibraryPlays();
    void playsEachFormat_data();
    void playsEachFormat();

private:
    // The samples the tap holds (16-bit stereo, after its header).
    QByteArray tapData() const;

    // A copy of the MP3 file whose name holds the Latin-1 byte 0xE9.
    QByteArray latin1Name() const;

    QTemporaryDir m_dir;
    QStringList m_files;
    QPluginLoader m_loader;
    KaSoundEnginePlugin *m_engine = nullptr;
};

void TestKcBassFormats::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("KC_AUDIO_TAP", m_dir.filePath(QStringLiteral("tap.wav")).toUtf8());
    registerSoundEngineMetaTypes();
    QDir().mkpath(m_dir.filePath(QStringLiteral("music")));
    m_files = audioformatfiles::makeFormatFolder(m_dir.filePath(QStringLiteral("music")));
    QVERIFY(!m_files.isEmpty());
    QVERIFY(m_files.contains(QStringLiteral("tone.mp3")));
    QVERIFY(audioformatfiles::encodeTone(m_dir.filePath(QStringLiteral("music/tone.mp2")), {"-c:a", "mp2"},
                                         QStringLiteral("Tone mp2")));
    m_files << QStringLiteral("tone.mp2");
    // The same formats under their other names, ...
    const QList<QPair<const char *, const char *>> aliases{{"tone.ogg", "tone.oga"},
                                                           {"tone.ogg", "tone.ogx"},
                                                           {"tone.aiff", "tone.aif"},
                                                           {"tone.aiff", "tone.aifc"},
                                                           {"tone.m4a", "tone.m4b"},
                                                           // ... and under another format's name.
                                                           {"tone.ogg", "vorbis.mp3"},
                                                           {"tone.wav", "wave.flac"},
                                                           {"tone.mp3", "mpeg.ogg"}};
    for (const auto &[name, alias] : aliases) {
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("music/") + QLatin1String(name)),
                            m_dir.filePath(QStringLiteral("music/") + QLatin1String(alias))));
        m_files << QLatin1String(alias);
    }
    const QString copy = m_dir.filePath(QStringLiteral("copy.mp3"));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("music/tone.mp3")), copy));
    QCOMPARE(::rename(QFile::encodeName(copy).constData(), latin1Name().constData()), 0);

    m_loader.setFileName(kctree::bin("/plugins/bassengine.so"));
    m_engine = dynamic_cast<KaSoundEnginePlugin *>(m_loader.instance());
    QVERIFY2(m_engine, qPrintable(m_loader.errorString()));
    QVERIFY(m_engine->init());
}

void TestKcBassFormats::cleanupTestCase()
{
    if (m_engine) {
        m_engine->stop();
        m_engine->release();
    }
    ::unlink(latin1Name().constData()); // QTemporaryDir cannot list it
}

QByteArray TestKcBassFormats::latin1Name() const
{
    return QFile::encodeName(m_dir.filePath(QStringLiteral("music"))) + "/caf\xe9.mp3";
}

QByteArray TestKcBassFormats::tapData() const
{
    QFile tap(m_dir.filePath(QStringLiteral("tap.wav")));
    if (!tap.open(QIODevice::ReadOnly))
        return QByteArray();
    return tap.readAll().mid(44);
}

// The formats of the original engine come first, in their order; every file
// the library plays has its pattern.
void TestKcBassFormats::listsWhatTheLibraryPlays()
{
    const QList<QPair<QString, QString>> &formats = m_engine->supportedFormats();
    QVERIFY(formats.size() > 6);
    QCOMPARE(formats.at(0).first, QStringLiteral("*.mp1"));
    QCOMPARE(formats.at(5).first, QStringLiteral("*.aiff;*.aif;*.aifc"));
    QStringList patterns;
    for (const auto &format : formats) {
        QVERIFY(!format.second.isEmpty());
        patterns << format.first.split(QLatin1Char(';'));
    }
    QStringList played;
    for (const QString &file : std::as_const(m_files)) {
        played << QStringLiteral("*.") + QFileInfo(file).suffix();
        QVERIFY2(patterns.contains(played.constLast()), qPrintable(file));
    }
    for (const char *module : {"*.mod", "*.xm", "*.it", "*.s3m"})
        QVERIFY2(patterns.contains(QLatin1String(module)), module);
    // What the player claims, it plays: only formats nothing here can write
    // are listed without a file.
    const QStringList unwritten{"*.mp1", "*.xm", "*.it", "*.s3m"};
    for (const QString &pattern : std::as_const(patterns))
        QVERIFY2(played.contains(pattern) || unwritten.contains(pattern), qPrintable(pattern));
}

void TestKcBassFormats::playsEachFormat_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : std::as_const(m_files))
        QTest::newRow(qPrintable(name)) << name;
    QTest::newRow("caf\\xe9.mp3") << KcLocalFileName::decode("caf\xe9.mp3");
}

// Each file opens, plays to its end and reaches the tap: a tone is heard,
// the silent APE file gives its second and a half of silence.
void TestKcBassFormats::playsEachFormat()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(QStringLiteral("music/") + name);
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    m_engine->stop();
    QVERIFY(m_engine->open(path));
    QVERIFY(ready.wait(kctest::waitMs(30000)));
    const int length = m_engine->length(UnitMilliseconds);
    QVERIFY2(length >= 1400, qPrintable(QString::number(length)));
    const qsizetype before = tapData().size();
    QVERIFY(m_engine->play());
    QElapsedTimer timer;
    timer.start();
    while (m_engine->position(UnitSeconds) != -1 && timer.elapsed() < kctest::waitMs(60000)) {
        m_engine->poll();
        QTest::qWait(50);
    }
    QCOMPARE(m_engine->position(UnitSeconds), -1);
    // The tap is written a few times a second: wait for the whole length.
    const qsizetype expected = qsizetype(length) * 44100 / 1000 * 4 * 9 / 10;
    QTRY_VERIFY_WITH_TIMEOUT(tapData().size() - before >= expected, kctest::waitMs(10000));
    const QByteArray played = tapData().mid(before);
    int loudest = 0;
    for (qsizetype i = 0; i + 1 < played.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(qint16(quint8(played[i]) | (quint8(played[i + 1]) << 8)))));
    if (name.endsWith(QLatin1String(".ape")))
        QCOMPARE(loudest, 0);
    else
        QVERIFY2(loudest > 3000, qPrintable(QString::number(loudest)));
}

QTEST_MAIN(TestKcBassFormats)
#include "tst_kcbassformats.moc"
