/*
 * Implements the filter pad: x-axis edits are mapped through the note scale, and every other
 * parameter goes to the base pad. repaintIfDirty polls the engine's live cutoff and resonance
 * atomics. On any change, or when the dirty flag is set, it empties both cached paths and
 * repaints. paint then rebuilds the paths with makeResponsePath, using the parameters' plain
 * values and the last live values, and refreshes the label at the same time. A resize also empties
 * the response path, so the next paint rebuilds both paths at the new width.
 */
#include "ui/views/FilterView.h"

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/parameters/NoteFrequency.h"
#include "engine/parameters/NumberText.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

#include <cmath>

FilterView::FilterView()
{
    hold.store (true);
    // The label is owned here and deleted in the destructor; its text stays empty until the first
    // paint sets it.
    label = new juce::Label();
    label->setText ({}, juce::dontSendNotification);
    label->setJustificationType (juce::Justification::left);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setBorderSize ({ 0, 4, 0, 0 });
    addAndMakeVisible (label);
}

FilterView::~FilterView()
{
    delete label;
}

void FilterView::setParameterValue (float proportion, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range)
{
    // Without range info nothing is written, on either axis.
    if (range == nullptr)
        return;

    // Only the cutoff (x) parameter gets the note mapping; resonance and any other parameter take
    // the base pad's mapping.
    if (parameter != xParameter)
    {
        XYControlView::setParameterValue (proportion, parameter, range);
        return;
    }

    // Both range ends are converted to notes and the proportion is interpolated between them, so
    // equal drags move the pitch evenly. For example, ends 120 notes apart with proportion 0.5
    // land 60 notes above the start, converted back to Hz.
    const float noteStart = frequencyToNote (range->start);
    const float noteEnd = frequencyToNote (range->end);
    ParameterEdits::assignPlainValue (state, parameter, noteToFrequency (noteStart + proportion * (noteEnd - noteStart)));
}

void FilterView::resized()
{
    // Emptying the response path makes the next paint rebuild both paths with one point per new
    // pixel column.
    responsePath.clear();
    const float fh = scaledFont().getHeight();
    label->setFont (scaledFont().withHeight (0.8f * fh));
    // The label sits a third of a font height below the top, with its text at 0.8 of the scaled
    // font.
    label->setBounds (0, (int) (fh / 3.0f), getWidth(), (int) fh);
}

void FilterView::repaintIfDirty()
{
    // A changed live value is recorded and marks the live values as published, which paint needs
    // before it draws the live curve. A null pointer means there is no live source and is skipped.
    auto compareLive = [this] (const std::atomic<float>* live, float& last) {
        if (live == nullptr)
            return;
        const float value = live->load (std::memory_order_relaxed);
        if (value != last)
        {
            last = value;
            liveValuesPublished = true;
            dirty.store (true, std::memory_order_relaxed);
        }
    };
    compareLive (liveX, lastLiveX);
    compareLive (liveY, lastLiveY);

    // The exchange reads and clears the flag in one step, so a flag set by another thread after
    // this point survives for the next call.
    if (dirty.exchange (false, std::memory_order_acq_rel))
    {
        responsePath.clear();
        livePath.clear();
        repaint();
    }
}

float FilterView::levelToY (float decibels, float height) const noexcept
{
    // Linear in dB. With decibelRange 24 and height 200: 0 dB gives 100, +24 gives 0, -24 gives
    // 200, and the -48 dB floor gives 300, below the view.
    return height - height / (2.0f * decibelRange) * (decibelRange + decibels);
}

juce::Path FilterView::makeResponsePath (float cutoff, float resonance) const
{
    // The type is clamped so that any stored integer picks one of the four shapes.
    const int type = juce::jlimit (0, 3, filterType.load (std::memory_order_relaxed));
    const int sections = sectionCount.load (std::memory_order_relaxed);

    // A live value the engine has not written yet may be anything: keep the curve drawable.
    double f = std::isfinite (cutoff) ? (double) cutoff : (double) minFrequency;
    // A non-finite cutoff has already become minFrequency; this keeps any finite one between 12 Hz
    // and maxFrequency.
    f = std::max (std::min (f, maxFrequency), (double) minFrequency);
    const float r = std::isfinite (resonance) ? juce::jlimit (-24.0f, 24.0f, resonance) : 0.0f;

    BiquadCoefficients c;
    // The coefficients always use a fixed 44.1 kHz rate, matching the normalisation of the column
    // frequencies below.
    c.sampleRate = 44100.0f;
    c.compute ((float) f, r, 0.0f, (unsigned) type);

    const int W = getWidth(), H = getHeight();
    const float width = (float) W, height = (float) H;
    // The width spans octaveCount octaves above minFrequency. With 11 octaves and 440 pixels there
    // are 40 columns per octave, so column 40 is 24 Hz and column 400 is 12 * 2^10 = 12288 Hz.
    const float columnsPerOctave = width / (float) octaveCount;

    juce::Path path;
    // The outline starts at the bottom-left corner so the closed path fills down to the bottom
    // edge.
    path.startNewSubPath (0.0f, height);
    for (int i = 0; i < W; ++i)
    {
        double fi = (double) (minFrequency * std::pow (2.0f, (float) i / columnsPerOctave));
        // The top octave would reach 12 * 2^11 = 24576 Hz, so the rightmost columns are held at
        // maxFrequency.
        fi = std::max (std::min (fi, maxFrequency), (double) minFrequency);
        // The response at 44.1 kHz: the frequency as a fraction of half that rate.
        const float m = (float) std::pow (c.magnitudeAt (fi * (1.0 / 22050.0)), sections);

        // A zero magnitude (a notch's centre) is minus infinity in dB; anything below the drawn
        // range is drawn at the floor, outside the view, so every point stays finite.
        float dB = std::min (20.0f * std::log10 (m), 24.0f);
        // Levels are capped at +24 dB, the top edge. The negated test also sends NaN to the floor,
        // which a plain comparison would let through.
        if (! (dB >= floorDecibels()))
            dB = floorDecibels();

        path.lineTo ((float) i, levelToY (dB, height));
    }

    // For every type but 0, the outline steps to the middle (0 dB) line at the right edge before
    // closing along the bottom.
    if (type != 0)
        path.lineTo (width, height / 2.0f);
    path.lineTo (width, height);
    path.closeSubPath();
    return path;
}

juce::String FilterView::labelText (float cutoff, float resonance)
{
    return "F: " + NumberText::fixed (cutoff, 0) + "Hz / Q: " + NumberText::fixed (resonance, 2) + "dB";
}

void FilterView::updateLabel (float cutoff, float resonance)
{
    label->setText (labelText (cutoff, resonance), juce::dontSendNotification);
}

void FilterView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool showLive = ! dimmed && liveX != nullptr && liveValuesPublished;

    if (responsePath.isEmpty())
    {
        const float cutoff = ParameterEdits::plainValue (xParameter);
        const float resonance = ParameterEdits::plainValue (yParameter);
        // The label gets the same ranges the curve clamps to; the paths receive the raw values and
        // clamp them inside makeResponsePath.
        updateLabel (juce::jlimit (12.0f, 21940.299f, cutoff), juce::jlimit (-24.0f, 24.0f, resonance));
        responsePath = makeResponsePath (cutoff, resonance);
        if (showLive)
            livePath = makeResponsePath (noteToFrequency (lastLiveX), lastLiveY);
    }

    // Layering: the live fill goes behind, then the parameter fill, then the live outline, and the
    // parameter outline and frame go on top.
    if (showLive)
    {
        g.setColour (ViewColours::halved (accentColour, 102));
        g.fillPath (livePath);
    }

    // The gradient runs from the middle line down to the bottom; dimming lowers the opacity at
    // both ends.
    const auto top = dimmed ? accentColour.withAlpha ((juce::uint8) 102) : accentColour;
    const auto bottom = accentColour.withAlpha ((juce::uint8) (dimmed ? 26 : 102));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, h / 2.0f, bottom, 0.0f, h, false));
    g.fillPath (responsePath);

    if (showLive)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 128));
        g.strokePath (livePath, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (juce::Colours::white);
    g.strokePath (responsePath, juce::PathStrokeType (lineWidth()));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), lineWidth() * 0.5f);
}
