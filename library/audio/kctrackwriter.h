#ifndef KCTRACKWRITER_H
#define KCTRACKWRITER_H

#include "sdk/library/audio/kiaudiotrack.h"

#include <QObject>
#include <QSharedPointer>
#include <QThreadPool>

#include <functional>

namespace library::audio
{

// Stores single tracks for the GUI thread, which never waits on the
// database: each store runs on one writer thread of its own, in the order
// asked, and is tried a second time when the database rolled the first
// back. The answer (true once stored) comes back as a queued call on the
// writer's own thread. Pending stores are finished at quit.
class KcTrackWriter : public QObject
{
    Q_OBJECT
public:
    explicit KcTrackWriter(QObject *parent = nullptr);
    ~KcTrackWriter() override;

    void store(QSharedPointer<sdk::library::audio::KiAudioTrack> track, std::function<void(bool)> answer);
    // Waits until every store asked for so far has ended.
    void finish();

private:
    QThreadPool pool;
};

} // namespace library::audio

#endif // KCTRACKWRITER_H
