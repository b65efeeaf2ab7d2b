/*
 * Draws and feeds one curve-sequencer step. The constructor reads the range info of the value and
 * shape parameters and adds the footer. attach() binds the step to the host state; from then on
 * parameterChanged() stores the value as a 0..1 proportion, copies the shape into both the step
 * and its footer, and raises `dirty`. paint() builds the segment with makeCurve() from `value`,
 * `nextValue` and `shape`, strokes it, fills down to `baseline`, then adds the handle, the
 * playhead and the flash. The destructor removes the listeners through the same `state`.
 */
#include "ui/views/CurveSequencerStep.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

#include <cmath>

CurveSequencerStep::CurveSequencerStep (int stepIndex, Parameter* valueParam, Parameter* shapeParam)
    : valueParameter (valueParam), shapeParameter (shapeParam), index (stepIndex)
{
    // Either parameter may be null. A missing range makes attach() skip that parameter and
    // parameterChanged() ignore its ID.
    if (valueParameter != nullptr)
        valueRange = std::make_unique<ParameterRangeInfo> (ParameterRangeInfo::of (*valueParameter));
    if (shapeParameter != nullptr)
        shapeRange = std::make_unique<ParameterRangeInfo> (ParameterRangeInfo::of (*shapeParameter));
    footer = std::make_unique<CurveSequencerStepFooter>();
    addAndMakeVisible (*footer);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Only an attached step has listeners to remove, and both IDs were registered on this same
    // state.
    if (state != nullptr)
    {
        if (valueRange != nullptr)
            state->removeParameterListener (valueRange->paramID, this);
        if (shapeRange != nullptr)
            state->removeParameterListener (shapeRange->paramID, this);
    }
}

void CurveSequencerStep::attach (juce::AudioProcessorValueTreeState& s)
{
    state = &s;
    if (valueRange != nullptr)
    {
        valueHostParameter = s.getParameter (valueRange->paramID);
        s.addParameterListener (valueRange->paramID, this);
        // The plain value becomes a proportion of rangeStart..rangeEnd. With the default 0..1 a
        // plain 0.3 stays 0.3; with -1..1 it becomes 0.65. Without a host parameter the step keeps
        // its default 0.5.
        if (valueHostParameter != nullptr)
            value.store ((ParameterEdits::plainValue (valueHostParameter) - rangeStart) / (rangeEnd - rangeStart));
    }
    if (shapeRange != nullptr)
    {
        shapeHostParameter = s.getParameter (shapeRange->paramID);
        s.addParameterListener (shapeRange->paramID, this);
        // Shapes are whole numbers, so the plain value is rounded: 2.6 selects shape 3.
        if (shapeHostParameter != nullptr)
            setShape (juce::roundToInt (ParameterEdits::plainValue (shapeHostParameter)));
    }
    // Marks the step for the owner's next timer tick, so the values just taken get painted.
    dirty.store (true);
}

void CurveSequencerStep::setShape (int newShape)
{
    // The footer keeps its own copy to draw its icon. Both are written together so the segment and
    // the icon show the same shape.
    shape.store (newShape, std::memory_order_relaxed);
    footer->shape.store (newShape, std::memory_order_relaxed);
}

void CurveSequencerStep::parameterChanged (const juce::String& parameterID, float newValue)
{
    // IDs of other parameters return before touching `dirty`, so they cause no repaint.
    if (valueRange != nullptr && parameterID == valueRange->paramID.c_str())
        value.store ((newValue - rangeStart) / (rangeEnd - rangeStart), std::memory_order_relaxed);
    else if (shapeRange != nullptr && parameterID == shapeRange->paramID.c_str())
        setShape (juce::roundToInt (newValue));
    else
        return;
    // Stored after `value` and `shape` with release order, so a reader that loads the flag with
    // acquire order also sees them.
    dirty.store (true, std::memory_order_release);
}

void CurveSequencerStep::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The top valueAreaFraction of the height is the value area and the rest is the footer. With a
    // height of 100 and the default 0.88, the value area is 88 high and the footer starts at y 88;
    // both are cut to whole pixels.
    bounds = { 0.0f, 0.0f, W, valueAreaFraction * H };
    footer->setBounds (0, (int) bounds.getHeight(), getWidth(), (int) ((1.0f - valueAreaFraction) * H));
}

juce::Path CurveSequencerStep::makeCurve (float W, float h) const
{
    // `a` is the height at the left edge and `b` at the right, both 0..1 from the bottom. For a
    // value of 0.25 and h of 100: shape 0 stays flat at y 75, shape 2 rises from y 75 to 0, shape
    // 3 falls from y 0 to 75, and shapes 1 and 4 end at nextValue.
    const int s = shape.load (std::memory_order_relaxed);
    float a = value.load (std::memory_order_relaxed);
    float b = a;
    if (s == 1 || s == 4)
        b = nextValue;
    else if (s == 2)
        b = 1.0f;
    else if (s == 3)
        a = 1.0f;

    juce::Path path;
    // y grows downwards, so a proportion p sits at (1 - p) * h.
    path.startNewSubPath (0.0f, (1.0f - a) * h);
    // The half sine eases in and out. Its 21 points have e = 0 at t = 0, 0.5 at t = 0.5 and 1 at t
    // = 1, blending the left height into the right one. Other shapes go straight to the final
    // point.
    if (s == 4)
        for (int i = 0; i <= 20; ++i)
        {
            const float t = (float) i / 20.0f;
            const float e = std::sin (t * juce::MathConstants<float>::pi - juce::MathConstants<float>::halfPi) * 0.5f + 0.5f;
            path.lineTo (t * W, ((1.0f - e) * (1.0f - a) + e * (1.0f - b)) * h);
        }
    path.lineTo (W, (1.0f - b) * h);
    return path;
}

void CurveSequencerStep::paint (juce::Graphics& g)
{
    drawCurve (g);
    drawHandle (g);

    // A negative playPosition, such as the initial -1, hides the playhead. Otherwise it is a
    // fraction of the width, so 0.5 puts the line in the middle, and the dot sits at playValue
    // within the value area.
    if (! disabled && playPosition >= 0.0f)
    {
        const float lw = lineWidth();
        const float x = (float) getWidth() * playPosition;
        g.setColour (Palette::text);
        g.fillRect (x - lw / 2.0f, 0.0f, lw, (float) getHeight());
        const float d = 8.0f * lw;
        g.fillEllipse (x - d / 2.0f, (1.0f - playValue) * bounds.getHeight() - d / 2.0f, d, d);
    }
}

void CurveSequencerStep::drawCurve (juce::Graphics& g)
{
    const float W = (float) getWidth(), h = bounds.getHeight();
    auto path = makeCurve (W, h);

    g.setColour (disabled ? colour.withAlpha ((juce::uint8) 0x33) : colour);
    g.strokePath (path, juce::PathStrokeType (1.5f * lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // Only now is the path extended down to `baseline` and closed for the gradient fill; stroking
    // first keeps the outline off these added edges.
    path.lineTo (W, (1.0f - baseline) * h);
    path.lineTo (0.0f, (1.0f - baseline) * h);
    path.closeSubPath();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) (disabled ? 0x33 : 0x80)), 0.0f, h / 2.0f,
                                             colour.withAlpha ((juce::uint8) (disabled ? 0x0D : 0x33)), 0.0f, h, false));
    g.fillPath (path);

    // The flash is a white wash over the whole step whose alpha comes from flashAlpha. When that
    // byte is 0, nothing is drawn.
    const auto flash = ViewColours::alphaByte (flashAlpha);
    if (flash > 0)
        g.fillAll (juce::Colours::white.withAlpha (flash));
}

void CurveSequencerStep::drawHandle (juce::Graphics& g)
{
    // A disabled step shows no handle, just as paint() hides the playhead then.
    if (disabled)
        return;

    const float W = (float) getWidth(), h = bounds.getHeight();
    // The handle is a vertical bar centred on the value, handleLength of the value-area height
    // long and 8 line widths thick.
    const float centre = (1.0f - value.load (std::memory_order_relaxed)) * h;
    const float thickness = 8.0f * lineWidth();
    g.setColour (colour.brighter (0.3f).withAlpha ((juce::uint8) 0xB2));

    // A stroke of no length draws nothing: the handle is then the round dot its ends would make.
    const float length = handleLength * h;
    if (length <= 0.0f)
    {
        g.fillEllipse (W / 2.0f - thickness / 2.0f, centre - thickness / 2.0f, thickness, thickness);
        return;
    }

    juce::Path handle;
    handle.startNewSubPath (W / 2.0f, centre + length / 2.0f);
    handle.lineTo (W / 2.0f, centre - length / 2.0f);
    g.strokePath (handle, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
