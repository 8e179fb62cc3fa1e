#include "plugins/tagprovider/kctagtrackproviderplugin.h"

#include "plugins/tagprovider/kctagfilereader.h"
#include "sdk/keplugintype.h"

#include <QFileInfo>

#include <climits>

using namespace sdk::library::audio;

namespace
{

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
    info.description = tr("Provide tracks for MPEG, Ogg, WAVE and AIFF files");
    info.version = QStringLiteral("1.0");
    info.vendor = QStringLiteral("Kestrella");
}

int KcTagTrackProviderPlugin::type() const
{
    return info.type;
}

const QUuid &KcTagTrackProviderPlugin::uuid() const
{
    return info.uuid;
}

const QString &KcTagTrackProviderPlugin::name() const
{
    return info.name;
}

const QString &KcTagTrackProviderPlugin::description() const
{
    return info.description;
}

const QString &KcTagTrackProviderPlugin::version() const
{
    return info.version;
}

const QString &KcTagTrackProviderPlugin::vendor() const
{
    return info.vendor;
}

const QPixmap &KcTagTrackProviderPlugin::icon() const
{
    return info.icon;
}

const QPixmap &KcTagTrackProviderPlugin::image() const
{
    return info.image;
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
    const QString ogg = QStringLiteral("Open Container Format");
    const QString aiff = QStringLiteral("Audio Interchange File Format");
    return {{QStringLiteral("*.mp1"), QStringLiteral("MPEG-1 Audio Layer I")},
            {QStringLiteral("*.mp2"), QStringLiteral("MPEG-1 Audio Layer II")},
            {QStringLiteral("*.mp3"), QStringLiteral("MPEG-1 or MPEG-2 Audio Layer III")},
            {QStringLiteral("*.ogg"), ogg},
            {QStringLiteral("*.ogv"), ogg},
            {QStringLiteral("*.oga"), ogg},
            {QStringLiteral("*.ogx"), ogg},
            {QStringLiteral("*.wav"), QStringLiteral("Waveform Audio File Format")},
            {QStringLiteral("*.aiff"), aiff},
            {QStringLiteral("*.aif"), aiff},
            {QStringLiteral("*.aifc"), aiff}};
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

KdAudioTracks KcTagTrackProviderPlugin::createTracks(const QString &file)
{
    KiAudioTrackCreator *trackCreator = creator;
    if (!trackCreator)
        return {};
    const std::optional<KcTagValues> values = KcTagFileReader::read(file, true);
    if (!values)
        return {};
    const QSharedPointer<KiAudioTrack> track = trackCreator->createTrack(file, 0);
    fill(trackCreator, track, *values);
    if (!values->cover.isEmpty() && track->album())
        track->album()->setCover(trackCreator->bitmap(values->cover));
    return {track};
}

void KcTagTrackProviderPlugin::readTrackInfo(QSharedPointer<KiAudioTrack> track)
{
    KiAudioTrackCreator *trackCreator = creator;
    if (!track || !trackCreator)
        return;
    if (const std::optional<KcTagValues> values = KcTagFileReader::read(track->file(), false))
        fill(trackCreator, track, *values);
}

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

void KcTagTrackProviderPlugin::fill(KiAudioTrackCreator *creator, const QSharedPointer<KiAudioTrack> &track,
                                    const KcTagValues &values)
{
    if (!values.title.isEmpty())
        creator->setTrackRawText(track, KiAudioTrackCreator::RawTextTitle, values.title.constData(),
                                 size(values.title));
    QSharedPointer<KiAudioArtist> artist;
    if (!values.artist.isEmpty()) {
        artist = creator->artistFromRawText(values.artist.constData(), size(values.artist));
        track->setArtist(artist);
    }
    QSharedPointer<KiAudioArtist> albumArtist = artist;
    if (!values.albumArtist.isEmpty())
        albumArtist = creator->artistFromRawText(values.albumArtist.constData(), size(values.albumArtist));
    if (!values.album.isEmpty())
        track->setAlbum(creator->albumFromRawText(albumArtist, values.album.constData(), size(values.album)));
    if (!values.composer.isEmpty())
        track->setComposer(creator->composerFromRawText(values.composer.constData(), size(values.composer)));
    if (!values.genre.isEmpty())
        track->setGenre(creator->genreFromRawText(values.genre.constData(), size(values.genre)));
    if (!values.comment.isEmpty())
        creator->setTrackRawText(track, KiAudioTrackCreator::RawTextComment, values.comment.constData(),
                                 size(values.comment));
    if (!values.lyrics.isEmpty())
        creator->setTrackRawText(track, KiAudioTrackCreator::RawTextLyrics, values.lyrics.constData(),
                                 size(values.lyrics));
    if (values.trackNumber > 0)
        track->setTrackNumber(values.trackNumber);
    if (values.diskNumber > 0)
        track->setDiskNumber(values.diskNumber);
    if (values.year > 0)
        track->setYear(values.year);

    const QFileInfo fileInfo(track->file());
    track->setFileExtension(fileInfo.suffix());
    track->setFileSize(int(qMin<qint64>(fileInfo.size(), INT_MAX)));
    track->setChannels(values.channels);
    track->setSampleRate(values.sampleRate);
    track->setBitRate(values.bitRate);
    track->setLength(values.length);
}
