#ifndef KCBASSCAPTURE_H
#define KCBASSCAPTURE_H

#include "platform/audio/kcaudio.h"
#include "sdk/kasoundengineplugin.h"

#include <QIODevice>
#include <QPointer>

// Recording of the current stream into the file behind an open QFile: the
// library writes a WAVE file at that path, the caller keeps its device open,
// and closes it itself after stop(). The recording ends with its stream on its
// own; isCapturing() stays true until stop().
//
// A failed start leaves nothing held and never closes the device given. A
// start while recording closes the previous device and stops the previous
// encoder first, so two encoders never write one file. A file that cannot be
// created is logged as one warning naming the file and the reason; one that
// fails while it records (a write error, a full disk) is told through the
// connector's captureFailed(), for the player to log and show. GUI thread
// only.
class KcBassCapture
{
public:
    explicit KcBassCapture(KcSoundEngineConnector *connector) : m_connector(connector) {}

    // False without an initialised library, for a null device, a device that
    // is not an open QFile, or when the library refuses (one warning).
    bool start(QIODevice *device, HSTREAM stream, bool bassInitialised);
    // False without a recording, or when the library has no encoder to stop
    // (one debug line; the recording ended with its stream). The device is
    // forgotten, not closed.
    bool stop(HSTREAM stream);
    bool isCapturing() const { return captureDevice != nullptr; }

private:
    KcSoundEngineConnector *const m_connector;
    QPointer<QIODevice> captureDevice;
    HSTREAM m_encodedStream = 0;
};

#endif // KCBASSCAPTURE_H
