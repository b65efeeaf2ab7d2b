#pragma once

// The library views bound to the fixture processor as their owning controls bind them: ranges,
// descriptors, host parameters, the state, and a listener that forwards every change.

#include "LibraryViewTestSupport.h"

#include "ui/views/DoubleFilterView.h"
#include "ui/views/DoubleSliderView.h"

namespace libraryviewtest
{
// The crossover as its control binds it: ranges, descriptors, host parameters, the state and a
// listener that moves the handles and marks the view dirty.
struct BoundCrossover
{
    explicit BoundCrossover (LibraryTestProcessor& p, int width = 400, int height = 60)
    {
        view.setLowRange (new ParameterRangeInfo (ParameterRangeInfo::of (*p.descriptor ("CrossoverLow"))));
        view.setHighRange (new ParameterRangeInfo (ParameterRangeInfo::of (*p.descriptor ("CrossoverHigh"))));
        view.setLowDescriptor (p.descriptor ("CrossoverLow"));
        view.setHighDescriptor (p.descriptor ("CrossoverHigh"));
        view.setLowParameter (p.host ("CrossoverLow"));
        view.setHighParameter (p.host ("CrossoverHigh"));
        view.setValueTreeState (&p.state);
        view.setSize (width, height);
        listener = std::make_unique<Forwarder> (p, std::vector<juce::String> { "CrossoverLow", "CrossoverHigh" },
                                                [this] (const juce::String& id, float value) {
                                                    view.setPositionFromFrequency (id, value);
                                                    view.markDirty();
                                                });
    }

    DoubleSliderView view;
    std::unique_ptr<Forwarder> listener;
};

// The double filter as its control binds it: both parameter sets, the state, the enabled flags
// from the on/off parameters, the switches attached, handle and switch colours (a lighter accent
// for the low-pass, a darker one for the high-pass), and a listener that forwards changes.
struct BoundDoubleFilter
{
    explicit BoundDoubleFilter (LibraryTestProcessor& p, int width = 440, int height = 200)
        : view ({ p.descriptor ("LowPassFrequency"), p.descriptor ("LowPassResonance"), p.descriptor ("LowPassGain"), p.descriptor ("LowPassOn") },
                { p.descriptor ("HighPassFrequency"), p.descriptor ("HighPassResonance"), p.descriptor ("HighPassGain"), p.descriptor ("HighPassOn") })
    {
        view.setHostParameters (p.host ("LowPassFrequency"), p.host ("LowPassResonance"), p.host ("LowPassGain"), p.host ("LowPassOn"),
                                p.host ("HighPassFrequency"), p.host ("HighPassResonance"), p.host ("HighPassGain"), p.host ("HighPassOn"));
        view.setValueTreeState (&p.state);
        view.setEnabled (p.plain ("LowPassOn") >= 0.5f, p.plain ("HighPassOn") >= 0.5f);
        setAccentColour (Palette::accent);
        view.lowPassSwitch->attach (p.state);
        view.highPassSwitch->attach (p.state);
        view.setSize (width, height);
        listener = std::make_unique<Forwarder> (p, std::vector<juce::String> { "LowPassFrequency", "LowPassResonance", "LowPassOn",
                                                                               "HighPassFrequency", "HighPassResonance", "HighPassOn" },
                                                [this] (const juce::String& id, float value) { view.applyParameterValue (id, value); });
    }

    void setAccentColour (juce::Colour accent)
    {
        const auto channels = [accent] (auto&& f) {
            return juce::Colour ((juce::uint8) f (accent.getRed()), (juce::uint8) f (accent.getGreen()), (juce::uint8) f (accent.getBlue()));
        };
        const auto lighter = channels ([] (int c) { return (int) (255.0f - (255.0f - (float) c) * 0.8333333f); });
        const auto darker = channels ([] (int c) { return (int) ((float) c * 0.8333333f); });
        view.setAccentColour (accent);
        view.setHandleColours (lighter, darker);
        view.lowPassSwitch->setAccentColour (lighter);
        view.highPassSwitch->setAccentColour (darker);
    }

    void setDimmed (bool dimmed)
    {
        view.setDimmed (dimmed);
        view.lowPassSwitch->setDimmed (dimmed);
        view.highPassSwitch->setDimmed (dimmed);
        view.markDirty();
    }

    // The owner's timer: the view, then both switches.
    void refresh()
    {
        view.refresh();
        view.lowPassSwitch->refresh();
        view.highPassSwitch->refresh();
    }

    DoubleFilterView view;
    std::unique_ptr<Forwarder> listener;
};
} // namespace libraryviewtest
