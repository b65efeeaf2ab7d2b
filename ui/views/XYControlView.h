#pragma once

// A two-parameter pad: the pointer's horizontal position sets one host parameter, its vertical
// position another (y = 0 at the bottom edge).
//
// The owning control sets the ranges, descriptors, host parameters, state and live values, calls
// syncFromParameters, forwards every change of its two parameters to applyParameterValue followed
// by markDirty, and calls repaintIfDirty from the editor's timer.
//
// Threads: applyParameterValue, markDirty and setHold may run on any thread (a parameter
// listener runs on whichever thread changed the parameter, the audio thread for host
// automation); they only store into atomics. Everything else runs on the message thread, and
// only repaintIfDirty and the mouse handlers repaint.

#include "engine/parameters/ParameterBase.h"
#include "ui/views/ParameterRangeInfo.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class XYControlView : public UIView
{
public:
    XYControlView() = default;
    ~XYControlView() override = default;

    void setParameterRanges (const ParameterRangeInfo* x, const ParameterRangeInfo* y) noexcept;
    void setDescriptors (ParameterBase* x, ParameterBase* y) noexcept;
    void setHostParameters (juce::RangedAudioParameter* x, juce::RangedAudioParameter* y) noexcept;
    void setValueTreeState (juce::AudioProcessorValueTreeState* s) noexcept { state = s; }
    void setLiveValues (const std::atomic<float>* x, const std::atomic<float>* y) noexcept;
    void setRestPosition (float x, float y) noexcept;
    void setHandleOnlyWhileDragging (bool b) noexcept { handleOnlyWhileDragging = b; }
    void setFillBackground (bool b) noexcept { fillBackground = b; }

    // x and y from the host parameters' current values, through each parameter's own range.
    void syncFromParameters();

    // Switching hold off moves the pad to its rest position and writes both parameters.
    void setHold (bool on);

    // Any thread: the axis whose range has this ID takes the value's position. No repaint.
    void applyParameterValue (const juce::String& parameterID, float plainValue);
    void markDirty() noexcept { dirty.store (true, std::memory_order_release); }

    virtual void repaintIfDirty();
    // Writes start + proportion x (end - start) to the parameter, notifying the host.
    virtual void setParameterValue (float proportion, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range);
    // (plain - start) / (end - start), not clamped.
    virtual void toProportion (float plainValue, std::atomic<float>* proportion, const ParameterRangeInfo* range);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const ParameterRangeInfo* xRange = nullptr;
    const ParameterRangeInfo* yRange = nullptr;
    juce::RangedAudioParameter* xParameter = nullptr;
    juce::RangedAudioParameter* yParameter = nullptr;
    ParameterBase* xDescriptor = nullptr;
    ParameterBase* yDescriptor = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    const std::atomic<float>* liveX = nullptr;
    const std::atomic<float>* liveY = nullptr;
    std::atomic<bool> dirty { false };
    std::atomic<float> x { 0.0f };
    std::atomic<float> y { 0.0f };
    float restX = 0.0f;
    float restY = 0.0f;
    bool dragging = false;
    bool showHandle = true;
    bool handleOnlyWhileDragging = true;
    bool fillBackground = true;
    std::atomic<bool> hold { false };
    float lastLiveX = 0.0f;
    float lastLiveY = 0.0f;
    bool mouseOver = false;

protected:
    // Only while dragging: the pad follows the pointer, kept inside its edges.
    void setPositionFromMouse (const juce::MouseEvent&);
    void moveToRestPosition();
    void beginGestures();
    void endGestures();

private:
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlView)
};
