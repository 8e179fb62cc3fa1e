/*
 * Opens an audio file as a stream, separately for each calling thread, and answers the numeric
 * getters from it. setFileName comes first because it discards the thread's state; the first
 * numeric getter then opens the stream and later ones find it held. After close the handle and the
 * stored values stay, so sample rate and channel count still answer until the next setFileName.
 */
#include "plugins/bassengine/kcbasstagreader.h"

#include "platform/audio/kcaudio.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/audio/kctracklength.h"

KcBassTagReader::State::~State()
{
    if (stream && !closed)
        BASS_StreamFree(stream);
}

KcBassTagReader::State &KcBassTagReader::state() const
{
    if (!m_states.hasLocalData())
        m_states.setLocalData(new State);
    return *m_states.localData();
}

const QString &KcBassTagReader::fileName() const
{
    return state().fileName;
}

void KcBassTagReader::setFileName(const QString &fileName)
{
    State &s = state();
    // Assigning a fresh State does not run the destructor of the old one, so its stream must be
    // freed here first or it would leak.
    if (s.stream && !s.closed)
        BASS_StreamFree(s.stream);
    s = State{};
    s.fileName = fileName;
}

bool KcBassTagReader::open()
{
    State &s = state();
    if (s.stream)
        return true;
    s.stream = BASS_StreamCreateFile(0, KcLocalFileName::encode(s.fileName).constData(), 0, 0, 0);
    if (!s.stream)
        return false;
    BASS_CHANNELINFO info{};
    if (BASS_ChannelGetInfo(s.stream, &info)) {
        s.frequency = info.freq;
        s.channelCount = info.chans;
        s.origres = info.origres;
    }
    return true;
}

QString KcBassTagReader::textTag1()
{
    open();
    return QString();
}

QString KcBassTagReader::textTag2()
{
    return QString();
}

int KcBassTagReader::length()
{
    if (!open())
        return 0;
    const HSTREAM stream = state().stream;
    return KcTrackLength::fromSeconds(
        BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE)));
}

int KcBassTagReader::bitRate()
{
    return open() ? int(state().origres / 8192) : 0;
}

int KcBassTagReader::sampleRate()
{
    return open() ? int(state().frequency) : 0;
}

int KcBassTagReader::channels()
{
    return open() ? int(state().channelCount) : 0;
}

void KcBassTagReader::close()
{
    State &s = state();
    if (s.stream && !s.closed) {
        BASS_StreamFree(s.stream);
        s.closed = true;
    }
}
