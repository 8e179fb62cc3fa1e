#ifndef KIAUDIOTRACKPROVIDERPLUGIN_H
#define KIAUDIOTRACKPROVIDERPLUGIN_H

#include "sdk/kiplugin.h"
#include "sdk/library/audio/kdaudiotracks.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/audio/kiaudiotrackcreator.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QtPlugin>

namespace sdk::library::audio
{

// A track provider, kind 32: reads audio files the library cannot read itself
// into tracks made through the library's track creator.
//
// Calls of one library job come from that job's worker thread: setTrackCreator
// once, then any of the reading operations, then finishProcessing once (also
// after an interruption). Jobs may overlap, so one provider is called from
// several threads. No operation may let an exception escape; an unreadable
// file yields empty or untouched results. The order of the virtual operations
// is a contract with plug-ins built separately: never reorder.
class KiAudioTrackProviderPlugin : public KiPlugin
{
public:
    ~KiAudioTrackProviderPlugin() override;

    // Not called by the player.
    virtual bool reservedFlag() = 0;
    // True for a provider whose files describe tracks lying in other files.
    virtual bool isContainerProvider() = 0;
    // (pattern, description) pairs; a pattern is "*." and one lower-case
    // suffix, as ("*.ape", "Monkey's Audio"). The same list on every call.
    virtual QList<QPair<QString, QString>> supportedFormats() = 0;
    // The creator to make every entity with (not owned), and all loaded track
    // providers in the worker's order.
    virtual void setTrackCreator(KiAudioTrackCreator *creator, const QList<KiPlugin *> &providers) = 0;
    virtual void finishProcessing() = 0;
    // Not called by the player.
    virtual QList<int> reservedList(int first, int second) = 0;
    // The tracks a file (native separators) holds, filled with tags and
    // technical values; empty when the file yields none.
    virtual KdAudioTracks createTracks(const QString &file) = 0;
    // Reads the tags and technical values of the track's file into the track.
    virtual void readTrackInfo(QSharedPointer<KiAudioTrack> track) = 0;
    // Sets the cover of the track's album from the file's picture; false when
    // the file has none.
    virtual bool readCover(QSharedPointer<KiAudioTrack> track) = 0;
    // Not called by the player.
    virtual bool reservedTrackOperation(QSharedPointer<KiAudioTrack> track) = 0;
    // Not called by the player.
    virtual bool reservedOperation(int first, int second) = 0;
};

} // namespace sdk::library::audio

#define KiAudioTrackProviderPlugin_iid "org.kestrella.KiAudioTrackProviderPlugin/1.0"
Q_DECLARE_INTERFACE(sdk::library::audio::KiAudioTrackProviderPlugin, KiAudioTrackProviderPlugin_iid)

#endif // KIAUDIOTRACKPROVIDERPLUGIN_H
