#ifndef KCDSPUNIT_H
#define KCDSPUNIT_H

// One processing stage of a channel's effect chain.
//
// Life cycle and threads:
// - prepare() runs on a control thread while the unit is not in a chain; it
//   may allocate. It sizes the unit for the stream's rate and channel count
//   and clears its history. maxFrames is the largest block process() will get.
// - process() runs on the mixer thread, in place on interleaved 32-bit float
//   frames. It never allocates, locks or waits; parameter changes made on a
//   control thread reach it as a snapshot taken once per block. The mixer
//   thread flushes denormals to zero (KcDenormalGuard).
// - reset() clears delay lines and filter memories; it runs on the mixer
//   thread, or on any thread while the unit is not processing.
class KcDspUnit
{
public:
    virtual ~KcDspUnit() = default;

    virtual void prepare(int rate, int channels, int maxFrames) = 0;
    virtual void process(float *interleaved, int frames) noexcept = 0;
    virtual void reset() noexcept = 0;
};

#endif // KCDSPUNIT_H
