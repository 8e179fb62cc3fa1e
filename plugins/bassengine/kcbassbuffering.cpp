/*
 * Turns the stream's file positions into connector signals: buffer fill over total gives the
 * progress, and the connection state decides whether playback may begin.
 */
#include "plugins/bassengine/kcbassbuffering.h"

#include "platform/audio/net/kcaudionet.h"
#include "sdk/kasoundengineplugin.h"

void KcBassBuffering::report(quint32 stream, KcSoundEngineConnector &connector)
{
    const QWORD buffered = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_BUFFER);
    const QWORD end = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END);
    if (buffered == QWORD(-1) || end == QWORD(-1) || end == 0)
        return;
    // Multiplied before dividing, as integer division would otherwise give 0 until full: 250 of
    // 1000 gives 25.
    const int progress = int(buffered * 100 / end);
    Q_EMIT connector.bufferingProgress(progress);
    const QWORD connected = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_CONNECTED);
    if (quint32(progress) >= BASS_GetConfig(BASS_CONFIG_NET_PREBUF) && connected != 0 &&
        connected != QWORD(-1))
        Q_EMIT connector.readyToPlay();
}
