#pragma once

// A sample display (container type 32) bound to eight parameters: reverse, display gain (dB),
// the three cursor positions (percent), loop mode, loop switch and crossfade (percent). The loop
// region runs from the third cursor to the second; it and the third cursor show while the loop is
// on and its mode is not 2, with the crossfade slopes in mode 0 only. Dragging a cursor writes its
// parameter back, one undo transaction per drag.
//
// The listener (any thread) stores each parameter's converted value with a pending flag
// (atomics); refresh() applies them on the message thread, the latest value of each. No sample
// is loaded: a file chooser is prepared for the formats the view reads, but nothing opens it.

#include "ui/controls/UIContainer.h"
#include "ui/views/SampleControlViewDelegate.h"
#include "ui/views/SampleView.h"

#include <atomic>
#include <memory>
#include <vector>

class Parameter;
class ParameterUI;

struct SamplePendingValue
{
    std::atomic<float> value { 0.0f };
    std::atomic<bool> pending { false };
};

class SampleViewContainer : public UIContainer,
                            public SampleControlViewDelegate,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Role
    {
        reverse = 0,
        gain,
        firstCursor,
        secondCursor,
        thirdCursor,
        loopModeRole,
        loopSwitch,
        crossfadeRole,
        roleCount
    };

    // The eight parameters in the order of the roles; missing ones are null.
    SampleViewContainer (ParameterUI* display, std::vector<Parameter*> linked, std::string title);
    ~SampleViewContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void firstCursorMoved (float position) override { cursorMoved (0, position); }
    void secondCursorMoved (float position) override { cursorMoved (1, position); }
    void thirdCursorMoved (float position) override { cursorMoved (2, position); }

    // A parameter's plain value as the view takes it: rounded, a gain factor or a proportion.
    static float convert (int role, float plainValue);

    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    std::unique_ptr<SampleView> view;
    Parameter* sampleParameters[roleCount] = {};
    juce::RangedAudioParameter* cursorHostParameters[3] = {};
    int loopMode = 0;
    int loopEnabled = 0;
    float crossfade = 0.0f;
    SamplePendingValue pendingValues[roleCount];
    std::unique_ptr<juce::FileChooser> fileChooser;

private:
    void apply (int role, float value);
    void updateLoopDisplay();
    void cursorMoved (int cursor, float position);

    juce::String ids[roleCount];
    bool pressPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleViewContainer)
};
