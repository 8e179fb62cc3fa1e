#ifndef KCAUDIOCHAINUNIT_H
#define KCAUDIOCHAINUNIT_H

// One entry of a stream's processing chain (see KcAudioChain): a DSP
// procedure or an effect. Life cycle, all under the stream's lock:
//   prepare(rate, channels, maxFrames)  once, when added; may allocate;
//   process(interleaved, frames)        on the mixer thread, frames <= maxFrames,
//                                       in place; neither allocates nor locks;
//   reset()                             on seek: clears history (delay lines,
//                                       filter memories).
// Parameter changes made from other threads reach process() through atomics
// or a snapshot swapped atomically.
class KcAudioChainUnit
{
public:
    virtual ~KcAudioChainUnit();

    virtual void prepare(int rate, int channels, int maxFrames) = 0;
    virtual void process(float *interleaved, int frames) noexcept = 0;
    virtual void reset() = 0;
};

#endif // KCAUDIOCHAINUNIT_H
