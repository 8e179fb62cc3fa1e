/*
 * Turns an APE file into a library track. setTrackCreator() must come first: until then
 * createTracks() returns an empty list and the reading methods do nothing. createTracks() makes
 * the track and passes it to readTrackInfo(), which checks the signature and stream header before
 * it fills in tags and technical values. readCover() is a separate step that opens the file again
 * and stores the picture on the album, so the track must have been given its album by then.
 */
#include "plugins/apereader/kcmonkeyaudiotrackproviderplugin.h"

#include "plugins/apereader/kcapestreaminfo.h"
#include "plugins/apereader/kccoverartitem.h"
#include "plugins/apereader/kcrawtag.h"
#include "sdk/kclocalfilename.h"
#include "sdk/keplugintype.h"
#include "sdk/library/audio/kctracklength.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

using namespace sdk::library::audio;

namespace
{

// Gives the number before a slash, so "3/12" becomes 3. Text that is not a number gives 0, as
// toInt() does on failure.
int trackNumber(const QByteArray &raw)
{
    QString text = QString::fromLatin1(raw);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        text = text.left(slash).trimmed();
    return text.toInt(nullptr, 10);
}

} // namespace

KcMonkeyAudioTrackProviderPlugin::KcMonkeyAudioTrackProviderPlugin()
{
    info.type = PluginTypeTrackProvider;
    info.uuid = QUuid(QStringLiteral("{60674D40-1590-4407-84E4-8EFC1E61017E}"));
    info.name = QStringLiteral("Monkey's Audio Provider");
    // Untranslated: the player shows it in the language of the moment.
    info.description = QString::fromLatin1(QT_TR_NOOP("Provide tracks for Monkey's Audio files"));
    info.version = QStringLiteral("2012.1");
    info.vendor = QStringLiteral("Tormalin Software");
}

bool KcMonkeyAudioTrackProviderPlugin::reservedFlag()
{
    return false;
}

bool KcMonkeyAudioTrackProviderPlugin::isContainerProvider()
{
    return false;
}

QList<QPair<QString, QString>> KcMonkeyAudioTrackProviderPlugin::supportedFormats()
{
    return {{QStringLiteral("*.ape"), QStringLiteral("Monkey's Audio")}};
}

void KcMonkeyAudioTrackProviderPlugin::setTrackCreator(KiAudioTrackCreator *trackCreator,
                                                       const QList<KiPlugin *> &)
{
    creator = trackCreator;
}

void KcMonkeyAudioTrackProviderPlugin::finishProcessing() {}

QList<int> KcMonkeyAudioTrackProviderPlugin::reservedList(int, int)
{
    return {};
}

KdAudioTracks KcMonkeyAudioTrackProviderPlugin::createTracks(const QString &file)
{
    // The atomic is read once into a local, so the null test and the call below use the same
    // pointer even if another job sets the creator in between.
    KiAudioTrackCreator *trackCreator = creator;
    if (!trackCreator)
        return {};
    const QSharedPointer<KiAudioTrack> track = trackCreator->createTrack(file, 0);
    readTrackInfo(track);
    return {track};
}

void KcMonkeyAudioTrackProviderPlugin::readTrackInfo(QSharedPointer<KiAudioTrack> track)
{
    KiAudioTrackCreator *trackCreator = creator;
    if (!track || !trackCreator)
        return;
    const QString path = track->file();
    const QFileInfo fileInfo(path);
    // The signature decides, not the file name. On this return, and when the stream header cannot
    // be read, the track is left untouched: not even its extension or size is set.
    if (!isApeFile(path))
        return;
    const std::optional<KcApeStreamInfo> stream = KcApeStreamInfo::read(path);
    if (!stream)
        return;

    QFile file;
    // When the file cannot be opened here, the default tag reports neither kind, so the tag fields
    // are skipped but the technical values below are still set.
    const KcRawTag tag = KcLocalFileName::openForReading(file, path) ? KcRawTag::read(file) : KcRawTag();
    if (tag.hasApeTag() || tag.hasId3Tag()) {
        if (const auto title = tag.field("Title"))
            trackCreator->setTrackRawText(track, KiAudioTrackCreator::RawTextTitle, title->constData(),
                                          int(title->size()));
        // Declared outside the block below because the album is made with its artist. Without an
        // Artist field it stays null and the album is requested with a null artist.
        QSharedPointer<KiAudioArtist> artist;
        if (const auto raw = tag.field("Artist")) {
            artist = trackCreator->artistFromRawText(raw->constData(), int(raw->size()));
            track->setArtist(artist);
        }
        if (const auto raw = tag.field("Album"))
            track->setAlbum(trackCreator->albumFromRawText(artist, raw->constData(), int(raw->size())));
        if (const auto raw = tag.field("Composer"))
            track->setComposer(trackCreator->composerFromRawText(raw->constData(), int(raw->size())));
        if (const auto raw = tag.field("Genre"))
            track->setGenre(trackCreator->genreFromRawText(raw->constData(), int(raw->size())));
        if (const auto comment = tag.field("Comment"))
            trackCreator->setTrackRawText(track, KiAudioTrackCreator::RawTextComment, comment->constData(),
                                          int(comment->size()));
        if (const auto raw = tag.field("Track"))
            track->setTrackNumber(trackNumber(*raw));
        if (const auto raw = tag.field("Year"))
            track->setYear(QString::fromLatin1(*raw).toInt(nullptr, 10));
    }

    track->setFileExtension(fileInfo.suffix());
    // The track holds its size as an int, so a file of 3 GiB is recorded as 2147483647 bytes
    // instead of wrapping to a negative number.
    track->setFileSize(int(qMin<qint64>(fileInfo.size(), INT_MAX)));
    track->setChannels(stream->channels);
    track->setSampleRate(stream->sampleRate);
    track->setBitRate(stream->bitRate);
    track->setLength(KcTrackLength::fromMilliseconds(stream->lengthMs));
}

bool KcMonkeyAudioTrackProviderPlugin::readCover(QSharedPointer<KiAudioTrack> track)
{
    KiAudioTrackCreator *trackCreator = creator;
    if (!track || !trackCreator)
        return false;
    const QString path = track->file();
    // The result is only a gate here: a file whose stream header cannot be read gets no cover,
    // even if its tag holds one.
    if (!KcApeStreamInfo::read(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const KcRawTag tag = KcRawTag::read(file);
    if (!tag.hasApeTag() && !tag.hasId3Tag())
        return false;
    const std::optional<QByteArray> cover = tag.field("Cover Art (front)");
    // The cover belongs to the album, not to the track, so without an album there is nowhere to
    // put it.
    const QSharedPointer<KiAudioAlbum> album = track->album();
    if (!cover || !album)
        return false;
    album->setCover(trackCreator->bitmap(KcCoverArtItem::imageData(*cover)));
    return true;
}

bool KcMonkeyAudioTrackProviderPlugin::reservedTrackOperation(QSharedPointer<KiAudioTrack>)
{
    return false;
}

bool KcMonkeyAudioTrackProviderPlugin::reservedOperation(int, int)
{
    return false;
}

bool KcMonkeyAudioTrackProviderPlugin::isApeFile(const QString &path) const
{
    QFile file(path);
    // A file shorter than four bytes gives a shorter read, which compares unequal and so counts as
    // not APE.
    return file.open(QIODevice::ReadOnly) && file.read(4) == "MAC ";
}
