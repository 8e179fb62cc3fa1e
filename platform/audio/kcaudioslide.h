#ifndef KCAUDIOSLIDE_H
#define KCAUDIOSLIDE_H

// One channel attribute (volume or pan) with an optional linear slide
// towards a target, measured in device frames. Not thread-safe: the stream
// guards it with its lock.
class KcAudioSlide
{
public:
    explicit KcAudioSlide(float value) : m_value(value), m_target(value) {}

    float value() const { return m_value; }
    // Sets the value at once, ending a running slide.
    void set(float value);
    // Moves linearly from the current value to target over frames.
    void slide(float target, long frames);
    // Advances by frames: from is the value at the start, the answer the
    // value at the end.
    float advance(int frames, float &from);

private:
    float m_value;
    float m_target;
    long m_remaining = 0;
};

#endif // KCAUDIOSLIDE_H
