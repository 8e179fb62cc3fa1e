/*
 * Switches the calling thread's floating-point control register to flushing denormals and puts the
 * saved value back on destruction; on other processors it does nothing. The register belongs to
 * the thread, so a guard must end on the thread that created it.
 */
#include "platform/audio/dsp/kcdenormalguard.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

namespace
{
constexpr unsigned FlushToZero = 0x8000;
constexpr unsigned DenormalsAreZero = 0x0040;
} // namespace

KcDenormalGuard::KcDenormalGuard() noexcept : m_saved(_mm_getcsr())
{
    // Or-ing the bits in keeps the thread's rounding mode and exception masks.
    _mm_setcsr(static_cast<unsigned>(m_saved) | FlushToZero | DenormalsAreZero);
}

KcDenormalGuard::~KcDenormalGuard()
{
    _mm_setcsr(static_cast<unsigned>(m_saved));
}

#elif defined(__aarch64__)

KcDenormalGuard::KcDenormalGuard() noexcept
{
    unsigned long fpcr;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr));
    m_saved = fpcr;
    // Bit 24 is the flush-to-zero bit of FPCR.
    asm volatile("msr fpcr, %0" : : "r"(fpcr | (1UL << 24)));
}

KcDenormalGuard::~KcDenormalGuard()
{
    asm volatile("msr fpcr, %0" : : "r"(m_saved));
}

#else

KcDenormalGuard::KcDenormalGuard() noexcept = default;
KcDenormalGuard::~KcDenormalGuard() = default;

#endif
