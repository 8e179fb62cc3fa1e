#ifndef KCMONKEYAUDIOTRACKPROVIDERPLUGIN_H
#define KCMONKEYAUDIOTRACKPROVIDERPLUGIN_H

#include "sdk/kcpluginidentity.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

#include <QObject>

#include <atomic>

// The track provider for Monkey's Audio files ("*.ape"): makes one track per
// file through the library's track creator and fills in its tags (handed over
// as raw bytes for the library to decode), technical values and front cover.
//
// Reading operations run on library worker threads, several jobs at a time;
// the plug-in keeps no per-file state. A file that cannot be read, is no APE
// file or has a damaged tag gives a track with fewer values, never an error.
class KcMonkeyAudioTrackProviderPlugin : public QObject,
                                         public sdk::library::audio::KiAudioTrackProviderPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KiAudioTrackProviderPlugin_iid)
    Q_INTERFACES(sdk::library::audio::KiAudioTrackProviderPlugin)

public:
    KcMonkeyAudioTrackProviderPlugin();

    KC_PLUGIN_IDENTITY(info)

    bool reservedFlag() override;
    bool isContainerProvider() override;
    QList<QPair<QString, QString>> supportedFormats() override;
    void setTrackCreator(sdk::library::audio::KiAudioTrackCreator *creator,
                         const QList<KiPlugin *> &providers) override;
    void finishProcessing() override;
    QList<int> reservedList(int first, int second) override;
    // One track for the file, also when nothing could be read from it; empty
    // only before a creator was set.
    sdk::library::audio::KdAudioTracks createTracks(const QString &file) override;
    void readTrackInfo(QSharedPointer<sdk::library::audio::KiAudioTrack> track) override;
    // Sets the "Cover Art (front)" picture as the cover of the track's album.
    // False when the file has no such picture or the track has no album.
    bool readCover(QSharedPointer<sdk::library::audio::KiAudioTrack> track) override;
    bool reservedTrackOperation(QSharedPointer<sdk::library::audio::KiAudioTrack> track) override;
    bool reservedOperation(int first, int second) override;

private:
    // True when the file begins with "MAC ".
    bool isApeFile(const QString &file) const;

    KcPluginInfo info;
    // Written at the start of every library job, read by the jobs' threads.
    std::atomic<sdk::library::audio::KiAudioTrackCreator *> creator{nullptr};
};

#endif // KCMONKEYAUDIOTRACKPROVIDERPLUGIN_H
