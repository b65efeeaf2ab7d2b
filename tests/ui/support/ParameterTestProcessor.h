#pragma once

// A processor that only holds parameters: its own parameter state and the history of the edits
// made through it, for tests of views and controls that bind parameters without the instrument's
// list.

#include "processor/EditHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace editortest
{
class ParameterTestProcessor : public juce::AudioProcessor, public EditHistory
{
public:
    explicit ParameterTestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (*this, nullptr, "Parameters", std::move (layout))
    {
    }

    juce::UndoManager& getEditHistory() noexcept override { return undoManager; }

    const juce::String getName() const override { return "parameters"; }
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
};
} // namespace editortest
