#ifndef KCDSPPROCUNIT_H
#define KCDSPPROCUNIT_H

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcaudiochainunit.h"

// A chain entry calling a user's DSPPROC (BASS_ChannelSetDSP) with the
// block's float samples and its length in bytes.
class KcDspProcUnit : public KcAudioChainUnit
{
public:
    KcDspProcUnit(HDSP handle, DWORD channel, DSPPROC *proc, void *user);

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() override;

private:
    const HDSP m_handle;
    const DWORD m_channel;
    DSPPROC *const m_proc;
    void *const m_user;
    int m_channels = 0;
};

#endif // KCDSPPROCUNIT_H
