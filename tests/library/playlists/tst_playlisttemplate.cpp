// Splitting display templates and formatting them for an item.
#include "library/audio/kcaudiotrack.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/playlisttemplate.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QTest>
#include <QTranslator>

using namespace playlist;
using library::audio::KcAudioTrack;

class TestPlaylistTemplate : public QObject
{
    Q_OBJECT

    static QSharedPointer<sdk::playlist::KiPlaylistItem> itemOf(const QSharedPointer<KcAudioTrack> &track)
    {
        // formatTemplate takes items, not tracks, so each case wraps its track in a fresh, unsaved
        // item.
        auto item = QSharedPointer<KcPlaylistItem>::create();
        item->setEntity(track);
        return item;
    }

private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        // An empty template gives one empty piece, not an empty list.
        QTest::newRow("empty") << QString() << QStringList{QString()};
        QTest::newRow("short") << QStringLiteral("{TL") << QStringList{QStringLiteral("{TL")};
        QTest::newRow("title - artist")
            << QStringLiteral("{TL} - {AT}")
            << QStringList{QStringLiteral("{TL}"), QStringLiteral(" - "), QStringLiteral("{AT}")};
        // Two tokens side by side give two pieces with no empty text between them, while the text
        // before and after is kept as pieces of its own.
        QTest::newRow("adjacent tokens, text around")
            << QStringLiteral("[{NR}{YR}] end")
            << QStringList{QStringLiteral("["), QStringLiteral("{NR}"), QStringLiteral("{YR}"),
                           QStringLiteral("] end")};
        // Neither a lower case code nor an unknown one such as {XX} splits the text, so all of it
        // stays a single piece.
        QTest::newRow("lower case stays text")
            << QStringLiteral("{tl} {XX}") << QStringList{QStringLiteral("{tl} {XX}")};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitTemplate(text), pieces);
        // Both functions must cut every one of these templates in the same way.
        QCOMPARE(templateTags(text), pieces);
    }

    // Each row sets at most one field of the track to value; an empty field name leaves the track
    // as format() prepares it. The ok column is false as soon as one tag had no value and a
    // substitute was shown, even if the substitute is readable text.
    void format_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("length 59") << "{LH}"
                                   << "length" << 59 << "00:59" << true;
        QTest::newRow("length 3599") << "{LH}"
                                     << "length" << 3599 << "59:59" << true;
        // Hours appear from 3600 seconds on; one second less is still written as 59:59.
        QTest::newRow("length 3600") << "{LH}"
                                     << "length" << 3600 << "01:00:00" << true;
        // Hours are not wrapped into days: 90000 / 3600 = 25.
        QTest::newRow("length 25 h") << "{LH}"
                                     << "length" << 90000 << "25:00:00" << true;
        QTest::newRow("length 0") << "{LH}"
                                  << "length" << 0 << "--:--" << false;
        // A unit is left only above 1024, not at it: 1024 still reads as bytes, while 1025 / 1024
        // is shown as 1.00 Kb.
        QTest::newRow("size 1024") << "{SZ}"
                                   << "size" << 1024 << "1024.00 Bytes" << true;
        QTest::newRow("size 1025") << "{SZ}"
                                   << "size" << 1025 << "1.00 Kb" << true;
        QTest::newRow("size 1536") << "{SZ}"
                                   << "size" << 1536 << "1.50 Kb" << true;
        // 3145728 is 3 * 1024 * 1024, so the second step up is by 1024 as well.
        QTest::newRow("size 3145728") << "{SZ}"
                                      << "size" << 3145728 << "3.00 Mb" << true;
        // Sizes of 2 GiB and more do not fit a signed int. Taken as an unsigned 32-bit number, -1
        // is 4294967295 bytes; divided by 1048576 that is just under 4096 and rounds to 4096.00.
        QTest::newRow("size above 2 GiB") << "{SZ}"
                                          << "size" << -1 << "4096.00 Mb" << true;
        QTest::newRow("size 0") << "{SZ}"
                                << "size" << 0 << "??? Mb" << false;
        QTest::newRow("bit rate") << "{BT}"
                                  << "bitRate" << 128 << "128 kbps" << true;
        QTest::newRow("bit rate 0") << "{BT}"
                                    << "bitRate" << 0 << "??? kbps" << false;
        // Sample rates are divided by 1000, not 1024: 44100 gives 44.1.
        QTest::newRow("sample rate") << "{SR}"
                                     << "sampleRate" << 44100 << "44.1 KHz" << true;
        QTest::newRow("sample rate 0") << "{SR}"
                                       << "sampleRate" << 0 << "??? KHz" << false;
        QTest::newRow("number 0") << "{NR}"
                                  << "trackNumber" << 0 << "??" << false;
        QTest::newRow("year") << "{YR} !"
                              << "year" << 1999 << "1999 !" << true;
        QTest::newRow("year 0") << "{YR}"
                                << "year" << 0 << "????" << false;
        QTest::newRow("channels 0") << "{CL}"
                                    << "channels" << 0 << "?" << false;
        // Only zero means that the channel count is missing; a negative count is printed as it is
        // and counts as a value.
        QTest::newRow("negative shown") << "{CL}"
                                        << "channels" << -2 << "-2" << true;
        // The title falls back to the file's name without its last suffix, so /music/a.b.mp3 gives
        // a.b. The result is still reported as incomplete.
        QTest::newRow("untitled: base name") << "{TL}"
                                             << "" << 0 << "a.b" << false;
        QTest::newRow("file never missing") << "{FN}"
                                            << "" << 0 << "/music/a.b.mp3" << true;
        QTest::newRow("suffix upper case") << "{FS}"
                                           << "" << 0 << "MP3" << true;
        // Several missing values are each replaced in their own place, and the text between the
        // tags stays.
        QTest::newRow("no artist, album, genre, station")
            << "{AT}|{AM}|{GR}|{ST}"
            << "" << 0 << "Unknown artist|Unknown album|Unknown genre|Unknown station" << false;
        // Nothing was asked for, so nothing is missing: the result is empty and still a success.
        QTest::newRow("empty template") << ""
                                        << "" << 0 << "" << true;
        // Too short to be a tag, so it is passed through as plain text and fails nothing.
        QTest::newRow("three characters") << "{T}"
                                          << "" << 0 << "{T}" << true;
    }
    // A stream without a title shows its station's name, else the decoded
    // name of its address's file, else the address's host.
    void untitledStream_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("expected");
        // The station wins although the address has a usable file name too.
        QTest::newRow("station") << "http://radio.example/10%20-%20Sine.mp3"
                                 << "Test Radio"
                                 << "Test Radio";
        // The escapes are decoded and the suffix is dropped: 10%20-%20Sine.mp3 becomes "10 -
        // Sine".
        QTest::newRow("decoded file name") << "http://radio.example/10%20-%20Sine.mp3"
                                           << ""
                                           << "10 - Sine";
        // The path is a bare slash and gives no file name, so the host is left; its port is not
        // shown.
        QTest::newRow("host") << "http://radio.example:8000/"
                              << ""
                              << "radio.example";
    }
    void untitledStream()
    {
        QFETCH(QString, url);
        QFETCH(QString, station);
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setType(3);
        track->setFile(url);
        track->setStation(station);
        // QTEST fetches the "expected" column of the current row itself, which is why that column
        // has no QFETCH above.
        QTEST(formatTemplate(templateTags(QStringLiteral("{TL}")), itemOf(track)), "expected");
    }

    void format()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        auto track = QSharedPointer<KcAudioTrack>::create();
        // Every row shares this path and suffix, so the rows for {TL}, {FN} and {FS} need no field
        // of their own. The dot inside the base name shows which suffix is cut off.
        track->setFile(QStringLiteral("/music/a.b.mp3"));
        track->setFileExtension(QStringLiteral("mp3"));
        if (field == QLatin1String("length"))
            track->setLength(value);
        else if (field == QLatin1String("size"))
            track->setFileSize(value);
        else if (field == QLatin1String("bitRate"))
            track->setBitRate(value);
        else if (field == QLatin1String("sampleRate"))
            track->setSampleRate(value);
        else if (field == QLatin1String("trackNumber"))
            track->setTrackNumber(value);
        else if (field == QLatin1String("year"))
            track->setYear(value);
        else if (field == QLatin1String("channels"))
            track->setChannels(value);
        // Starts as the opposite of what is expected, so a formatTemplate that never wrote the
        // flag would fail every row.
        bool success = !ok;
        QCOMPARE(formatTemplate(splitTemplate(text), itemOf(track), &success), expected);
        QCOMPARE(success, ok);
    }

    void valuesOfRelatedEntitiesAndEmptySuffix()
    {
        auto track = QSharedPointer<KcAudioTrack>::create();
        auto artist = QSharedPointer<library::audio::KcAudioArtist>::create();
        artist->setName(QStringLiteral("Nina"));
        track->setArtist(artist);
        track->setTitle(QStringLiteral("Intro"));
        bool ok = true;
        QCOMPARE(formatTemplate(splitTemplate(QStringLiteral("{TL} - {AT}")), itemOf(track), &ok),
                 QStringLiteral("Intro - Nina"));
        QVERIFY(ok);
        // No extension was set on this track. Unlike the other missing values, the suffix has no
        // placeholder: the text is empty and only the flag tells. The flag is still true from the
        // call above, so the false must come from this one.
        QCOMPARE(formatTemplate(splitTemplate(QStringLiteral("{FS}")), itemOf(track), &ok), QString());
        QVERIFY(!ok);
    }

    // The units and placeholders come from the playlist manager's
    // translations, the context the Russian translation lists them in.
    void translatedTexts()
    {
        QTranslator russian;
        QVERIFY(russian.load(kctree::bin("/lang/ru/kestrella.qm")));
        // QTranslator gives back an empty string for a text it does not know. Replacing that with
        // a marker makes a missing translation fail the comparison, since formatTemplate never
        // produces the marker.
        const auto ru = [&russian](const char *text) {
            const QString translated = russian.translate("playlist::KcPlaylistManager", text);
            return translated.isEmpty() ? QStringLiteral("<untranslated>") : translated;
        };
        auto track = QSharedPointer<KcAudioTrack>::create();
        track->setFile(QStringLiteral("/music/a.mp3"));
        track->setBitRate(128);
        track->setFileSize(1536);
        // The sample rate and the artist are left unset on purpose of the expected text below: it
        // covers placeholders as well as units, and 1536 / 1024 gives the 1.50.
        const QStringList pieces = splitTemplate(QStringLiteral("{BT}|{SZ}|{SR}|{AT}"));
        // Installed for this one call and removed before the comparison, because a failing
        // QCOMPARE returns from the test at once.
        QCoreApplication::installTranslator(&russian);
        const QString text = formatTemplate(pieces, itemOf(track));
        QCoreApplication::removeTranslator(&russian);
        QCOMPARE(text, QStringLiteral("128 %1|1.50 %2|??? %3|%4")
                           .arg(ru("kbps"), ru("Kb"), ru("KHz"), ru("Unknown artist")));
    }

    void itemWithoutTrack()
    {
        bool ok = true;
        // The template is plain text without any tag, yet the result is empty and not ok: an item
        // without a track formats to nothing at all.
        QCOMPARE(formatTemplate({QStringLiteral("x")}, QSharedPointer<KcPlaylistItem>::create(), &ok),
                 QString());
        QVERIFY(!ok);
        // A null item is accepted as well, here without a flag to report to.
        QCOMPARE(formatTemplate({QStringLiteral("x")}, nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(TestPlaylistTemplate)
#include "tst_playlisttemplate.moc"
