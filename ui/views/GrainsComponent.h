#pragma once

// Grains drawn as short strokes on the perspective of PlovexaViewBackground, which lies behind
// it with the same bounds: each grain grows from its near depth over its life, fades with depth
// and swells in and out. Repainted 30 times a second; the owner fills `grains`.

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <vector>

class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    struct Grain
    {
        float depth = 0.0f;
        float length = 0.0f;
        float lateral = 0.0f;
        int32_t colourIndex = 0; // into `colours`
        float height = 0.0f;
        float thickness = 0.0f;
        float progress = 0.0f; // 0..1 through the grain's life
        bool reversed = false;
        float fade = 0.0f;
    };

    GrainsComponent();

    void update() override {}
    void paint (juce::Graphics&) override;
    void resized() override {}

    // The swell of a grain at its progress: -1..1, 1 in the middle of its life.
    static float grainShape (const Grain&) noexcept;

    std::vector<Grain> grains;
    std::vector<juce::Colour> colours;

private:
    void drawGrain (juce::Graphics&, const Grain&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainsComponent)
};
