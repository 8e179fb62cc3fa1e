#ifndef KCDENORMALGUARD_H
#define KCDENORMALGUARD_H

// While alive, the calling thread treats denormal floats as zero (flush to
// zero and denormals are zero), so decaying filter and reverb tails cost no
// more than loud audio. Restores the previous mode on destruction. Put one
// around the mixer thread's processing.
class KcDenormalGuard
{
public:
    KcDenormalGuard() noexcept;
    ~KcDenormalGuard();

    KcDenormalGuard(const KcDenormalGuard &) = delete;
    KcDenormalGuard &operator=(const KcDenormalGuard &) = delete;

private:
    unsigned long m_saved = 0;
};

#endif // KCDENORMALGUARD_H
