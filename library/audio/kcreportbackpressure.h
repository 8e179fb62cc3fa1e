#ifndef KCREPORTBACKPRESSURE_H
#define KCREPORTBACKPRESSURE_H

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace library::audio
{

// The bound on what a library job has given out towards the GUI thread and
// the GUI thread has not taken yet: an addition's or a save job's reports,
// each weighing its tracks (one at least). A job that has given out a few
// thousand tracks' reports waits before it gives more, until the GUI thread
// takes some or the job is stopped: a GUI thread that falls behind holds
// the job back instead of a growing backlog of reports.
//
// Threads: admit() is called by the job's threads, taken() by the GUI
// thread, which never waits here; stop() and waiting() by any thread. One
// standard mutex guards the weight, so that a thread checker sees every
// hand-over between the threads.
class KcReportBackPressure
{
public:
    // The weight given out and not taken past which admit() waits: room for
    // an addition's transaction (2,000 tracks) gathered, one stored and a
    // couple handed on keeps every side busy.
    static constexpr qsizetype Most = 8000;

    // Before the job gives out reports of that weight: waits while the
    // weight given out before and not taken reaches Most, until some is
    // taken or stop() is called; then counts weight as given out.
    void admit(qsizetype weight);
    // The GUI thread took reports of that weight; wakes a wait.
    void taken(qsizetype weight);
    // No wait from now on: a wait under way ends at once.
    void stop();
    // Whether a thread of the job waits in admit() now.
    bool waiting() const;

private:
    mutable std::mutex mutex;
    std::condition_variable lighter;
    qsizetype given = 0;
    int waiters = 0;
    bool stopped = false;
};

} // namespace library::audio

#endif // KCREPORTBACKPRESSURE_H
