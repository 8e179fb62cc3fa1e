// KcCoreEngine: the 33 ms tick (position, end of a track by its length,
// spectrum) and the titles a station tells.
#include "core/kccoreengine.h"

#include "core/kccoreengineshared.h"
#include "core/kcplayersettings.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/library/ketracktype.h"

#include <utility>

using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;
using sdk::library::audio::KiAudioTrack;

namespace
{

// Whether the item ends before its file does (a track of a container file):
// only then does its stored length end it. A length of 0 is unknown. The
// stored length is whole seconds, rounded: a track that runs to the end of
// its file is ended by the engine's end of stream, after its last sample.
bool endsInsideItsFile(KaSoundEnginePlugin *engine, const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    return item->length() > 0 && item->start() / 1000 + item->length() < engine->length(UnitSeconds);
}

} // namespace

void KcCoreEngine::slotTimeout(ulong)
{
    Q_EMIT signalUpdate();
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (!engine)
        return;
    engine->poll();
    if (!playback.is(KcPlaybackState::Phase::Playing))
        return;
    const Item item = KcPlaylistManager::instance()->currentItem();
    if (!item)
        return;
    if (item->type() == TrackTypeStream) {
        // The time since the stream began to play; a new title does not
        // restart it.
        if (!streamTime.isValid() && engine->state() == StatePlaying)
            streamTime.start();
        if (streamTime.isValid())
            Q_EMIT signalProgressChanged(int(streamTime.elapsed() / 1000));
    } else {
        const int enginePosition = engine->position(UnitSeconds);
        const int position = enginePosition - item->start() / 1000;
        if (enginePosition == -1 || (endsInsideItsFile(engine, item) && position >= item->length())) {
            engine->stop();
            return;
        }
        // The position in seconds changes once a second, not on every
        // tick: the clock, the slider and the stored position follow it
        // then, and repaint or write nothing in between.
        if (position != reportedPosition) {
            reportedPosition = position;
            Q_EMIT signalProgressChanged(position);
            KcPlayerSettings *settings = KcPlayerSettings::instance();
            const KcPlayerSettings::SilentChanges silently(settings);
            settings->setCurrentTrackPosition(position * 1000);
        }
    }
    if (engine->state() == StatePlaying && !spectrumViewers.isEmpty()) {
        float *buffer = nextSpectrumBuffer();
        engine->spectrum(FftSize1024, buffer);
        Q_EMIT signalSpectrumChanged(buffer);
    }
}

void KcCoreEngine::setSpectrumWanted(const QObject *viewer, bool wanted)
{
    if (!viewer)
        return;
    if (!wanted) {
        spectrumViewers.remove(viewer);
        return;
    }
    if (spectrumViewers.contains(viewer))
        return;
    spectrumViewers.insert(viewer);
    connect(viewer, &QObject::destroyed, this, &KcCoreEngine::onSpectrumViewerDestroyed,
            Qt::UniqueConnection);
}

void KcCoreEngine::onSpectrumViewerDestroyed(QObject *viewer)
{
    spectrumViewers.remove(viewer);
}

float *KcCoreEngine::nextSpectrumBuffer()
{
    spectrumSide = 1 - spectrumSide;
    std::array<float, SpectrumSize> &buffer = spectrumBuffers[std::size_t(spectrumSide)];
    buffer.fill(0.0f);
    return buffer.data();
}

void KcCoreEngine::emitSilentSpectrum()
{
    Q_EMIT signalSpectrumChanged(nextSpectrumBuffer());
}

void KcCoreEngine::forgetStreamInfo()
{
    lastStreamInfo.clear();
    const QSharedPointer<KiAudioTrack> track = std::exchange(tellingStation, {});
    if (!track)
        return;
    track->setArtist(nullptr);
    track->setTitle(QString());
    track->setBitRate(0);
    track->setSampleRate(0);
    track->setChannels(0);
}

void KcCoreEngine::onStreamInfoReceived(QMap<KeTagName, QString> data)
{
    // Titles arrive queued: one sent before a stop belongs to no station.
    // They go to the station being played, which need not be the current
    // item (an Open makes its new playlist active before the station stops).
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    const QSharedPointer<KiAudioTrack> track = kccore::audioTrackOf(playback.item());
    if (!engine || !engine->isOpened() || !track || track->type() != TrackTypeStream)
        return;
    QString text;
    for (const QString &value : std::as_const(data))
        text += value;
    if (text == lastStreamInfo)
        return;
    lastStreamInfo = text;
    tellingStation = track;
    KcAudioLibrary *library = KcAudioLibrary::instance();
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        switch (it.key()) {
        case TagArtist:
            track->setArtist(library->artist(it.value()));
            break;
        case TagTitle:
            track->setTitle(it.value());
            break;
        case TagGenre:
            track->setGenre(library->genre(it.value()));
            break;
        case TagBitRate:
            track->setBitRate(it.value().toInt());
            break;
        case TagSampleRate:
            track->setSampleRate(it.value().toInt());
            break;
        case TagChannels:
            track->setChannels(it.value().toInt());
            break;
        }
    }
    Q_EMIT signalPlayNewTrack();
}
