/*
 * Draws a curve sequencer's grid and turns drags on it into step values and shapes. Horizontal
 * lines at fixed fractions from 1 to 0 carry right-aligned labels and are placed by lineY, spread
 * by 1 / lineScale about lineAnchor; the upper valueAreaFraction of the height holds values and
 * the strip below it shapes. A press picks the step under the mouse and whether the edit is a
 * value or a shape; value drags write the snapped height to the step under the mouse, shape drags
 * copy the pressed step's shape onto others, and a release over the pressed step cycles its shape.
 */
#include "ui/views/CurveSequencerGrid.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

#include <cmath>

CurveSequencerGrid::CurveSequencerGrid() : labelFont (EmbeddedFonts::lightFont())
{
    lines = { { 1.0f, "1", 0.4f }, { 0.75f, "3/4", 0.4f }, { 0.6666667f, "2/3", 0.4f }, { 0.5f, "1/2", 0.4f },
              { 0.33333334f, "1/3", 0.4f }, { 0.25f, "1/4", 0.4f }, { 0.0f, "0", 0.4f } };

    for (const auto& line : lines)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), line.label);
        label->setJustificationType (juce::Justification::right);
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.6f));
        label->setFont (labelFont);
        // Each label starts hidden until placeLabels finds its line inside the value area.
        addChildComponent (*label);
        labels.push_back (std::move (label));
    }
}

CurveSequencerGrid::~CurveSequencerGrid() = default;

float CurveSequencerGrid::lineY (float lineValue) const noexcept
{
    const float f = (float) getHeight() * valueAreaFraction;
    const float d = std::max (lineScale, 0.01f);
    // A value equal to lineAnchor lands at (1 − lineAnchor) of the value area and others spread
    // from it by 1 / lineScale; with lineScale 1 this is (1 − value) × f. The 0.01 floor keeps the
    // division finite.
    return (lineAnchor - lineValue) * f / d + (1.0f - lineAnchor) * f;
}

int CurveSequencerGrid::stepAt (float x) const noexcept
{
    if (getWidth() <= 0 || stepCount <= 0)
        return 0;
    // Steps are equal slices of the width; x outside the component clamps to the first or last
    // step, and a grid with no width or steps answers 0.
    const float position = std::floor (x / (float) getWidth() * (float) stepCount);
    return (int) juce::jlimit (0.0f, (float) (stepCount - 1), position);
}

float CurveSequencerGrid::snapped (float c) const noexcept
{
    if (! snapToLines)
        return c;

    const float d = std::max (lineScale, 0.01f);
    // A candidate is the drag value whose height falls on that line; only a line within 1 of c can
    // win, else c comes back unchanged.
    float best = c, bestDistance = 1.0f;
    for (const auto& line : lines)
    {
        const float candidate = (line.value - lineAnchor) / d + lineAnchor;
        const float distance = std::abs (candidate - c);
        if (distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void CurveSequencerGrid::resized()
{
    // Labels are 6 % of the component's height, and only those whose font changed are reset and
    // repainted.
    labelFont = EmbeddedFonts::lightFont().withHeight (0.06f * (float) getHeight());
    for (auto& label : labels)
        if (label->getFont() != labelFont)
        {
            label->setFont (labelFont);
            label->repaint();
        }
}

void CurveSequencerGrid::placeLabels()
{
    const float f = (float) getHeight() * valueAreaFraction;
    const float fontHeight = labelFont.getHeight();
    for (size_t i = 0; i < lines.size() && i < labels.size(); ++i)
    {
        const float y = lineY (lines[i].value);
        auto& label = *labels[i];
        // Lines pushed below the value area hide their labels; labelBelow puts the text under its
        // line, otherwise its box starts 1.5 font heights above it.
        if (y <= f)
        {
            const float top = lines[i].labelBelow ? y : y - 1.5f * fontHeight;
            label.setBounds (0, (int) top, getWidth(), (int) (fontHeight * 2.0f));
            label.setVisible (true);
        }
        else
        {
            label.setVisible (false);
        }
    }
}

void CurveSequencerGrid::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float f = H * valueAreaFraction;
    const juce::PathStrokeType hairline (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    auto lineColour = [this] (float alpha) {
        return disabled ? juce::Colours::white.withAlpha ((juce::uint8) 0x1A) : ViewColours::withAlphaProportion (juce::Colours::white, alpha * 0.8f);
    };

    // Placing labels on each paint keeps them on their lines after lineAnchor or lineScale change,
    // not only after a resize.
    placeLabels();

    juce::Path common;
    for (const auto& line : lines)
    {
        const float y = lineY (line.value);
        if (y > f)
            continue;
        juce::Path single;
        // With singleStroke, all visible lines join one path stroked once in the first line's
        // colour; otherwise each is stroked alone with its own alpha.
        auto& path = singleStroke ? common : single;
        path.startNewSubPath (0.0f, y);
        path.lineTo (W, y);
        if (! singleStroke)
        {
            g.setColour (lineColour (line.alpha));
            g.strokePath (single, hairline);
        }
    }
    if (singleStroke && ! lines.empty())
    {
        g.setColour (lineColour (lines.front().alpha));
        g.strokePath (common, hairline);
    }

    juce::Path frame;
    // Step dividers, the value/shape separator and the outer frame form one path stroked once.
    for (int i = 0; i < stepCount; ++i)
    {
        const float x = (float) i * W / (float) stepCount;
        frame.startNewSubPath (x, 0.0f);
        frame.lineTo (x, H);
    }
    frame.startNewSubPath (0.0f, f);
    frame.lineTo (W, f);
    frame.addRectangle (0.0f, 0.0f, W, H);

    g.setColour (Palette::dimmedIf (juce::Colours::white, disabled));
    g.strokePath (frame, juce::PathStrokeType (0.5f * lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

CurveSequencerStep* CurveSequencerGrid::stepFor (int stepIndex) const noexcept
{
    // Answers null for any index outside the step list.
    return stepIndex >= 0 && (size_t) stepIndex < steps.size() ? steps[(size_t) stepIndex] : nullptr;
}

void CurveSequencerGrid::assignShape (CurveSequencerStep& step, int newShape)
{
    // The shape goes to the step, its footer and the host parameter together.
    step.shape.store (newShape);
    step.footer->shape.store (newShape);
    ParameterEdits::assignPlainValue (state, step.shapeHostParameter, (float) newShape);
}

void CurveSequencerGrid::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    pressPosition = e.getPosition();
    // A press below the value area starts a shape drag; either way the pressed step is remembered.
    shapeDrag = (float) e.y > (float) getHeight() * valueAreaFraction;
    pressedStep = stepAt ((float) e.x);
    // The press is handled as a drag, so a click in the value area sets the step's value at once.
    mouseDrag (e);
}

void CurveSequencerGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || pressedStep < 0)
        return;

    auto* step = stepFor (stepAt ((float) e.x));
    if (step == nullptr)
        return;

    if (shapeDrag)
    {
        auto* pressed = stepFor (pressedStep);
        // Each step the mouse passes over takes the pressed step's shape; the pressed step itself
        // is left to mouseUp.
        if (pressed != nullptr && step != pressed)
            assignShape (*step, pressed->shape.load());
        return;
    }

    const float f = (float) getHeight() * valueAreaFraction;
    if (f <= 0.0f)
        return;
    // Height maps to 0 at the bottom of the value area and 1 at its top, clamped, then snapped;
    // the host gets the step's range scaled, so a range of -12..12 and c = 0.75 give 6.
    const float c = snapped (juce::jlimit (0.0f, 1.0f, (f - (float) e.y) / f));
    step->value.store (c);
    ParameterEdits::assignPlainValue (state, step->valueHostParameter, (step->rangeEnd - step->rangeStart) * c + step->rangeStart);
}

void CurveSequencerGrid::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A release over the pressed step in the shape strip cycles its shape through 0..4, even after
    // dragging away and back; 4 becomes 0.
    if (shapeDrag && stepAt ((float) e.x) == pressedStep)
        if (auto* pressed = stepFor (pressedStep))
            assignShape (*pressed, (pressed->shape.load() + 1) % 5);

    shapeDrag = false;
    // -1 makes later drags do nothing until the next press.
    pressedStep = -1;
}
