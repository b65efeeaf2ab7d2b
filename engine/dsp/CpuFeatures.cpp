#include "engine/dsp/CpuFeatures.h"

namespace CpuFeatures
{
namespace
{
bool detectAvx2Fma() noexcept
{
#if BRIMTAL_X86_DISPATCH
    // Runs among the library's static initialisers, possibly before the compiler's own CPU
    // detection has; its check includes the operating system's support for the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

// Decided when the library loads, so the audio thread only reads it.
const bool avx2Fma = detectAvx2Fma();
} // namespace

bool hasAvx2Fma() noexcept
{
    return avx2Fma;
}
} // namespace CpuFeatures
