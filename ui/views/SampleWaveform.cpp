/*
 * Reduces one channel of samples to at most 800 display points and draws them as a grey outline,
 * with a gradient copy clipped to the region between the cursors. updatePoints turns the visible
 * range and direction into one sample position per point, then fills maxima and minima, or one
 * table read per point when points outnumber samples. rebuildOutline turns those arrays into a
 * path. paint calls it only while needsRebuild is set, so the arrays must be filled before that
 * flag is raised.
 */
#include "ui/views/SampleWaveform.h"

#include "engine/dsp/VectorFunctions.h"
#include "ui/graphics/EditorMetrics.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Stores only the pointer and the count; nothing is recomputed until updatePoints runs.
void SampleWaveform::setSampleData (const float* data, juce::uint64 count) noexcept
{
    sampleData = data;
    sampleCount = count;
}

void SampleWaveform::updatePoints()
{
    const std::size_t n = points();
    if (sampleData == nullptr || sampleCount == 0 || n == 0)
        return;

    const double count = (double) sampleCount;
    // Samples covered by one point. Example: 8000 samples, range 0..1 and 800 points give span 10,
    // so positions 0, 10, ..., 7990, or read backwards 7999, 7989, ...
    const double span = ((double) visibleEnd - (double) visibleStart) * count / (double) pointCount;
    // Read backwards, the first point is the last sample of the visible range: the sample one
    // past it does not exist.
    const double start = reversed ? count * (1.0 - (double) visibleStart) - 1.0 : count * (double) visibleStart;
    const double step = reversed ? -span : span;

    for (std::size_t i = 0; i < n; ++i)
        positions[i] = (float) (start + (double) i * step);

    // With fewer than two samples per point (1000 samples over 800 points gives span 1.25) there
    // is no range to take a minimum and maximum from. maxima then holds one value per position and
    // minima is left as it was.
    singleLine = span < 2.0;
    if (singleLine)
    {
        interpolateTable (positions.data(), sampleData, (std::size_t) sampleCount, maxima.data(), n);
        return;
    }

    // Each point covers the samples from its position onwards, or, read backwards, those up to
    // its position; an empty window (outside the sample) reads 0.
    const auto length = (juce::int64) span;
    const auto last = (juce::int64) sampleCount - 1;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto at = (juce::int64) std::floor (positions[i]);
        // With span 10, a forward point at 40 covers 40..49 and a backward one at 7999 covers
        // 7990..7999; both ends are clamped to the sample.
        const auto first = std::max<juce::int64> (reversed ? at - length + 1 : at, 0);
        const auto end = std::min<juce::int64> (reversed ? at : at + length - 1, last);
        if (end < first)
        {
            maxima[i] = minima[i] = 0.0f;
            continue;
        }
        const auto range = juce::FloatVectorOperations::findMinAndMax (sampleData + first, (int) (end - first + 1));
        maxima[i] = range.getEnd();
        minima[i] = range.getStart();
    }
}

void SampleWaveform::rebuildOutline (float W, float H)
{
    outline.clear();
    const std::size_t n = points();
    if (sampleData == nullptr || sampleCount == 0 || n == 0)
        return;

    const float mid = H / 2.0f;
    const float dx = (visibleEnd - visibleStart) * W / (float) pointCount;
    const float left = W * visibleStart;
    // At gain 1, value 1 lands on the top edge and -1 on the bottom edge.
    const auto y = [&] (float value) { return mid - mid * gain * value; };

    outline.startNewSubPath (left, y (maxima[0]));
    for (std::size_t j = 1; j < n; ++j)
        outline.lineTo (left + (float) j * dx, y (maxima[j]));

    // The upper edge runs left to right over maxima and the lower edge back over minima, so
    // closing the path makes a band that can be filled; a single line stays open.
    if (! singleLine)
    {
        for (std::size_t j = n; j-- > 0;)
            outline.lineTo (left + (float) j * dx, y (minima[j]));
        outline.closeSubPath();
    }
}

void SampleWaveform::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float mid = H / 2.0f;

    if (needsRebuild)
    {
        needsRebuild = false;
        rebuildOutline (W, H);
    }

    const juce::PathStrokeType stroke (lineWidth());
    g.setColour (juce::Colour (0xff555555));
    if (! singleLine)
        g.fillPath (outline);
    g.strokePath (outline, stroke);

    // Everything drawn after this appears only between the region's cursors; a negative region
    // width becomes 0.
    g.reduceClipRegion ((int) (W * regionStart), 0, (int) (W * std::max (regionEnd - regionStart, 0.0f)), (int) H);

    juce::ColourGradient gradient (Palette::accent, 0.0f, mid - 0.2f * H, Palette::accent, 0.0f, mid + 0.2f * H, false);
    gradient.addColour (0.5, Palette::text);
    g.setGradientFill (gradient);
    if (! singleLine)
        g.fillPath (outline);
    g.strokePath (outline, stroke);
}

void SampleWaveform::resized()
{
    needsRebuild = true;
    repaint();
}
