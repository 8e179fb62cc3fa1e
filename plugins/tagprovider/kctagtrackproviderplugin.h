#ifndef KCTAGTRACKPROVIDERPLUGIN_H
#define KCTAGTRACKPROVIDERPLUGIN_H

#include "sdk/kcpluginidentity.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

#include <QObject>

#include <atomic>

struct KcTagValues;

// The track provider for the formats the sound engine plays: MPEG audio
// layers 1 to 3, Ogg, RIFF WAVE and AIFF, read through TagLib. It makes one
// track per file through the library's track creator and fills in its tags
// (single-byte text as raw bytes for the library's encoding vote, Unicode
// text as UTF-8), technical values and front cover. The cover is read with
// the tags: creating a file's track sets its album's cover too (class info
// "coversWithTracks"), so an addition opens every file once.
//
// Reading operations run on library worker threads, several jobs at a time;
// the plug-in keeps no per-file state. A file TagLib cannot read as audio
// (empty, damaged, another format under the suffix) yields no track.
class KcTagTrackProviderPlugin : public QObject, public sdk::library::audio::KiAudioTrackProviderPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KiAudioTrackProviderPlugin_iid)
    Q_INTERFACES(sdk::library::audio::KiAudioTrackProviderPlugin)
    Q_CLASSINFO("coversWithTracks", "true")

public:
    KcTagTrackProviderPlugin();

    KC_PLUGIN_IDENTITY(info)

    bool reservedFlag() override;
    bool isContainerProvider() override;
    QList<QPair<QString, QString>> supportedFormats() override;
    void setTrackCreator(sdk::library::audio::KiAudioTrackCreator *creator,
                         const QList<KiPlugin *> &providers) override;
    void finishProcessing() override;
    QList<int> reservedList(int first, int second) override;
    // One track for an audio file, its album's cover set from the file's
    // front cover when it has one; empty for a file without an audio stream
    // or before a creator was set.
    sdk::library::audio::KdAudioTracks createTracks(const QString &file) override;
    void readTrackInfo(QSharedPointer<sdk::library::audio::KiAudioTrack> track) override;
    // Sets the file's front cover (or its first picture) as the cover of the
    // track's album. False when the file has no picture or the track no album.
    bool readCover(QSharedPointer<sdk::library::audio::KiAudioTrack> track) override;
    bool reservedTrackOperation(QSharedPointer<sdk::library::audio::KiAudioTrack> track) override;
    bool reservedOperation(int first, int second) override;

private:
    static void fill(sdk::library::audio::KiAudioTrackCreator *creator,
                     const QSharedPointer<sdk::library::audio::KiAudioTrack> &track,
                     const KcTagValues &values);

    KcPluginInfo info;
    // Written at the start of every library job, read by the jobs' threads.
    std::atomic<sdk::library::audio::KiAudioTrackCreator *> creator{nullptr};
};

#endif // KCTAGTRACKPROVIDERPLUGIN_H
