#include "engine/voice/ModulationSlot.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterBufferList.h"

#include <cmath>

namespace
{
void roundEach (float* data, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        data[i] = std::round (data[i]);
}

// t += (source - centre) x factor x amount in one pass, rounded step by step as block operations
// would: the centred source times the factor, that times the amount, then added to t. With
// `range`, the sums are also held to [range[0], range[1]] as the final clamp holds them.
BRIMTAL_AVX2_CLONES void addModulation (float* t, const float* source, float centre, float factor, const float* amount, std::size_t n,
                                        const float* range) noexcept
{
    if (range == nullptr)
    {
        for (std::size_t i = 0; i < n; ++i)
            t[i] = t[i] + (source[i] - centre) * factor * amount[i];
        return;
    }

    const float low = range[0], high = range[1];
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = t[i] + (source[i] - centre) * factor * amount[i];
        t[i] = x < low ? low : (x > high ? high : x);
    }
}

// Where the slot adds nothing the destination keeps its value exactly: the round trip through the
// destination's own domain would otherwise move it by a rounding, there only because the source
// was not silent elsewhere in the block, so that the value would depend on where blocks begin.
BRIMTAL_AVX2_CLONES void keepUnmodulated (float* t, const float* before, const float* source, float centre, const float* amount,
                                          std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        t[i] = source[i] - centre == 0.0f || amount[i] == 0.0f ? before[i] : t[i];
}
} // namespace

void ModulationSlot::apply (const ModulationSlot& slot, uint64_t count, const float* source, float* scratch,
                            ModulationDestinationTable& table, bool centreRequested, float scale)
{
    if (slot.destination < 0 || (std::size_t) slot.destination >= table.entries.size() || slot.amount == nullptr || source == nullptr)
        return;

    auto& e = table.entries[(std::size_t) slot.destination];
    const auto n = (std::size_t) count;
    auto* target = static_cast<Parameter*> (e.target);

    if (n == 0)
        return;

    // The usual case costs nothing: no amount, or a silent source, leaves the destination (and
    // its curve round trip) untouched, and the voice keeps reading the shared buffer.
    if (slot.amount[0] == 0.0f && isConstant (slot.amount, n))
        return;
    const bool centred = centreRequested && e.bipolarSource;
    if (! centred && source[0] == 0.0f && isConstant (source, n))
        return;

    float* t = e.buffer;
    if (t == nullptr && e.bufferList != nullptr && target != nullptr)
        t = e.bufferList->getBuffer (e.voiceSlot, (uint64_t) target->index);
    if (t == nullptr)
        return;

    float f = scale * e.depth;

    // A destination in its own linear domain is clamped right after the sum, in the same pass;
    // any other goes through its domain and back, and is first kept as it is.
    const float range[2] = { e.minimum, e.maximum };
    const bool clampNow = e.toPlain == nullptr && ! e.frequencyDomain && ! e.noteDomain && ! e.snapToValues;
    if (! clampNow)
        vec::copy (t, scratch, n);

    if (e.frequencyDomain)
        notesToFrequencies (t, n);
    else if (e.noteDomain)
        frequenciesToNotes (t, n);

    if (e.toNormalised != nullptr)
    {
        e.toNormalised (e.minimum, e.maximum, t, (unsigned) n);
        f = 0.01f;
    }

    const bool hasValues = target != nullptr && target->hasValueList();
    if (e.snapToValues && hasValues)
        for (std::size_t i = 0; i < n; ++i)
            target->lastNearestIndex = t[i] = target->nearestValueIndex (t[i], target->lastNearestIndex);

    const float centre = centred ? 0.5f : 0.0f;
    if (centred)
        f *= 2.0f;

    addModulation (t, source, centre, f, slot.amount, n, clampNow ? range : nullptr);
    if (clampNow)
        return;

    if (e.toPlain != nullptr)
        e.toPlain (e.minimum, e.maximum, t, (unsigned) n);

    if (e.frequencyDomain)
        frequenciesToNotes (t, n);
    else if (e.noteDomain)
        notesToFrequencies (t, n);

    if (e.snapToValues)
    {
        roundEach (t, n);
        if (hasValues)
        {
            const auto m = target->values.size();
            vec::clamp (t, 0.0f, (float) (m - 1), t, n);
            roundEach (t, n);
            interpolateTable (t, target->values.data(), m, t, n);
        }
    }

    vec::clamp (t, e.minimum, e.maximum, t, n);
    keepUnmodulated (t, scratch, source, centre, slot.amount, n);
}
