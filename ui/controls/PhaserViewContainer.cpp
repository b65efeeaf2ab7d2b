/*
 * Draws a pinched outline over a frequency grid and turns a horizontal drag into edits of the
 * frequency parameter. attach resolves the host parameter through the state. mouseDown opens a
 * transaction, begins a gesture and records where the press was and which note the frequency stood
 * at. mouseDrag converts the pointer's offset into a new note and writes its frequency. mouseUp,
 * or the destructor, ends the gesture. resized clears the outline so that paint rebuilds it at the
 * new size.
 */
#include "ui/controls/PhaserViewContainer.h"

#include "engine/parameters/NoteFrequency.h"
#include "engine/parameters/Parameter.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

PhaserViewContainer::PhaserViewContainer (Parameter* primary, Parameter* frequency, std::string titleText)
    : UIContainer (primary, std::move (titleText)), frequencyParameter (frequency)
{
    // The title lies over the drawing; a press on it drags like a press anywhere else.
    titleLabel->setInterceptsMouseClicks (false, false);
}

PhaserViewContainer::~PhaserViewContainer()
{
    // A gesture still open when the container is destroyed is ended here, so every begin is paired
    // with an end.
    if (dragging)
        ParameterEdits::endGesture (frequencyHost);
}

void PhaserViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    parameterState = &state;
    // Without a frequency parameter, or when the state does not know its ID, the host stays null
    // and all three mouse handlers do nothing.
    frequencyHost = frequencyParameter != nullptr ? state.getParameter (juce::String (frequencyParameter->id)) : nullptr;
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // An outline left from the old size would keep the old width and height.
    outline.clear();
}

float PhaserViewContainer::gridX (float hertz, float width) const
{
    // 440 Hz is note 69; 1000 Hz gives 12 * log2(2.27) + 69 ≈ 83.2.
    const float note = 12.0f * std::log2 (hertz / 440.0f) + 69.0f;
    // Note 83.2 lands at (83.2 - 13) / 125 ≈ 0.56 of the width, 20 Hz (note ≈ 15.5) at ≈ 0.02 and
    // 20000 Hz (note ≈ 135.1) at ≈ 0.98; frequencies outside the range stay at the edges.
    return width * juce::jlimit (0.0f, 1.0f, (note - (float) lowestNote) / (float) (highestNote - lowestNote));
}

void PhaserViewContainer::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    // Built from the left edge down, a lower curve with its control point at two thirds of the
    // height, the right edge up, and an upper curve with its control point at one third.
    if (outline.isEmpty())
    {
        outline.startNewSubPath (1.0f, 1.0f);
        outline.lineTo (1.0f, (float) (h - 1));
        outline.quadraticTo ((float) (w / 2), (float) ((2 * h) / 3), (float) (w - 1), (float) (h - 1));
        outline.lineTo ((float) (w - 1), 1.0f);
        outline.quadraticTo ((float) (w / 2), (float) (h / 3), 1.0f, 1.0f);
    }

    // The grid and the centre line are drawn only inside the pinched shape.
    g.reduceClipRegion (outline);

    const float lw = lineWidth();
    const juce::PathStrokeType gridStroke (lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Each set of lines goes into one path and is stroked once; minor lines are faint (alpha
    // 0x1A), major ones stronger (0x66).
    for (auto [frequencies, alpha] : { std::pair (&minorFrequencies, (juce::uint8) 0x1A), std::pair (&majorFrequencies, (juce::uint8) 0x66) })
    {
        juce::Path lines;
        for (int f : *frequencies)
        {
            const float x = gridX ((float) f, (float) w);
            lines.startNewSubPath (x, 0.0f);
            lines.lineTo (x, (float) h);
        }
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.strokePath (lines, gridStroke);
    }

    juce::Path centre;
    centre.startNewSubPath (0.0f, (float) (h / 2));
    centre.lineTo ((float) w, (float) (h / 2));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1A));
    g.strokePath (centre, juce::PathStrokeType (lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Clipped to the outline, only the inner half of the stroke shows.
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (3.0f * lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void PhaserViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // Right clicks, and a missing host, leave the parameter untouched.
    if (e.mods.isRightButtonDown() || frequencyHost == nullptr)
        return;

    // A gesture left open by an earlier press is ended before a new one begins, so gestures never
    // nest.
    ParameterEdits::beginTransaction (parameterState);
    if (dragging)
        ParameterEdits::endGesture (frequencyHost);
    ParameterEdits::beginGesture (frequencyHost);
    dragging = true;
    mouseDownPosition = e.getPosition();
    // The drag is measured from the value at the press, not from where the pointer sits over the
    // grid.
    mouseDownNote = frequencyToNote (ParameterEdits::plainValue (frequencyHost));
}

void PhaserViewContainer::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || frequencyHost == nullptr || ! dragging || getWidth() <= 0)
        return;

    // The full width is 127 semitones, so on a 400-pixel panel a drag of 100 pixels to the right
    // adds 31.75 semitones. The width check keeps the division defined.
    const float note = (float) (e.x - mouseDownPosition.x) / (float) getWidth() * 127.0f + mouseDownNote;
    ParameterEdits::assignPlainValue (parameterState, frequencyHost, noteToFrequency (note));
}

void PhaserViewContainer::mouseUp (const juce::MouseEvent& e)
{
    // Only a left-button release after a press that started a gesture ends it.
    if (e.mods.isRightButtonDown() || ! dragging)
        return;

    ParameterEdits::endGesture (frequencyHost);
    dragging = false;
}
