/*
 * Builds library tracks from the tags of audio files. The host must hand over a track creator
 * first; until then the reading methods do nothing. Creating a track, refreshing one and fetching
 * a cover each read the file anew through KcTagFileReader. The first two pass the values to
 * fill(), which has the creator make the artist, album, composer and genre objects and sets them
 * on the track.
 */
#include "plugins/tagprovider/kctagtrackproviderplugin.h"

#include "platform/audio/kcaudioformats.h"
#include "plugins/tagprovider/kctagfilereader.h"
#include "sdk/kclocalfilename.h"
#include "sdk/keplugintype.h"

#include <QFileInfo>

#include <climits>

using namespace sdk::library::audio;

namespace
{

// A QByteArray can exceed INT_MAX on 64-bit platforms, where a plain cast could turn negative.
// Longer text is cut at 2,147,483,647 bytes.
int size(const QByteArray &raw)
{
    return int(qMin<qsizetype>(raw.size(), INT_MAX));
}

} // namespace

KcTagTrackProviderPlugin::KcTagTrackProviderPlugin()
{
    info.type = PluginTypeTrackProvider;
    info.uuid = QUuid(QStringLiteral("{b3d6e1a4-57c2-4f0e-9a38-6c1f2e7d4b95}"));
    info.name = QStringLiteral("Tag Provider");
    // Untranslated: the player shows it in the language of the moment.
    info.description =
        QString::fromLatin1(QT_TR_NOOP("Provide tracks for the audio files the sound engine plays"));
    info.version = QStringLiteral("1.0");
    info.vendor = QStringLiteral("Kestrella");
}

bool KcTagTrackProviderPlugin::reservedFlag()
{
    return false;
}

bool KcTagTrackProviderPlugin::isContainerProvider()
{
    return false;
}

QList<QPair<QString, QString>> KcTagTrackProviderPlugin::supportedFormats()
{
    // Each pattern on its own: the library matches a file's suffix to one.
    QList<QPair<QString, QString>> formats;
    for (const KcAudioFormat &format : kcAudioFormats()) {
        const QString description = QString::fromStdString(format.description);
        // A list such as "a;b" gives two pairs with the same description.
        for (const QString &pattern : QString::fromStdString(format.patterns).split(QLatin1Char(';')))
            formats.append({pattern, description});
    }
    return formats;
}

void KcTagTrackProviderPlugin::setTrackCreator(KiAudioTrackCreator *trackCreator, const QList<KiPlugin *> &)
{
    creator = trackCreator;
}

void KcTagTrackProviderPlugin::finishProcessing() {}

QList<int> KcTagTrackProviderPlugin::reservedList(int, int)
{
    return {};
}

// One file gives one track, or an empty list. The file is read before createTrack() is called, so
// an unreadable one leaves no track behind.
KdAudioTracks KcTagTrackProviderPlugin::createTracks(const QString &file)
{
    // Taken once into a local, so the test and the later uses concern the same pointer.
    KiAudioTrackCreator *trackCreator = creator;
    if (!trackCreator)
        return {};
    const std::optional<KcTagValues> values = KcTagFileReader::read(file, true);
    if (!values)
        return {};
    const QSharedPointer<KiAudioTrack> track = trackCreator->createTrack(file, 0);
    fill(trackCreator, track, *values);
    // Must follow fill(), which sets the album that receives the cover. The album may be null when
    // the file names none, and the cover is then dropped.
    if (!values->cover.isEmpty() && track->album())
        track->album()->setCover(trackCreator->bitmap(values->cover));
    return {track};
}

// Refreshes a track in place, without its cover. If the file cannot be read, the track keeps its
// old values.
void KcTagTrackProviderPlugin::readTrackInfo(QSharedPointer<KiAudioTrack> track)
{
    KiAudioTrackCreator *trackCreator = creator;
    if (!track || !trackCreator)
        return;
    if (const std::optional<KcTagValues> values = KcTagFileReader::read(track->file(), false))
        fill(trackCreator, track, *values);
}

// Applies the cover alone and leaves the other values aside. The album is tested before the file
// is read, since without one the picture has nowhere to go. On false no cover has been set.
bool KcTagTrackProviderPlugin::readCover(QSharedPointer<KiAudioTrack> track)
{
    KiAudioTrackCreator *trackCreator = creator;
    if (!track || !trackCreator || !track->album())
        return false;
    const std::optional<KcTagValues> values = KcTagFileReader::read(track->file(), true);
    if (!values || values->cover.isEmpty())
        return false;
    track->album()->setCover(trackCreator->bitmap(values->cover));
    return true;
}

bool KcTagTrackProviderPlugin::reservedTrackOperation(QSharedPointer<KiAudioTrack>)
{
    return false;
}

bool KcTagTrackProviderPlugin::reservedOperation(int, int)
{
    return false;
}

// Missing texts and numbers leave the track's fields as they are, while the technical values at
// the end are written each time, even when 0. Where a text has both forms, Unicode wins over the
// raw bytes.
void KcTagTrackProviderPlugin::fill(KiAudioTrackCreator *creator, const QSharedPointer<KiAudioTrack> &track,
                                    const KcTagValues &values)
{
    // Unicode text is taken as it is; 8-bit text goes to the library's vote.
    const auto setText = [&](int field, const KcTagText &text) {
        if (!text.unicode.isEmpty()) {
            // Any field other than title and comment ends up as lyrics, so a new one needs its own
            // branch.
            if (field == KiAudioTrackCreator::RawTextTitle)
                track->setTitle(text.unicode);
            else if (field == KiAudioTrackCreator::RawTextComment)
                track->setComment(text.unicode);
            else
                track->setLyrics(text.unicode);
        } else if (!text.legacy.isEmpty()) {
            creator->setTrackRawText(track, field, text.legacy.constData(), size(text.legacy));
        }
    };
    const auto artistOf = [&](const KcTagText &text) {
        // Call it only for a text that is not empty; otherwise the creator would be asked for an
        // artist made of zero bytes.
        return text.unicode.isEmpty() ? creator->artistFromRawText(text.legacy.constData(), size(text.legacy))
                                      : creator->artist(text.unicode);
    };
    setText(KiAudioTrackCreator::RawTextTitle, values.title);
    QSharedPointer<KiAudioArtist> artist;
    if (!values.artist.isEmpty()) {
        artist = artistOf(values.artist);
        track->setArtist(artist);
    }
    // Without an album artist, the album goes under the track's artist. If both are missing, a
    // null artist is passed on with the album.
    QSharedPointer<KiAudioArtist> albumArtist = artist;
    if (!values.albumArtist.isEmpty())
        albumArtist = artistOf(values.albumArtist);
    const KcTagText &album = values.album;
    if (!album.unicode.isEmpty())
        track->setAlbum(creator->album(albumArtist, album.unicode));
    else if (!album.legacy.isEmpty())
        track->setAlbum(creator->albumFromRawText(albumArtist, album.legacy.constData(), size(album.legacy)));
    const KcTagText &composer = values.composer;
    if (!composer.unicode.isEmpty())
        track->setComposer(creator->composer(composer.unicode));
    else if (!composer.legacy.isEmpty())
        track->setComposer(creator->composerFromRawText(composer.legacy.constData(), size(composer.legacy)));
    const KcTagText &genre = values.genre;
    if (!genre.unicode.isEmpty())
        track->setGenre(creator->genre(genre.unicode));
    else if (!genre.legacy.isEmpty())
        track->setGenre(creator->genreFromRawText(genre.legacy.constData(), size(genre.legacy)));
    setText(KiAudioTrackCreator::RawTextComment, values.comment);
    setText(KiAudioTrackCreator::RawTextLyrics, values.lyrics);
    if (values.trackNumber > 0)
        track->setTrackNumber(values.trackNumber);
    if (values.diskNumber > 0)
        track->setDiskNumber(values.diskNumber);
    if (values.year > 0)
        track->setYear(values.year);

    // Taken from the path, not from the format found: an Ogg file named ".mp3" keeps "mp3" here.
    track->setFileExtension(QFileInfo(track->file()).suffix());
    // The size stops at INT_MAX: a file of 3,000,000,000 bytes is stored as 2,147,483,647.
    track->setFileSize(int(qMin<qint64>(values.fileSize, INT_MAX)));
    track->setChannels(values.channels);
    track->setSampleRate(values.sampleRate);
    track->setBitRate(values.bitRate);
    track->setLength(values.length);
}
