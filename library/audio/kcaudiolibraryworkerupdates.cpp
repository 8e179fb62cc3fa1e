// KcAudioLibraryWorker: the tag and cover jobs, which read tracks again
// through the providers (and the library's tag reader) into copies.
#include "library/audio/kcaudiolibraryworker.h"

#include "common/kexthreadinterruption.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiolibraryworkershared.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotrackvalues.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

using namespace sdk::library::audio;

namespace library::audio
{

using kcworker::batchSize;
using kcworker::guarded;

namespace
{

// Zero stands for "not known" in each of the four values, so a single zero keeps the search for a
// better reading going.
bool isComplete(const QSharedPointer<KiAudioTrack> &track)
{
    return track->length() != 0 && track->sampleRate() != 0 && track->bitRate() != 0 &&
           track->channels() != 0;
}

} // namespace

// Each track goes through the matching providers in their sorted order until one leaves it
// complete. A full update reads into an empty track and merges that into the job's track;
// otherwise the provider fills the job's track directly.
void KcAudioLibraryWorker::updateTagsJob(bool full)
{
    const int total = int(tracks.size());
    Q_EMIT progress(total, 0, tr("Updating..."), handle());
    prepareProviders();
    KdAudioTracks read;
    try {
        for (int i = 0; i < total; ++i) {
            check();
            // A withdrawn job hands over what it has read so far and still reaches the finished
            // signal below. An interrupted one returns from the catch block without that signal,
            // and the tracks not yet handed over are dropped.
            if (withdrawn()) {
                handOver(read);
                break;
            }
            const QSharedPointer<KiAudioTrack> &track = tracks.at(i);
            for (const Provider &provider : std::as_const(providers)) {
                check();
                // A full update passes over the container providers, so a file that only they
                // match gets no fresh reading here.
                if (!provider.plugin || (full && provider.container) || !matches(provider, track->file()))
                    continue;
                if (full) {
                    auto fresh = QSharedPointer<KcAudioTrack>::create();
                    fresh->setFile(track->file());
                    guarded("readTrackInfo", provider.name, track->file(),
                            [&] { provider.plugin->readTrackInfo(fresh); });
                    // The gaps are filled before the merge, so that the merge sees the tag
                    // reader's values as well. This also runs when the provider threw, since
                    // guarded() swallows the exception.
                    completeFromReader(fresh);
                    KcAudioTrackValues::merge(fresh, track);
                } else {
                    guarded("readTrackInfo", provider.name, track->file(),
                            [&] { provider.plugin->readTrackInfo(track); });
                }
                if (isComplete(track))
                    break;
            }
            // Catches tracks that no provider matched or could read. One whose length is still 0
            // afterwards is left out of the hand-over, though progress counts it.
            if (track->length() == 0)
                completeFromReader(track);
            if (track->length() != 0)
                read.append(track);
            // With 23 readable tracks the batches are 10, 10 and 3. The last position hands over
            // whatever is left, which may be an empty list.
            if (read.size() == batchSize || i == total - 1) {
                handOver(read);
                read.clear();
            }
            Q_EMIT progress(total, i + 1, tr("Updating..."), handle());
        }
    } catch (const KexThreadInterruption &) {
        finishProviders();
        return;
    }
    finishProviders();
    Q_EMIT updateTagsFinished(handle());
}

void KcAudioLibraryWorker::updateCoversJob()
{
    const int total = int(tracks.size());
    Q_EMIT progress(total, 0, tr("Update covers..."), handle());
    prepareProviders();
    KdAudioTracks order = tracks;
    // Sorting a copy by file puts tracks that share a file next to each other, so one remembered
    // track is enough to reuse a cover. Files b, a, a become a, a, b, and the second a takes its
    // cover from the first without another readCover(). The job's own list keeps its order.
    std::sort(order.begin(), order.end(),
              [](const QSharedPointer<KiAudioTrack> &a, const QSharedPointer<KiAudioTrack> &b) {
                  return a->file() < b->file();
              });
    QSharedPointer<KiAudioTrack> previous;
    KdAudioTracks updated;
    try {
        for (int i = 0; i < total; ++i) {
            check();
            if (withdrawn()) {
                handOver(updated);
                break;
            }
            const QSharedPointer<KiAudioTrack> &track = order.at(i);
            for (const Provider &provider : std::as_const(providers)) {
                check();
                if (!provider.plugin || !track->album() || !matches(provider, track->file()))
                    continue;
                if (previous && previous->file() == track->file()) {
                    track->album()->setCover(previous->album()->cover());
                    updated.append(track);
                    break;
                }
                bool found = false;
                guarded("readCover", provider.name, track->file(),
                        [&] { found = provider.plugin->readCover(track); });
                if (found) {
                    // Set only after a successful read, so a track whose file gave no cover does
                    // not stop the next track of that file from trying. The album was tested
                    // above, which is why the reuse branch can use it without a test.
                    previous = track;
                    updated.append(track);
                    break;
                }
            }
            // A track is appended at most once, because each append is followed by a break out of
            // the provider loop.
            if (updated.size() >= batchSize || i == total - 1) {
                handOver(updated);
                updated.clear();
            }
            Q_EMIT progress(total, i + 1, tr("Update covers..."), handle());
        }
    } catch (const KexThreadInterruption &) {
        finishProviders();
        return;
    }
    finishProviders();
    Q_EMIT updateCoversFinished(handle());
}

// Fills only the values that are still zero; what a provider has found is never replaced. Without
// a tag reader the track stays as it is.
void KcAudioLibraryWorker::completeFromReader(const QSharedPointer<KiAudioTrack> &track)
{
    if (isComplete(track))
        return;
    // Taken under the lock, read without it: the read may wait on a file
    // for long, and the GUI thread swaps the reader under the same lock.
    // The engine that owns the reader keeps its library while this job
    // holds the plug-ins (KcPluginManager::beginPluginUse).
    KiAudioTagReader *tagReader = library->tagReader();
    if (!tagReader)
        return;
    tagReader->setFileName(track->file());
    if (track->length() == 0)
        track->setLength(tagReader->length());
    if (track->sampleRate() == 0)
        track->setSampleRate(tagReader->sampleRate());
    if (track->channels() == 0)
        track->setChannels(tagReader->channels());
    if (track->bitRate() == 0)
        track->setBitRate(tagReader->bitRate());
    // Estimates the bit rate from size and length when the reader has none, so the length has to
    // be filled first. A size of 4194304 and a length of 240 give 32768 / 240 = 136.5, cut to 136.
    // Widening to qint64 keeps the product from overflowing 32 bits, and the length test rules out
    // a division by zero.
    if (track->bitRate() == 0 && track->length() > 0)
        track->setBitRate(int(std::trunc(qint64(track->fileSize()) * 8 / 1024.0 / track->length())));
    tagReader->close();
}

} // namespace library::audio
