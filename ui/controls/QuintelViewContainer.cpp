/*
 * Turns the four-float live block into wing positions and two frequency labels. attach finds the
 * block and, when it is long enough, the two frequencies inside it. On each refresh, every value
 * is compared with the last one shown: a label is rebuilt only when its frequency changed, and the
 * wings are placed again only when an opening moved. resized lays out the labels along the bottom,
 * sizes their font, and places the wings. placeWings reads wingOpening, so refresh stores the
 * openings before calling it.
 */
#include "ui/controls/QuintelViewContainer.h"

#include "engine/parameters/NoteFrequency.h"
#include "engine/parameters/NumberText.h"
#include "engine/parameters/ParameterBase.h"
#include "ui/controls/EngineLink.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
// A reading the engine left non-finite shows as 0 (no frequency, a closed pair).
float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}
} // namespace

QuintelViewContainer::QuintelViewContainer (ParameterUI* display, std::string titleText)
    : UIContainer (display, std::move (titleText)),
      leftLabel (std::make_unique<juce::Label>()),
      rightLabel (std::make_unique<juce::Label>()),
      labelFont (EmbeddedFonts::lightFont())
{
    addAndMakeVisible (*leftLabel);
    addAndMakeVisible (*rightLabel);
    // labels[0] shows frequencies[0] and labels[1] shows frequencies[1].
    labels = { leftLabel.get(), rightLabel.get() };

    leftLabel->setColour (juce::Label::textColourId, juce::Colour (Palette::green));
    rightLabel->setColour (juce::Label::textColourId, juce::Colour (Palette::accent));
    leftLabel->setJustificationType (juce::Justification::left);
    rightLabel->setJustificationType (juce::Justification::right);

    refreshOnTimer = true;

    // Wings 0 and 1 form pair 0 and wings 2 and 3 form pair 1; even indices are the left wing of a
    // pair. Wings take no clicks, so presses reach the container.
    for (int i = 0; i < 4; ++i)
    {
        auto wing = std::make_unique<QuintelWing>();
        wing->wingIndex = i;
        wing->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*wing);
        wings.push_back (std::move (wing));
    }
}

QuintelViewContainer::~QuintelViewContainer()
{
    // The wings and the raw label pointers go before the labels they point to.
    wings.clear();
    labels.clear();
    leftLabel.reset();
    rightLabel.reset();
}

juce::String QuintelViewContainer::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The double modulo keeps negative notes in 0..11; for note 69 it gives 9 ("A"), and the
    // octave is 69 / 12 - 1 = 4.
    const int pitchClass = ((note % 12) + 12) % 12;
    return juce::String (names[pitchClass]) + juce::String (note / 12 - 1);
}

juce::String QuintelViewContainer::frequencyText (float hertz)
{
    const float note = frequencyToNote (hertz);
    // Rounding to the nearest note keeps the deviation between -0.5 and 0.5. For example, 450 Hz
    // is note 69.389, which gives "A4", "+0.39" and "450.0Hz".
    const int n = (int) std::lround (note);
    const float deviation = note - (float) n;

    auto deviationText = NumberText::fixed (deviation, 2);
    // The plus sign is added only when the deviation does not round to "0.00".
    if (deviation > 0.0f && deviationText != "0.00")
        deviationText = "+" + deviationText;

    return noteName (n) + "\n" + juce::String (deviationText) + "\n" + juce::String (NumberText::fixed (hertz, 1)) + "Hz";
}

void QuintelViewContainer::resized()
{
    UIContainer::resized();

    // The label band is 18% of the parent's height, or of this container's height when it has no
    // parent. With a parent 300 high, c = 54, and in a container 200 high the labels start at y =
    // 146, each a quarter of the width.
    const float c = 0.18f * (float) (getParentComponent() != nullptr ? getParentComponent()->getHeight() : getHeight());
    const int y = (int) ((float) getHeight() - c);
    leftLabel->setBounds (0, y, getWidth() / 4, (int) c);
    rightLabel->setBounds ((3 * getWidth()) / 4, y, getWidth() / 4, (int) c);

    // The font is 30% of the band, so 16.2 for a band of 54.
    labelFont = labelFont.withHeight (0.3f * c);
    for (auto* label : labels)
        label->setFont (labelFont);

    placeWings();
}

void QuintelViewContainer::placeWings()
{
    const float W = (float) getWidth();
    const float half = 0.5f * W;
    const float quarter = 0.5f * half;

    for (auto& wing : wings)
    {
        const int pair = wing->wingIndex < 2 ? 0 : 1;
        // Openings are clamped to 0..1.
        const float v = juce::jlimit (0.0f, 1.0f, finiteOrZero (wingOpening[pair]));
        wing->value = v;

        int a, b;
        if (wing->wingIndex == 0 || wing->wingIndex == 2)
        {
            // Left wing: a sits just left of the centre, and b moves from W/4 (v = 0) to W/2 (v =
            // 1). With W = 400 and v = 0.5 it spans 150..199.
            a = (int) (half - 1.0f);
            b = (int) (half * v * 0.5f + quarter);
        }
        else
        {
            // Right wing: b moves from 3W/4 (v = 0) to W/2 (v = 1). With W = 400 and v = 0.5 it
            // spans 200..250.
            a = (int) half;
            b = (int) ((1.0f - v) * quarter + quarter + quarter);
        }
        // min and abs let b fall on either side of a; a fully open left wing keeps a width of
        // about one pixel.
        wing->setBounds (std::min (a, b), 0, std::abs (b - a), getHeight());
    }
}

void QuintelViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // liveSlot is null when the state has no block for this parameter, and then refresh reads
    // nothing.
    liveSlot = EngineLink::liveValuesOf (state, parameter);
    // The frequencies follow the two openings in the block, when the block has them.
    frequencies = liveSlot != nullptr && parameter->liveValueCount >= 4 ? liveSlot + 2 : nullptr;
}

void QuintelViewContainer::refresh()
{
    // A reading equal to the one shown, including the initial 0, leaves the label's text as it is.
    if (frequencies != nullptr)
        for (int i = 0; i < 2; ++i)
        {
            // The two frequencies are separate relaxed loads, so they may come from different
            // engine updates.
            const float f = finiteOrZero (frequencies[i].load (std::memory_order_relaxed));
            if (f != shownFrequencies[i])
            {
                shownFrequencies[i] = f;
                labels[(std::size_t) i]->setText (frequencyText (f), juce::dontSendNotification);
            }
        }

    bool moved = false;
    if (liveSlot != nullptr)
        for (int i = 0; i < 2 && i < parameter->liveValueCount; ++i)
        {
            const float opening = finiteOrZero (liveSlot[i].load (std::memory_order_relaxed));
            if (opening != wingOpening[i])
            {
                wingOpening[i] = opening;
                moved = true;
            }
        }

    if (moved)
    {
        placeWings();
        repaint();
    }
}
