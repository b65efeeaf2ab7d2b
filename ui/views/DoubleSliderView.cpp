/*
 * Turns presses and drags into two note-scale positions (0..1 of the width), writes the matching
 * frequencies to the host parameters through ParameterEdits, and paints three bands split at those
 * positions with a handle at each. lowPosition and highPosition are atomics because two sources
 * write them: drags on the message thread and setPositionFromFrequency from the parameter
 * listener. dirty is set elsewhere and cleared here only by repaintIfDirty. mouseDown opens the
 * edit transaction and gesture and picks dragMode, mouseDrag and mouseUp move by that mode, and
 * mouseUp resets the mode and ends the gesture.
 */
#include "ui/views/DoubleSliderView.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/NoteScale.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

DoubleSliderView::DoubleSliderView()
{
    lowLabel.setJustificationType (juce::Justification::centredLeft);
    highLabel.setJustificationType (juce::Justification::centredRight);
    for (auto* label : { &lowLabel, &highLabel })
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
}

// With a null position or range nothing is written, so the caller's value stays as it was.
void DoubleSliderView::frequencyToPosition (float frequency, float* position, const ParameterRangeInfo* range)
{
    if (position != nullptr && range != nullptr)
        *position = NoteScale::proportionOf (frequency, *range);
}

// The ID is checked against the low range first, so if both ranges share an ID only the low handle
// moves; an ID matching neither range is ignored.
void DoubleSliderView::setPositionFromFrequency (const juce::String& parameterID, float frequency)
{
    const auto store = [frequency] (std::atomic<float>& position, const ParameterRangeInfo* range) {
        float p = 0.0f;
        frequencyToPosition (frequency, &p, range);
        position.store (p, std::memory_order_relaxed);
    };

    if (lowRange != nullptr && parameterID == lowRange->paramID.c_str())
        store (lowPosition, lowRange.get());
    else if (highRange != nullptr && parameterID == highRange->paramID.c_str())
        store (highPosition, highRange.get());
}

void DoubleSliderView::repaintIfDirty()
{
    // Reading and clearing in one exchange means a markDirty that arrives after it is kept for the
    // next refresh instead of being lost.
    if (dirty.exchange (false, std::memory_order_acq_rel))
        repaint();
}

void DoubleSliderView::setFrequencyFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range)
{
    if (range != nullptr)
        ParameterEdits::assignPlainValue (state, parameter, NoteScale::frequencyAt (position, *range));
}

void DoubleSliderView::mouseDown (const juce::MouseEvent& e)
{
    // A right press leaves dragMode as it was, so the drag and release that follow move nothing.
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    gesture.begin ({ lowParameter, highParameter });

    // Example with width 200, low 0.3 and high 0.8: a press at x 100 (0.5) lies between the
    // handles and more than 0.05 from each, so both move. A press at x 170 (0.85) lies outside,
    // and dHigh 0.05 is less than dLow 0.55, so the high handle moves; a tie picks the high
    // handle.
    const float p = (float) e.x / (float) getWidth();
    const float low = lowPosition.load (std::memory_order_relaxed);
    const float high = highPosition.load (std::memory_order_relaxed);
    pressPosition = p;
    const float dLow = std::abs (p - low), dHigh = std::abs (p - high);

    if (low < p && p < high && dLow > 0.05f && dHigh > 0.05f)
    {
        startLow = low;
        startHigh = high;
        dragMode = dragBoth;
    }
    else
    {
        dragMode = dLow < dHigh ? dragLow : dragHigh;
    }

    // A single handle jumps to the pointer on the press itself; in dragBoth the shift is zero, so
    // the current positions are written back unchanged.
    dragTo (e);
}

void DoubleSliderView::dragTo (const juce::MouseEvent& e)
{
    if (dragMode == noDrag)
        return;

    const float p = (float) e.x / (float) getWidth();

    if (dragMode == dragBoth)
    {
        // Pressed at 0.5 and dragged to 0.6, shift is -0.1 and both handles move +0.1. Each handle
        // is clamped on its own, so at an edge the gap between them shrinks.
        const float shift = pressPosition - p;
        const float low = juce::jlimit (0.0f, 1.0f, startLow - shift);
        const float high = juce::jlimit (0.0f, 1.0f, startHigh - shift);
        lowPosition.store (low, std::memory_order_relaxed);
        highPosition.store (high, std::memory_order_relaxed);
        setFrequencyFromPosition (low, lowParameter, lowRange.get());
        setFrequencyFromPosition (high, highParameter, highRange.get());
        return;
    }

    // A single handle stays inside the view: past an edge its parameter is at the range's end,
    // and a handle drawn beyond the edge would show a value the parameter does not hold.
    const float clamped = juce::jlimit (0.0f, 1.0f, p);
    if (dragMode == dragLow)
    {
        lowPosition.store (clamped, std::memory_order_relaxed);
        setFrequencyFromPosition (clamped, lowParameter, lowRange.get());
    }
    else
    {
        highPosition.store (clamped, std::memory_order_relaxed);
        setFrequencyFromPosition (clamped, highParameter, highRange.get());
    }
}

void DoubleSliderView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragTo (e);
}

void DoubleSliderView::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragTo (e);
    // With noDrag set, any drag events before the next press are ignored.
    dragMode = noDrag;
    gesture.end();
}

void DoubleSliderView::resized()
{
    for (auto* label : { &lowLabel, &highLabel })
    {
        // Both labels cover the whole view; their justification puts one at the left edge and one
        // at the right.
        label->setBounds (getLocalBounds());
        label->setFont (scaledFont());
    }
}

void DoubleSliderView::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float lx = W * lowPosition.load (std::memory_order_relaxed);
    const float hx = W * highPosition.load (std::memory_order_relaxed);

    const auto band = [this] (std::size_t index) {
        // Indices past the end of the list take the last colour.
        const juce::Colour colour (bandColours[std::min (index, bandColours.size() - 1)]);
        return dimmed ? colour.withAlpha ((juce::uint8) 0x4c) : colour;
    };

    if (! bandColours.empty())
    {
        g.setColour (band (0));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, lx, H));
        g.setColour (band (1));
        // The max keeps the middle band from getting a negative width when the low handle is right
        // of the high one.
        g.fillRect (juce::Rectangle<float> (lx, 0.0f, std::max (hx - lx, 0.0f), H));
        g.setColour (band (2));
        g.fillRect (juce::Rectangle<float> (hx, 0.0f, W - hx, H));
    }

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (lx - 2.0f, 0.15f * H, 4.0f, 0.7f * H, 1.6f);
    g.fillRoundedRectangle (hx - 2.0f, 0.15f * H, 4.0f, 0.7f * H, 1.6f);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), lineWidth() * 0.5f);

    const auto text = [] (const juce::RangedAudioParameter* parameter) {
        // The labels show the host parameter's plain value rounded to whole hertz, not the drawn
        // position.
        return juce::String (juce::roundToInt (ParameterEdits::plainValue (parameter))) + " Hz";
    };
    for (auto* label : { &lowLabel, &highLabel })
        label->setColour (juce::Label::textColourId, Palette::dimmedIf (juce::Colours::white, dimmed));
    lowLabel.setText (text (lowParameter), juce::dontSendNotification);
    highLabel.setText (text (highParameter), juce::dontSendNotification);
}
