#pragma once

// Fixture for the library views: a processor whose own parameter state (with an undo manager)
// holds the parameters these views bind, with an engine descriptor and a live value for each, and
// the listener an owning control would register.

#include "EditorTestSupport.h"
#include "ParameterTestProcessor.h"

#include "engine/parameters/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace libraryviewtest
{
struct TestParameter
{
    const char* id;
    float minimum, maximum, defaultValue;
    ParameterUnit unit;
};

// Plain linear ranges: what a view writes is what the parameter holds.
inline const std::vector<TestParameter>& testParameters()
{
    static const std::vector<TestParameter> specs {
        { "LowPassFrequency", 20.0f, 20000.0f, 6000.0f, unitHertz },
        { "LowPassResonance", -24.0f, 24.0f, 6.0f, unitDecibels },
        { "LowPassGain", -24.0f, 24.0f, 0.0f, unitDecibels },
        { "LowPassOn", 0.0f, 1.0f, 1.0f, unitOnOff },
        { "HighPassFrequency", 20.0f, 20000.0f, 150.0f, unitHertz },
        { "HighPassResonance", -24.0f, 24.0f, 3.0f, unitDecibels },
        { "HighPassGain", -24.0f, 24.0f, 0.0f, unitDecibels },
        { "HighPassOn", 0.0f, 1.0f, 1.0f, unitOnOff },
        { "CrossoverLow", 20.0f, 20000.0f, 200.0f, unitHertz },
        { "CrossoverHigh", 20.0f, 20000.0f, 2000.0f, unitHertz },
        { "Threshold", -60.0f, 0.0f, -20.0f, unitDecibels },
        { "Ratio", 1.0f, 20.0f, 4.0f, unitPlain },
        { "HighThreshold", -60.0f, 0.0f, -10.0f, unitDecibels },
        { "LowThreshold", -60.0f, 0.0f, -30.0f, unitDecibels },
        { "BandLowRatio", 0.0f, 20.0f, 2.0f, unitPlain },
        { "BandHighRatio", 0.0f, 20.0f, 4.0f, unitPlain },
        { "TableHeight", 0.0f, 100.0f, 50.0f, unitPercent },
        { "TableWidth", -100.0f, 100.0f, 0.0f, unitPercent },
        { "ShaperDrive", 0.0f, 400.0f, 100.0f, unitPercent },
        { "ShaperBias", -2.0f, 2.0f, 0.0f, unitPlain },
        { "SampleStart", 0.0f, 100.0f, 10.0f, unitPercent },
        { "SampleEnd", 0.0f, 100.0f, 80.0f, unitPercent },
        { "LoopStart", 0.0f, 100.0f, 40.0f, unitPercent },
    };
    return specs;
}

class LibraryTestProcessor : public editortest::ParameterTestProcessor
{
public:
    LibraryTestProcessor() : ParameterTestProcessor (layout())
    {
        int index = 0;
        for (const auto& s : testParameters())
            descriptors.push_back (std::make_unique<Parameter> (index++, s.id, ParameterSpec (s.minimum, s.maximum, s.unit), s.defaultValue, 1));
        for (auto& value : live)
            value.store (0.0f);
    }

    juce::AudioParameterFloat* host (const char* id) { return dynamic_cast<juce::AudioParameterFloat*> (state.getParameter (id)); }
    float plain (const char* id) { return host (id)->get(); }
    void set (const char* id, float plainValue) { *host (id) = plainValue; }

    Parameter* descriptor (const char* id)
    {
        for (auto& d : descriptors)
            if (d->id == id)
                return d.get();
        return nullptr;
    }

    // The parameter state writes changes into its tree when it flushes; copying the state
    // flushes at once. A flush adds nothing to the undo history.
    void flush() { state.copyState(); }

    std::vector<std::unique_ptr<Parameter>> descriptors;
    std::array<std::atomic<float>, 8> live;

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

// What an owning control's listener does: every change of the given parameters is handed to
// `forward` on the thread that made it.
class Forwarder : private juce::AudioProcessorValueTreeState::Listener
{
public:
    Forwarder (LibraryTestProcessor& p, std::vector<juce::String> parameterIDs, std::function<void (const juce::String&, float)> f)
        : processor (p), ids (std::move (parameterIDs)), forward (std::move (f))
    {
        for (const auto& id : ids)
        {
            processor.state.addParameterListener (id, this);
            forward (id, processor.plain (id.toRawUTF8()));
        }
    }

    ~Forwarder() override
    {
        for (const auto& id : ids)
            processor.state.removeParameterListener (id, this);
    }

private:
    void parameterChanged (const juce::String& id, float value) override { forward (id, value); }

    LibraryTestProcessor& processor;
    std::vector<juce::String> ids;
    std::function<void (const juce::String&, float)> forward;
};

class LibraryViewTest : public editortest::EditorTest
{
protected:
    void TearDown() override { editortest::setDesignMetrics(); }

    // The values the parameters hold now, by ID.
    std::vector<float> values (std::initializer_list<const char*> ids)
    {
        std::vector<float> result;
        for (const auto* id : ids)
            result.push_back (processor.plain (id));
        return result;
    }

    // Before a gesture: earlier changes flushed and forgotten, and the values they left.
    std::vector<float> beforeGesture (std::initializer_list<const char*> ids)
    {
        processor.flush();
        processor.undoManager.clearUndoHistory();
        return values (ids);
    }

    // After one gesture: each of `ids` moved from `before`, one undo brings them all back, and
    // nothing is left to undo.
    void expectOneUndoableGesture (std::initializer_list<const char*> ids, const std::vector<float>& before)
    {
        processor.flush();
        const auto after = values (ids);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_NE (after[i], before[i]) << *(ids.begin() + i) << " was not written";
        ASSERT_TRUE (processor.undoManager.canUndo());
        processor.undoManager.undo();
        const auto undone = values (ids);
        for (std::size_t i = 0; i < undone.size(); ++i)
            EXPECT_FLOAT_EQ (undone[i], before[i]) << *(ids.begin() + i) << " was not restored by one undo";
        EXPECT_FALSE (processor.undoManager.canUndo()) << "the gesture made more than one transaction";
    }

    LibraryTestProcessor processor;
};
} // namespace libraryviewtest
