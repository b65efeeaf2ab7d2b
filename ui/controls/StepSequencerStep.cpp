/*
 * One bar of a step sequencer, drawn from the host parameter's current value and edited by
 * pointer. `attach` registers the step as a state listener. The listener only sets `valueChanged`,
 * and `refresh` turns that flag into a repaint. A press opens an undo transaction and a host
 * gesture. A drag or a plain click then sets the value, and releasing the button closes the
 * gesture, as does destroying the step.
 */
#include "ui/controls/StepSequencerStep.h"

#include "engine/parameters/Parameter.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

StepSequencerStep::StepSequencerStep (Parameter* stepParameter)
    : UIContainer (stepParameter, stepParameter != nullptr ? stepParameter->id : std::string())
{
    setTitleShown (false);
}

StepSequencerStep::~StepSequencerStep()
{
    // Closes any gesture still open, so the host is not left inside a gesture.
    endGesture();
    // The state is set only when a parameter exists, so reading `parameter->id` here is always
    // valid.
    if (parameterState != nullptr)
        parameterState->removeParameterListener (juce::String (parameter->id), this);
}

void StepSequencerStep::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter == nullptr)
        return;

    parameterState = &state;
    const juce::String id (parameter->id);
    state.addParameterListener (id, this);
    // Null when the state has no such parameter: then `paint` draws nothing and the mouse handlers
    // never edit.
    hostParameter = state.getParameter (id);
}

void StepSequencerStep::parameterChanged (const juce::String&, float)
{
    valueChanged.store (true, std::memory_order_release);
}

void StepSequencerStep::refresh()
{
    if (valueChanged.exchange (false, std::memory_order_acq_rel))
        repaint();
}

void StepSequencerStep::paint (juce::Graphics& g)
{
    if (hostParameter == nullptr)
        return;

    const float w = (float) getWidth(), h = (float) getHeight();
    // The value is read at paint time, not taken from the listener.
    const float v = hostParameter->convertTo0to1 (ParameterEdits::plainValue (hostParameter));

    // Dimmed, the outline takes the dimmed alpha and the fill the same share of its own.
    g.setColour (barColour.withAlpha ((juce::uint8) (dimmed ? 0x29 : 0x66)));
    // The bar fills upward from the bottom: with h = 100 and v = 0.3 it starts at y = 70 and is 30
    // tall.
    g.fillRect (juce::Rectangle<float> (0.0f, (1.0f - v) * h, w, v * h));
    g.setColour (Palette::dimmedIf (barColour, dimmed));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), lineWidth());
}

void StepSequencerStep::mouseDown (const juce::MouseEvent& e)
{
    // The base class gets every press, right ones included, before this method decides whether to
    // edit.
    UIContainer::mouseDown (e);
    if (e.mods.isRightButtonDown() || hostParameter == nullptr)
        return;

    ParameterEdits::beginTransaction (parameterState);
    // A gesture left open, for instance by a release that never arrived, is closed before a new
    // one starts.
    endGesture();
    ParameterEdits::beginGesture (hostParameter);
    gestureOpen = true;
    dragged = false;
    // The value is recorded at the press, so the click toggle in `mouseUp` goes from the value
    // before any drag.
    wasAboveMinimum = ParameterEdits::plainValue (hostParameter) > hostParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || hostParameter == nullptr || ! gestureOpen)
        return;

    const float h = (float) getHeight();
    const int d = juce::roundToInt ((float) e.y - (float) e.getMouseDownY());
    // Movement up to 0.5% of the height is ignored: with h = 200 a 1-pixel move is ignored and a
    // 2-pixel move counts. Such a press stays a click.
    if (h <= 0.0f || std::abs ((float) d / h) <= 0.005f)
        return;

    dragged = true;
    // The value comes from the pointer's height, not from how far it moved: y = 50 in a bar 200
    // tall gives 0.75.
    const float proportion = juce::jlimit (0.0f, 1.0f, 1.0f - (float) e.y / h);
    ParameterEdits::assignPlainValue (parameterState, hostParameter, hostParameter->convertFrom0to1 (proportion));
}

void StepSequencerStep::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || hostParameter == nullptr || ! gestureOpen)
        return;

    // A click without a drag flips the step between its range's ends.
    if (! dragged)
        ParameterEdits::assignPlainValue (parameterState, hostParameter, hostParameter->convertFrom0to1 (wasAboveMinimum ? 0.0f : 1.0f));
    endGesture();
}

void StepSequencerStep::endGesture()
{
    if (gestureOpen && hostParameter != nullptr)
        ParameterEdits::endGesture (hostParameter);
    // The flag is cleared even without a host parameter, so no gesture is ever ended twice.
    gestureOpen = false;
}
