// Every factory preset played once through the engine: it must make sound and stay below
// 0 dBFS. A preset that is silent or clips is a broken product feature, whatever its file says.

#include "presets/FactoryContent.h"

#include "KernelRig.h"

#include "engine/parameters/NimboParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
struct Level
{
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
};

Level measure (const std::vector<float>& samples)
{
    Level level;
    double sum = 0.0;
    for (const float x : samples)
    {
        level.finite = level.finite && std::isfinite (x);
        level.peak = std::max (level.peak, std::abs (x));
        sum += (double) x * x;
    }
    level.rms = samples.empty() ? 0.0 : std::sqrt (sum / (double) samples.size());
    return level;
}

double toDecibels (double x)
{
    return 20.0 * std::log10 (std::max (x, 1.0e-12));
}
} // namespace

// A held C minor chord at full velocity (the arpeggiator presets need several held notes; the
// others play the chord's last note), released after three seconds, then the release tail.
// Full velocity and the chord's top note are the loud case; the output stays under 0 dBFS.
TEST (FactoryPresetRender, EveryPresetMakesSoundBelowFullScale)
{
    constexpr double sampleRate = 48000.0;
    constexpr std::size_t held = (std::size_t) (3.0 * sampleRate);
    constexpr std::size_t tail = (std::size_t) (2.0 * sampleRate);
    const int chord[] = { 48, 51, 55, 60 };

    NimboParameterList parameters;
    const auto presets = listFactoryPresets (factoryPresetArchive(), parameters);
    ASSERT_GE (presets.size(), 40u);

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name.toStdString());
        ASSERT_TRUE (preset.error.isEmpty()) << preset.error;

        KernelRig rig (sampleRate);
        for (const auto& [index, value] : preset.values)
            rig.set (index, value);
        rig.render (512);

        for (const int note : chord)
            rig.noteOn (note, 127);
        const auto sounding = rig.render (held);
        for (const int note : chord)
            rig.noteOff (note);
        const auto released = rig.render (tail);

        const auto whileHeld = measure (sounding);
        const auto afterwards = measure (released);
        std::printf ("    %-11s %-16s peak %6.1f dBFS  rms %6.1f dBFS\n", preset.pack.toRawUTF8(), preset.name.toRawUTF8(),
                     toDecibels (std::max (whileHeld.peak, afterwards.peak)), toDecibels (whileHeld.rms));

        EXPECT_TRUE (whileHeld.finite && afterwards.finite);
        EXPECT_GT (whileHeld.rms, 0.003) << "silent: " << toDecibels (whileHeld.rms) << " dBFS rms";
        EXPECT_LT (whileHeld.peak, 1.0f) << "clips while held: " << toDecibels (whileHeld.peak) << " dBFS";
        EXPECT_LT (afterwards.peak, 1.0f) << "clips in the release: " << toDecibels (afterwards.peak) << " dBFS";
    }
}
