#pragma once

// Flushes denormals to zero for the lifetime of the object on the calling thread, so decaying
// filters, envelopes and feedback paths never fall into the slow subnormal range.

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define BRIMTAL_HAS_MXCSR 1
#elif defined(__aarch64__)
#define BRIMTAL_HAS_FPCR 1
#endif

#include <cstdint>

class DenormalGuard
{
public:
    DenormalGuard() noexcept
    {
#if BRIMTAL_HAS_MXCSR
        saved = _mm_getcsr();
        _mm_setcsr (saved | 0x8040u); // flush-to-zero and denormals-are-zero
#elif BRIMTAL_HAS_FPCR
        uint64_t fpcr;
        asm volatile ("mrs %0, fpcr" : "=r"(fpcr));
        saved = fpcr;
        fpcr |= (1ull << 24);
        asm volatile ("msr fpcr, %0" ::"r"(fpcr));
#endif
    }

    ~DenormalGuard()
    {
#if BRIMTAL_HAS_MXCSR
        _mm_setcsr ((unsigned) saved);
#elif BRIMTAL_HAS_FPCR
        asm volatile ("msr fpcr, %0" ::"r"(saved));
#endif
    }

    DenormalGuard (const DenormalGuard&) = delete;
    DenormalGuard& operator= (const DenormalGuard&) = delete;

private:
    uint64_t saved = 0;
};
