#ifndef KCBASSBUFFERING_H
#define KCBASSBUFFERING_H

#include <QtGlobal>

class KcSoundEngineConnector;

// The buffering report of a network stream that waits to start or has
// stalled: bufferingProgress with the download ring's fill in percent, then
// readyToPlay once the fill reached the library's pre-buffer setting while
// the connection is still open. Reports nothing when the library cannot
// answer (a stream it has already freed) or the ring has no size.
// GUI thread, from the engine's poll.
class KcBassBuffering
{
public:
    static void report(quint32 stream, KcSoundEngineConnector &connector);
};

#endif // KCBASSBUFFERING_H
