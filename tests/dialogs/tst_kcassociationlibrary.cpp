/*
 * Checks the built-in table of file formats: its row order, texts and icon paths, the icon files
 * written under the home folder, and its agreement with the patterns of the audio library. The
 * entries come as heap objects owned by the caller, so the tests free them with qDeleteAll(). HOME
 * decides where the icons go and the current folder where the pictures are found; both are
 * process-wide, so a change made in one test lasts into the next unless it is put back.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcxdgassociationstore.h"
#include "platform/audio/kcaudioformats.h"
#include "tests/fixtures/kcbuildtree.h"

class TestKcAssociationLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void table();
    void picturesAndIcons();
    void withoutTheResourceFile();
    void everyFormatThePlayerPlaysIsMusic();

private:
    QTemporaryDir home;
    QTemporaryDir programFolder;
};

void TestKcAssociationLibrary::initTestCase()
{
    // HOME must point at the temporary folder before the first library is made, or the icons would
    // land in the real home folder.
    qputenv("HOME", home.path().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
}

void TestKcAssociationLibrary::table()
{
    const KcAssociationLibrary library;
    QCOMPARE(library.groups(), (QList<QPair<int, QString>>{{1, "Audio"}, {2, "Playlists"}, {3, "Skins"}}));
    const QList<KcAssociationEntry *> formats = library.formats();
    QStringList patterns;
    // The group number is put before the pattern, so group 1 with "*.mp3" gives "1*.mp3" and one
    // comparison covers order and grouping together.
    for (const KcAssociationEntry *format : formats)
        patterns << QString::number(format->group) + format->pattern;
    QCOMPARE(patterns,
             (QStringList{"1*.mp1", "1*.mp2", "1*.mp3", "1*.wav",  "1*.wma", "1*.flac", "1*.oga",
                          "1*.ogx", "1*.ogg", "1*.spx", "1*.aiff", "1*.aif", "1*.aifc", "1*.m4b",
                          "1*.m4p", "1*.m4r", "1*.aac", "1*.m4a",  "1*.mpc", "1*.mp+",  "1*.mpp",
                          "1*.tta", "1*.ape", "1*.ofr", "1*.opus", "1*.wv",  "1*.mod",  "1*.xm",
                          "1*.it",  "1*.s3m", "2*.m3u", "2*.m3u8", "2*.pls", "2*.cue",  "3*.ktskin"}));
    // The indexes count from zero in the list above: 5 is *.flac, 25 is *.wv, 26 is *.mod and 34,
    // the last, is *.ktskin.
    QCOMPARE(formats[5]->name, QStringLiteral("Free Lossless Audio Codec"));
    QCOMPARE(formats[25]->name, QStringLiteral("WavPack"));
    QCOMPARE(formats[26]->name, QStringLiteral("Tracker module"));
    QCOMPARE(formats[34]->name, QStringLiteral("Skin Pakage"));
    QCOMPARE(formats[34]->description, QStringLiteral("Customized graphical presentation for Kestrella"));
    // Row 19 is *.mp+: the icon file name drops the "*." but keeps the plus sign.
    QCOMPARE(formats[19]->iconPath, home.path() + "/.Kestrella/icons/mp+.ico");
    qDeleteAll(formats);
}

void TestKcAssociationLibrary::picturesAndIcons()
{
    // The pictures are looked up in assoc.rcc in the current folder, so the file is copied and the
    // folder entered before formats() is called.
    QVERIFY(QFile::copy(kctree::bin("/assoc.rcc"), programFolder.filePath("assoc.rcc")));
    QDir::setCurrent(programFolder.path());
    const QString icons = home.path() + "/.Kestrella/icons/";
    QDir().mkpath(icons);
    // An icon file that already exists must survive; its text would be lost if formats() wrote
    // over it.
    QFile sentinel(icons + "mp3.ico");
    QVERIFY(sentinel.open(QIODevice::WriteOnly));
    sentinel.write("mine");
    sentinel.close();

    // The second call meets a folder already full of icons and must still load every picture.
    for (int call = 0; call < 2; ++call) {
        const QList<KcAssociationEntry *> formats = KcAssociationLibrary().formats();
        for (const KcAssociationEntry *format : formats)
            QVERIFY2(!format->icon.isNull(), qPrintable(format->pattern));
        qDeleteAll(formats);
    }
    // One file for each of the 35 rows: the sentinel and 34 written ones.
    QCOMPARE(QDir(icons).entryList(QDir::Files).size(), 35);
    QVERIFY(QFile(icons + "flac.ico").size() > 0);
    QVERIFY(sentinel.open(QIODevice::ReadOnly));
    QCOMPARE(sentinel.readAll(), QByteArray("mine"));
    // The resource is gone again once the list is made.
    QVERIFY(!QFile::exists(":/Icons/mp3.png"));
}

void TestKcAssociationLibrary::withoutTheResourceFile()
{
    QTemporaryDir empty;
    QTemporaryDir otherHome;
    QDir::setCurrent(empty.path());
    qputenv("HOME", otherHome.path().toLocal8Bit());
    const QList<KcAssociationEntry *> formats = KcAssociationLibrary().formats();
    QCOMPARE(formats.size(), 35);
    QVERIFY(formats.first()->icon.isNull());
    QCOMPARE(formats.first()->iconPath, otherHome.path() + "/.Kestrella/icons/mp1.ico");
    // The count is also 0 when the folder was never created, so either outcome passes.
    QCOMPARE(QDir(otherHome.path() + "/.Kestrella/icons").entryList(QDir::Files).size(), 0);
    qDeleteAll(formats);
    // Put back because otherHome is deleted on return and later tests use home again.
    qputenv("HOME", home.path().toLocal8Bit());
}

// Each pattern our audio library plays is a row of the "Audio" group, so
// that the dialogs and the desktop list it; no row of the table has a video
// type, nor a type that a video type is a sub-type of (its handler handles
// them), so that ticking "Audio" never takes films.
void TestKcAssociationLibrary::everyFormatThePlayerPlaysIsMusic()
{
    const QList<KcAssociationEntry *> formats = KcAssociationLibrary().formats();
    QStringList music;
    // Used only to turn a pattern into its association key, which is compared with MIME type names
    // below.
    const KcXdgAssociationStore store(QStringLiteral("kestrella"), QString(), QString());
    QList<QMimeType> videos;
    for (const QMimeType &type : QMimeDatabase().allMimeTypes())
        if (type.name().startsWith(QLatin1String("video/")))
            videos << type;
    // With no video types known, the inherits() check below would pass without testing anything.
    QVERIFY(!videos.isEmpty());
    for (const KcAssociationEntry *format : formats) {
        if (format->group == 1)
            music << format->pattern;
        const QString key = store.associationKey(format->pattern);
        QVERIFY2(!key.startsWith(QLatin1String("video/")), qPrintable(format->pattern));
        // The direction matters: the video type is asked whether it descends from the key, not the
        // key whether it descends from the video type.
        for (const QMimeType &video : std::as_const(videos))
            QVERIFY2(!video.inherits(key),
                     qPrintable(format->pattern + " -> " + key + " <- " + video.name()));
    }
    qDeleteAll(formats);
    for (const KcAudioFormat &format : kcAudioFormats()) {
        // One format can hold several patterns, separated by semicolons, and each must be listed
        // by itself.
        for (const QString &pattern : QString::fromStdString(format.patterns).split(QLatin1Char(';')))
            QVERIFY2(music.contains(pattern), qPrintable(pattern));
    }
}

QTEST_MAIN(TestKcAssociationLibrary)
#include "tst_kcassociationlibrary.moc"
