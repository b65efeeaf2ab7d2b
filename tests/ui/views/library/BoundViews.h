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
// from the on/off parameters, live values, handle colours, and a listener that forwards changes.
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
        view.setHandleColours (juce::Colour (0xff2ac5f9), juce::Colour (0xff0099ce));
        view.setSize (width, height);
        listener = std::make_unique<Forwarder> (p, std::vector<juce::String> { "LowPassFrequency", "LowPassResonance", "LowPassOn",
                                                                               "HighPassFrequency", "HighPassResonance", "HighPassOn" },
                                                [this] (const juce::String& id, float value) { view.applyParameterValue (id, value); });
    }

    DoubleFilterView view;
    std::unique_ptr<Forwarder> listener;
};

} // namespace libraryviewtest
