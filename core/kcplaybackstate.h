#ifndef KCPLAYBACKSTATE_H
#define KCPLAYBACKSTATE_H

#include "sdk/playlist/kiplaylistitem.h"

#include <QSet>
#include <QSharedPointer>

// The phase the player's playback is in, the item it concerns and the pass
// over items that fail one after another, with every change of phase made
// here. The core engine asks the sound engine and the playlists; this class
// only decides what an event means in the phase it arrives in:
//
//   Stopped  -open->  Opening  -ready->  Playing  <-pause/resume->  Paused
//   Opening  -ready paused->  Paused (a resume at start, not heard yet)
//   Opening, Playing, Ending  -fail->  Failed
//   Playing  -end->  Ending (the next item is opened from the event loop)
//   Failed   -awaitAddition->  Awaiting (the next item an addition brings)
//   any      -stop->  Stopped
//
// A failure ends the attempt once: a second report of the same failure
// (the engine's stop and then its error) finds the phase moved on. The
// pass over items that fail one after another ends with every open that is
// not a move on from a failure (a play the user asks for, the track after
// one that played to its end); it holds every item it opened, so that each
// is tried once. A station that played and then broke off stays in it, so
// that a pass is bounded for stations as for files, but it is no failure:
// it played.
// GUI thread only.
class KcPlaybackState
{
public:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;
    enum class Phase { Stopped, Opening, Playing, Paused, Ending, Failed, Awaiting };

    Phase phase() const { return m_phase; }
    bool is(Phase phase) const { return m_phase == phase; }
    // The item being opened, played, ended or failed; null when stopped.
    const Item &item() const { return m_item; }
    // The items the pass opened.
    const QSet<Item> &tried() const { return m_tried; }
    // How many of them failed without becoming ready.
    int failures() const { return m_failures; }
    // Whether the last failure came after the item became ready (a station
    // that played and then broke off).
    bool brokeOff() const { return m_brokeOff; }

    // The engine is asked to open item. skipping: a move on from a failure,
    // which keeps the pass.
    void open(const Item &item, bool skipping);
    // The opened stream is ready and plays, or with paused waits paused (a
    // resume at start): true when the item is heard now for the first time
    // since it was opened, which is when it counts as played. An item held
    // paused counts at the resume() that first lets it be heard.
    bool ready(bool paused = false);
    // Playback goes on after a pause (or a stop that kept the stream): true
    // when the item was held paused since it became ready and is heard now
    // for the first time.
    bool resume();
    void pause();
    // The player stops, or nothing follows. The pass is kept for the
    // message that may follow; the next open not skipping ends it.
    void stop();
    // The engine stopped by itself. True when this is the end of a track
    // that played: the move on is the caller's to queue. A stop while
    // opening is the first half of a failure and changes nothing.
    bool end();
    // The engine could not open the item (a failure of the pass) or it
    // broke off: the item, or null when nothing was being played (already
    // failed, stopped by the player).
    Item fail();
    // After failures, while a playlist is still being filled.
    void awaitAddition();

private:
    Phase m_phase = Phase::Stopped;
    Item m_item;
    // The item that became ready last: it is counted as played once.
    Item m_counted;
    // It became ready paused and was not heard yet: its count is owed.
    bool m_unheard = false;
    QSet<Item> m_tried;
    int m_failures = 0;
    bool m_brokeOff = false;
};

#endif // KCPLAYBACKSTATE_H
