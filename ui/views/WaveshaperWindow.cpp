/*
 * Draws a waveshaper's transfer curve for the selected type and amount over guides at ±1 unit,
 * plus a level line, and lets a drag set two host parameters. The zoom sets how many units the
 * view spans. curveOutput computes one output, buildCurve samples it across the view and adds the
 * fold or bump, and paint rebuilds the curve on every call while the guide path is kept until
 * resized.
 */
#include "ui/views/WaveshaperWindow.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/GuideLines.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Inside -1..1 the polynomial, outside it the value the type holds there.
float inside (float x, float polynomial, float below, float above) noexcept
{
    // Types 1 and 5 to 8 use this to hold a fixed value outside -1..1 instead of the polynomial.
    return x < -1.0f ? below : (x > 1.0f ? above : polynomial);
}
} // namespace

float WaveshaperWindow::curveOutput (int type, float x, float amount)
{
    const float k = amount * 10.0f + 0.5f;
    float y = 0.0f;

    switch (type)
    {
        case 0: y = juce::jlimit (-1.0f, 1.0f, x); break;
        // At x 1, (1 - 1/3) * 1.5 = 1, so the polynomial meets its held values.
        case 1: y = inside (x, (x - x * x * x / 3.0f) * 1.5f, -1.0f, 1.0f); break;
        case 2: y = std::tanh (k * x) / std::tanh (k); break;
        case 3: y = x > 0.0f ? 1.0f - std::exp (-k * x) : std::exp (k * x) - 1.0f; break;
        case 4: y = std::sin (x * pi / 2.0f); break;
        // Types 5 to 8 are the Chebyshev polynomials T2 to T5, each worth ±1 at x = ±1, so the
        // held values join them without a step.
        case 5: y = inside (x, 2.0f * x * x - 1.0f, 1.0f, 1.0f); break;
        case 6: y = inside (x, 4.0f * x * x * x - 3.0f * x, -1.0f, 1.0f); break;
        case 7: y = inside (x, 8.0f * std::pow (x, 4.0f) - 8.0f * x * x + 1.0f, 1.0f, 1.0f); break;
        case 8: y = inside (x, 16.0f * std::pow (x, 5.0f) - 20.0f * x * x * x + 5.0f * x, -1.0f, 1.0f); break;
        case 9:
        {
            const float s = -0.98f * amount;
            y = (1.0f - s) * x / (s - 2.0f * s * std::abs (x) + 1.0f);
            break;
        }
        case 10:
        {
            // Large amounts would turn the exponent negative, and 0 to a negative power is
            // infinite: the curve stops at a hard step.
            const float p = std::max (1.0f - 0.75f * amount, 0.01f);
            // The sign is applied separately because pow of a negative base with a fractional
            // exponent is NaN. Amount 1 gives exponent 0.25.
            y = std::copysign (std::pow (std::abs (x), p), x);
            break;
        }
        case 11:
        {
            const float a = amount * 4.0f + 1.0f;
            const float b = (float) std::atan (2.0);
            const float e = std::atan (a);
            // o scales the output down by a factor that grows with x: at x -0.5 it is 1 - 0.15 *
            // amount, at x 0.5 it is 1 - 0.3 * amount.
            const float o = 1.0f - (std::atan (2.0f * x + 1.0f) / b + 1.0f) * amount * 0.15f;
            y = o * std::atan (a * x) / ((amount * 0.1f + 1.0f) * e);
            break;
        }
        default: y = x; break;
    }

    // Amounts outside the usual range can divide by zero (types 2 and 9): keep every point finite
    // and far outside the view instead.
    if (std::isnan (y))
        return 0.0f;
    return juce::jlimit (-100.0f, 100.0f, y);
}

juce::Path WaveshaperWindow::buildCurve() const
{
    const float W = (float) getWidth(), H = (float) getHeight(), z = zoom;
    // One input unit spans W / (2 * zoom) pixels, so the view shows inputs from -zoom to zoom. A
    // view 400 wide at zoom 2 gives 100 pixels per unit.
    const float cx = W / 2.0f, cy = H / 2.0f, unitX = W / (2.0f * z), unitY = H / (2.0f * z);
    const int type = (int) curveType;
    const auto point = [&] (float x, float y) { return juce::Point<float> (cx + x * unitX, cy - y * unitY); };

    juce::Path path;
    // The path runs from output -1 at the left edge, through the sampled points, to +1 at the
    // right edge.
    path.startNewSubPath (0.0f, cy + unitY);

    if (type == 10)
    {
        // Odd symmetry: the left half is the right half mirrored, without the fold.
        for (int i = 100; i >= 1; --i)
        {
            // i stops at 1 so that x 0 is drawn only once, by the second loop.
            const float x = (float) i * z / 100.0f;
            path.lineTo (point (-x, -curveOutput (type, x, amount)));
        }
        for (int i = 0; i <= 100; ++i)
        {
            const float x = (float) i * z / 100.0f;
            path.lineTo (point (x, curveOutput (type, x, amount)));
        }
    }
    else
    {
        for (int i = -100; i <= 100; ++i)
        {
            const float x = (float) i * z / 100.0f;
            float y = curveOutput (type, x, amount);
            if (type == 11)
            {
                // Type 11 gets no fold. Instead, a bump of 1 - cos is added for x from 0 to 0.33 *
                // zoom, scaled by the amount.
                if (i >= 0 && i <= 33)
                    y += (1.0f - std::cos (6.0f * pi * x / 1.6f)) * 0.26f * amount;
            }
            else
            {
                // The output is folded by a sine of its own value; foldDepth 0 leaves the curve
                // unchanged.
                y += std::sin ((foldRate * 5.0f + 0.1f) * y * 5.0f * pi) * foldDepth * 0.3f;
            }
            path.lineTo (point (x, y));
        }
    }

    path.lineTo (W, cy - unitY);
    return path;
}

void WaveshaperWindow::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight(), z = zoom;
    centreX = W / 2.0f;
    centreY = H / 2.0f;
    // Guides mark input and output ±1, so they move inwards as the zoom grows.
    leftGuide = centreX - W / (2.0f * z);
    rightGuide = centreX + W / (2.0f * z);
    lowerGuide = centreY + H / (2.0f * z);
    upperGuide = centreY - H / (2.0f * z);

    if (guidePath.isEmpty())
        addGuideLines (guidePath, { centreX, leftGuide, rightGuide }, { centreY, lowerGuide, upperGuide }, W, H);
    g.setColour (juce::Colours::grey);
    g.strokePath (guidePath, juce::PathStrokeType (0.5f * lineWidth()));

    if (firstHostParameter != nullptr)
    {
        // Uses the same scale as the curve's output and the same ±100 clamp as curveOutput.
        const float y = centreY - juce::jlimit (-100.0f, 100.0f, levelLine) * H / (2.0f * z);
        levelPath.clear();
        levelPath.startNewSubPath (0.0f, y);
        levelPath.lineTo (W, y);
        g.setColour (juce::Colours::white);
        g.strokePath (levelPath, juce::PathStrokeType (lineWidth()));
    }

    curvePath = buildCurve();
    g.setColour (Palette::dimmedIf (curveColour, curveDimmed));
    g.strokePath (curvePath, juce::PathStrokeType (1.5f * lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colours::white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 0.5f * lineWidth());
}

void WaveshaperWindow::resized()
{
    guidePath.clear();
    levelPath.clear();
    curvePath.clear();
}

void WaveshaperWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A transaction begins on every left press, even when a host parameter is missing and no
    // gesture opens.
    ParameterEdits::beginTransaction (state);
    if (firstHostParameter == nullptr || secondHostParameter == nullptr)
        return;

    pressPosition = e.getPosition();
    firstAtPress = firstHostParameter->get();
    secondAtPress = secondHostParameter->get();
    gesture.begin ({ firstHostParameter, secondHostParameter });
}

void WaveshaperWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || firstHostParameter == nullptr || secondHostParameter == nullptr)
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    // Dragging up one output unit (H / (2 * zoom) pixels) adds 100 to the first parameter.
    // Dragging right W / zoom pixels, which is half the view at zoom 2, adds 1 to the second.
    ParameterEdits::assignPlainValue (state, firstHostParameter, firstAtPress - (float) (e.y - pressPosition.y) / (H / (2.0f * zoom)) * 100.0f);
    ParameterEdits::assignPlainValue (state, secondHostParameter, secondAtPress + (float) (e.x - pressPosition.x) / (W / zoom));
}

void WaveshaperWindow::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}
