#ifndef FAKETAGPROVIDER_H
#define FAKETAGPROVIDER_H

#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "tests/fixtures/fakepluginbase.h"

#include <QAtomicInt>
#include <QSemaphore>
#include <QStringList>

#include <atomic>

// An in-process track provider for "*.kfake" files: every file gives one
// track from its "key=value" lines (title, artist, album, length); the
// artist and album come from the library's creator, so additions share
// them. sleepMs slows every file down; with a gate, every file numbered
// gatedFrom or more (by the number makeFiles gave it) first takes one of its
// permits. calls counts the files begun.
class FakeTagProvider : public FakePluginBase<sdk::library::audio::KiAudioTrackProviderPlugin>
{
public:
    FakeTagProvider();

    // Writes count files "<prefix>NNNN.kfake" into folder; answers their paths.
    static QStringList makeFiles(const QString &folder, const QString &prefix, int count,
                                 const QString &artist = QStringLiteral("Nina"));

    bool reservedFlag() override { return false; }
    bool isContainerProvider() override { return false; }
    QList<QPair<QString, QString>> supportedFormats() override;
    void setTrackCreator(sdk::library::audio::KiAudioTrackCreator *c, const QList<KiPlugin *> &) override
    {
        creator = c;
    }
    void finishProcessing() override {}
    QList<int> reservedList(int, int) override { return {}; }
    sdk::library::audio::KdAudioTracks createTracks(const QString &file) override;
    void readTrackInfo(QSharedPointer<sdk::library::audio::KiAudioTrack>) override {}
    bool readCover(QSharedPointer<sdk::library::audio::KiAudioTrack>) override { return false; }
    bool reservedTrackOperation(QSharedPointer<sdk::library::audio::KiAudioTrack>) override { return false; }
    bool reservedOperation(int, int) override { return false; }

    int sleepMs = 0;
    QSemaphore *gate = nullptr;
    int gatedFrom = 0;
    QAtomicInt calls;

private:
    // Set by every job, from its own thread.
    std::atomic<sdk::library::audio::KiAudioTrackCreator *> creator{nullptr};
};

#endif // FAKETAGPROVIDER_H
