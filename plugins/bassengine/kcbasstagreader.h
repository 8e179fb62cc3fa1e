#ifndef KCBASSTAGREADER_H
#define KCBASSTAGREADER_H

#include "sdk/library/audio/kiaudiotagreader.h"

#include <QThreadStorage>

// The engine's tag reader: opens a file as an audio-library stream (never
// played) and answers its length and channel information. Text tags are
// always empty.
//
// Threads: the media library's workers call one reader from several threads
// at once, so the reader keeps its file, stream and channel information per
// calling thread; each thread's setFileName ... close sequence is its own.
// A stream left open by a thread is freed by its next setFileName or when
// the thread ends. Before the library is initialised every getter answers 0.
class KcBassTagReader final : public sdk::library::audio::KiAudioTagReader
{
public:
    const QString &fileName() const override;
    void setFileName(const QString &fileName) override;
    QString textTag1() override;
    QString textTag2() override;
    int length() override;
    int bitRate() override;
    int sampleRate() override;
    int channels() override;
    void close() override;

private:
    struct State {
        QString fileName;
        quint32 stream = 0;
        bool closed = false; // stream was freed; it stays held until setFileName
        quint32 frequency = 0;
        quint32 channelCount = 0;
        quint32 origres = 0;
        ~State();
    };

    State &state() const;
    bool open();

    mutable QThreadStorage<State *> m_states;
};

#endif // KCBASSTAGREADER_H
