#pragma once

// Fixture for the view tests: a processor with its own parameter state and edit history holding
// the parameters the views bind, a pad bound to it as its owning control binds it, and mouse
// events delivered straight to a component.

#include "processor/EditHistory.h"
#include "ui/views/ParameterRangeInfo.h"
#include "ui/views/XYControlView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace viewtest
{
struct TestParameter
{
    const char* id;
    float minimum, maximum, defaultValue;
};

// Plain linear ranges: what a view writes is what the parameter holds.
inline const std::vector<TestParameter>& testParameters()
{
    static const std::vector<TestParameter> specs {
        { "FilterCutoff", 20.0f, 20000.0f, 6000.0f }, { "FilterResonance", -24.0f, 24.0f, -6.0f },
        { "PadX", 0.0f, 10.0f, 5.0f },                { "PadY", -1.0f, 1.0f, 0.0f },
        { "Stop", 0.0f, 1.0f, 0.0f },                 { "Bend", -1.0f, 1.0f, 0.0f },
        { "Mode", 0.0f, 1.0f, 0.0f },
        { "Step0Value", 0.0f, 1.0f, 0.5f },           { "Step0Shape", 0.0f, 4.0f, 0.0f },
        { "Step1Value", 0.0f, 1.0f, 0.5f },           { "Step1Shape", 0.0f, 4.0f, 0.0f },
        { "Step2Value", 0.0f, 1.0f, 0.5f },           { "Step2Shape", 0.0f, 4.0f, 0.0f },
        { "Step3Value", 0.0f, 1.0f, 0.5f },           { "Step3Shape", 0.0f, 4.0f, 0.0f },
    };
    return specs;
}

inline ParameterRangeInfo rangeOf (const char* id)
{
    for (const auto& s : testParameters())
        if (juce::String (s.id) == id)
            return { s.minimum, s.maximum, s.id };
    return {};
}

class ViewTestProcessor : public juce::AudioProcessor, public EditHistory
{
public:
    ViewTestProcessor() : state (*this, nullptr, "Parameters", layout()) {}

    juce::UndoManager& getEditHistory() noexcept override { return undoManager; }

    juce::RangedAudioParameter* parameter (const char* id) { return state.getParameter (id); }
    float plain (const char* id) { auto* p = parameter (id); return p->convertFrom0to1 (p->getValue()); }
    void set (const char* id, float plainValue) { auto* p = parameter (id); p->setValueNotifyingHost (p->convertTo0to1 (plainValue)); }

    const juce::String getName() const override { return "views"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout result;
        for (const auto& s : testParameters())
            result.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (s.id, 1), s.id,
                                                                     juce::NormalisableRange<float> (s.minimum, s.maximum), s.defaultValue));
        return result;
    }
};

// A pad wired to the processor's state as its owning control wires it: ranges, host parameters,
// the current values, the state, and a listener that forwards every change and marks it dirty.
template <typename View>
struct BoundPad : private juce::AudioProcessorValueTreeState::Listener
{
    BoundPad (ViewTestProcessor& p, const char* xId, const char* yId, int width = 200, int height = 160)
        : processor (p), xRange (rangeOf (xId)), yRange (rangeOf (yId))
    {
        view.setParameterRanges (&xRange, &yRange);
        view.setHostParameters (p.parameter (xId), p.parameter (yId));
        view.syncFromParameters();
        view.setValueTreeState (&p.state);
        p.state.addParameterListener (xId, this);
        p.state.addParameterListener (yId, this);
        view.setSize (width, height);
    }

    ~BoundPad() override
    {
        processor.state.removeParameterListener (xRange.paramID, this);
        processor.state.removeParameterListener (yRange.paramID, this);
    }

    void parameterChanged (const juce::String& id, float value) override
    {
        view.applyParameterValue (id, value);
        view.markDirty();
    }

    ViewTestProcessor& processor;
    ParameterRangeInfo xRange, yRange;
    View view;
};

// The vertices of a path's straight segments, in order.
inline std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i (path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ i.x1, i.y1 });
    return points;
}

// A mouse event at (x, y) of the component, with the left button (or the given modifiers).
inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, now, { x, y }, now, clicks, false };
}

inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys noButton {};

// A left-button press at `from`, drags through `through`, and the release at the last point (as
// JUCE delivers it: the release still carries the button that was down).
inline void drag (juce::Component& c, juce::Point<float> from, std::initializer_list<juce::Point<float>> through)
{
    c.mouseDown (mouseAt (c, from.x, from.y));
    auto last = from;
    for (auto p : through)
    {
        c.mouseDrag (mouseAt (c, p.x, p.y));
        last = p;
    }
    c.mouseUp (mouseAt (c, last.x, last.y));
}
} // namespace viewtest
