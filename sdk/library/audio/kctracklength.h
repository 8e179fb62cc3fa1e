#ifndef KCTRACKLENGTH_H
#define KCTRACKLENGTH_H

#include <QtGlobal>

#include <algorithm>
#include <limits>

// The whole seconds a track's length is kept and shown in: every reader of
// a length (track providers, the tag reader) turns its exact length into
// them here, so that one file shows one length whatever read it. Reentrant.
class KcTrackLength
{
public:
    // Rounded to the nearest second, a half upwards (33.38 s is 33, 3.55 s
    // is 4). A sound shorter than half a second keeps one second, since a
    // length of 0 means that none could be read; 0 and less (and what is
    // not a number) give 0, lengths past the range of int its largest value.
    static constexpr int fromMilliseconds(qint64 milliseconds) noexcept
    {
        if (milliseconds <= 0)
            return 0;
        return int(std::max<qint64>(1, (std::min(milliseconds, MaxSeconds * 1000) + 500) / 1000));
    }
    static constexpr int fromSeconds(double seconds) noexcept
    {
        if (!(seconds > 0))
            return 0;
        return seconds >= double(MaxSeconds) ? MaxSeconds : fromMilliseconds(qint64(seconds * 1000.0 + 0.5));
    }

private:
    static constexpr qint64 MaxSeconds = std::numeric_limits<int>::max();
};

#endif // KCTRACKLENGTH_H
