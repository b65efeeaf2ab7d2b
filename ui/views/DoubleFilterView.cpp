/*
 * Draws two filters' combined magnitude response on a log-frequency, decibel grid, with a
 * draggable handle per filter, value labels and LP/HP switches. Parameter changes arrive through
 * applyParameterValue(), which writes only atomics and the dirty mark. refresh() on the message
 * thread also watches the live values and, when anything changed, clears the cached paths and
 * repaints. paint() rebuilds the response, live response, handles and labels only while
 * responsePath is empty, so every change that should show has to clear it. Slots run frequency,
 * resonance, gain, state for the first filter, then the same for the second.
 */
#include "ui/views/DoubleFilterView.h"

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/parameters/NoteFrequency.h"
#include "engine/parameters/NumberText.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/views/NoteScale.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

#include <cmath>

namespace
{
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

int toPixel (float coordinate) noexcept
{
    // A frequency of 0 Hz lies infinitely far to the left; keep such points far outside the view
    // but small enough that squared distances between them stay within an int.
    constexpr float far = 20000.0f;
    // NaN and infinite coordinates are sent far left as well, and finite values beyond 20000
    // either way are clamped.
    return (int) juce::jlimit (-far, far, finiteOr (coordinate, -far));
}
} // namespace

DoubleFilterView::DoubleFilterView (const FilterParameterSet& first, const FilterParameterSet& second)
{
    // Slot order matters: later code takes a filter's resonance as the slot right after its
    // frequency.
    descriptors = { first.frequency, first.resonance, first.gain, first.state,
                    second.frequency, second.resonance, second.gain, second.state };

    // Only present descriptors get a range. A null range marks the slot as absent for parameter
    // matching and for drags.
    for (int slot = 0; slot < slotCount; ++slot)
        if (descriptors[(std::size_t) slot] != nullptr)
        {
            ownedRanges[(std::size_t) slot] = std::make_unique<ParameterRangeInfo> (ParameterRangeInfo::of (*descriptors[(std::size_t) slot]));
            ranges[(std::size_t) slot] = ownedRanges[(std::size_t) slot].get();
        }

    // The first filter's state drives the LP switch and the second's the HP switch. Each switch
    // exists only when its state parameter does.
    if (first.state != nullptr)
        lowPassSwitch = std::make_unique<OnOffContainer> (first.state, "", std::vector<std::string> { "LP", "LP" });
    if (second.state != nullptr)
        highPassSwitch = std::make_unique<OnOffContainer> (second.state, "", std::vector<std::string> { "HP", "HP" });

    firstLabel.setJustificationType (juce::Justification::right);
    secondLabel.setJustificationType (juce::Justification::left);
    for (auto* label : { &firstLabel, &secondLabel })
    {
        // The labels let clicks through, so a press on them still reaches this view's own
        // mouseDown().
        label->setInterceptsMouseClicks (false, false);
        label->setBorderSize ({});
        addAndMakeVisible (label);
    }

    // Bare switches: no paddings, no title strip, the plain look of the button.
    for (auto* toggle : { highPassSwitch.get(), lowPassSwitch.get() })
    {
        if (toggle == nullptr)
            continue;
        addAndMakeVisible (toggle);
        toggle->padLeft = toggle->padRight = toggle->padTop = toggle->padBottom = false;
        // Laid out again right away so the cleared paddings take effect.
        toggle->resized();
        toggle->setTitleShown (false);
        toggle->lookAndFeel.useCustomColours = false;
    }
}

void DoubleFilterView::setHostParameters (juce::RangedAudioParameter* frequency1, juce::RangedAudioParameter* resonance1,
                                          juce::RangedAudioParameter* gain1, juce::RangedAudioParameter* state1,
                                          juce::RangedAudioParameter* frequency2, juce::RangedAudioParameter* resonance2,
                                          juce::RangedAudioParameter* gain2, juce::RangedAudioParameter* state2)
{
    hostParameters = { frequency1, resonance1, gain1, state1, frequency2, resonance2, gain2, state2 };
    // A host parameter is kept only where its slot has a range, so every used slot has both, as
    // setParameterFromPosition() requires.
    for (int slot = 0; slot < slotCount; ++slot)
        if (descriptors[(std::size_t) slot] == nullptr)
            hostParameters[(std::size_t) slot] = nullptr;
}

void DoubleFilterView::setEnabled (bool first, bool second) noexcept
{
    // These flags decide which filters go into the response and which handles can be grabbed.
    // applyParameterValue() also rewrites them from the state parameters.
    firstEnabled.store (first, std::memory_order_relaxed);
    secondEnabled.store (second, std::memory_order_relaxed);
}

void DoubleFilterView::setLiveValues (const std::atomic<float>* frequency1, const std::atomic<float>* resonance1,
                                      const std::atomic<float>* gain1, const std::atomic<float>* frequency2,
                                      const std::atomic<float>* resonance2, const std::atomic<float>* gain2) noexcept
{
    // The order is frequency, resonance and gain of the first filter, then of the second.
    // Frequency entries hold notes, which paint() turns into Hz. Any entry may be null.
    liveValues = { frequency1, resonance1, gain1, frequency2, resonance2, gain2 };
}

void DoubleFilterView::setHandleColours (juce::Colour first, juce::Colour second) noexcept
{
    firstColour = first;
    secondColour = second;
}

float DoubleFilterView::frequencyToX (float frequency, float w) const noexcept
{
    // Each octave above minFrequency takes w / octaveCount pixels. minFrequency maps to 0, lower
    // frequencies to negative x, and 0 Hz to minus infinity, which toPixel() handles.
    return std::log2 (frequency / minFrequency) * w / (float) octaveCount;
}

float DoubleFilterView::decibelsToY (float decibels, float h) const noexcept
{
    // decibelRange maps to the top, minus decibelRange to the bottom, and 0 dB to h / 2.
    return h - h / (2.0f * decibelRange) * (decibelRange + decibels);
}

void DoubleFilterView::toProportion (float plainValue, std::atomic<float>* proportion, const ParameterRangeInfo* range)
{
    // With a range of -24..24, a plain 6 gives (6 + 24) / 48 = 0.625.
    if (proportion != nullptr && range != nullptr)
        proportion->store ((plainValue - range->start) / (range->end - range->start), std::memory_order_relaxed);
}

void DoubleFilterView::applyParameterValue (const juce::String& parameterID, float plainValue)
{
    // The size comes from the atomics written by resized(), not from the component.
    const float w = (float) width.load (std::memory_order_relaxed);
    const float h = (float) height.load (std::memory_order_relaxed);

    const struct
    {
        Slot slot;
        std::atomic<float>* proportion;
        std::atomic<int>* pixel;
        bool isFrequency;
    } targets[] = {
        { firstFrequency, &firstX, &firstHandle.x, true },
        { firstResonance, &firstY, &firstHandle.y, false },
        { secondFrequency, &secondX, &secondHandle.x, true },
        { secondResonance, &secondY, &secondHandle.y, false },
    };

    // Only frequency and resonance slots move a handle, and the first match ends the search. A
    // gain change matches none of these and only marks the view dirty below.
    for (const auto& target : targets)
    {
        const auto* range = ranges[(std::size_t) target.slot];
        if (range != nullptr && parameterID == range->paramID.c_str())
        {
            toProportion (plainValue, target.proportion, range);
            const float pixel = target.isFrequency ? frequencyToX (plainValue, w) : decibelsToY (plainValue, h);
            target.pixel->store (toPixel (pixel), std::memory_order_relaxed);
            break;
        }
    }

    // A state parameter switches its filter on for any nonzero value.
    if (ranges[firstState] != nullptr && parameterID == ranges[firstState]->paramID.c_str())
        firstEnabled.store (plainValue != 0.0f, std::memory_order_relaxed);
    if (ranges[secondState] != nullptr && parameterID == ranges[secondState]->paramID.c_str())
        secondEnabled.store (plainValue != 0.0f, std::memory_order_relaxed);

    // Every call marks the view dirty, even for an ID it does not use.
    markDirty();
}

void DoubleFilterView::refresh()
{
    for (std::size_t i = 0; i < liveValues.size(); ++i)
    {
        if (liveValues[i] == nullptr)
            continue;
        const float value = liveValues[i]->load (std::memory_order_relaxed);
        // A changed live value drops both cached paths, so the next paint rebuilds the live curve
        // too.
        if (value != lastLiveValues[i])
        {
            markDirty();
            livePath.clear();
            responsePath.clear();
            lastLiveValues[i] = value;
        }
    }

    // Reads and clears the flag in one atomic step. Clearing the response path makes paint()
    // rebuild everything.
    if (dirty.exchange (false, std::memory_order_acq_rel))
    {
        responsePath.clear();
        repaint();
    }
}

void DoubleFilterView::updateFilterLabel (bool first, float frequency, float resonance)
{
    // Both labels are recoloured on each call: grey for a filter that is off, or for both while
    // the view is dimmed.
    const bool firstOn = firstEnabled.load (std::memory_order_relaxed);
    const bool secondOn = secondEnabled.load (std::memory_order_relaxed);
    firstLabel.setColour (juce::Label::textColourId, firstOn && ! dimmed ? juce::Colours::white : juce::Colours::grey);
    secondLabel.setColour (juce::Label::textColourId, secondOn && ! dimmed ? juce::Colours::white : juce::Colours::grey);

    auto& label = first ? firstLabel : secondLabel;
    // Frequency with no decimals over resonance with one, such as 1000 Hz above 3.5 dB.
    label.setText (juce::String (NumberText::fixed (frequency, 0)) + " Hz\n" + juce::String (NumberText::fixed (resonance, 1)) + " dB",
                   juce::dontSendNotification);
}

juce::Path DoubleFilterView::makeDoubleResponsePath (float f1, float r1, float g1, float f2, float r2, float g2)
{
    // Inputs are made finite and clamped before the coefficients are computed, and the labels are
    // set from these clamped values. Because paint() builds the live path after the parameter one,
    // the labels then end up showing the live values.
    const auto coefficientsFor = [this] (bool first, float f, float r, float g, int type) {
        f = (float) juce::jlimit ((double) minFrequency, maxFrequency, (double) finiteOr (f, minFrequency));
        r = juce::jlimit (-24.0f, 24.0f, finiteOr (r, 0.0f));
        updateFilterLabel (first, f, r);
        BiquadCoefficients c;
        // The response uses a fixed 44.1 kHz rate, so each column's frequency is divided below by
        // 22050, its Nyquist frequency.
        c.sampleRate = 44100.0f;
        c.compute (f, r, finiteOr (g, 0.0f), (unsigned) type);
        return c;
    };
    const auto c1 = coefficientsFor (true, f1, r1, g1, firstType);
    const auto c2 = coefficientsFor (false, f2, r2, g2, secondType);

    const bool firstOn = firstEnabled.load (std::memory_order_relaxed);
    const bool secondOn = secondEnabled.load (std::memory_order_relaxed);
    const int W = getWidth();
    const float w = (float) W, h = (float) getHeight();
    const float columnsPerOctave = w / (float) octaveCount;

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    // One point per pixel column. The column frequency inverts frequencyToX(), so column w /
    // octaveCount lies one octave above minFrequency.
    for (int i = 0; i < W; ++i)
    {
        double fi = (double) minFrequency * std::pow (2.0, (double) i / (double) columnsPerOctave);
        fi = juce::jlimit ((double) minFrequency, maxFrequency, fi);
        const double x = fi / 22050.0;

        // Only enabled filters are multiplied in. With both off the magnitude stays 1, a flat 0 dB
        // line at h / 2.
        double m = 1.0;
        if (firstOn)
            m *= c1.magnitudeAt (x);
        if (secondOn)
            m *= c2.magnitudeAt (x);

        // A zero magnitude is minus infinity in dB: it is drawn at the bottom of the range.
        double dB = 20.0 * std::log10 (m);
        dB = std::isnan (dB) ? -decibelRange : juce::jlimit (-24.0, 24.0, dB);
        path.lineTo ((float) i, decibelsToY ((float) dB, h));
    }
    // The path starts and ends on the bottom edge, so it closes into the area under the response.
    path.lineTo (w, h);
    path.closeSubPath();
    return path;
}

void DoubleFilterView::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const bool firstOn = firstEnabled.load (std::memory_order_relaxed);
    const bool secondOn = secondEnabled.load (std::memory_order_relaxed);
    const bool showLive = ! dimmed && liveValues[0] != nullptr;

    // Everything drawn from the parameters is rebuilt only while responsePath is empty; resized()
    // and refresh() clear it.
    if (responsePath.isEmpty())
    {
        const auto plain = [this] (int slot) { return ParameterEdits::plainValue (hostParameters[(std::size_t) slot]); };
        const auto frequency = [this] (float f) { return (float) juce::jlimit ((double) minFrequency, maxFrequency, (double) finiteOr (f, minFrequency)); };
        const auto level = [] (float v) { return juce::jlimit (-24.0f, 24.0f, finiteOr (v, 0.0f)); };

        const float f1 = plain (firstFrequency), r1 = plain (firstResonance), g1 = plain (firstGain);
        const float f2 = plain (secondFrequency), r2 = plain (secondResonance), g2 = plain (secondGain);
        updateFilterLabel (true, frequency (f1), level (r1));
        updateFilterLabel (false, frequency (f2), level (r2));

        const float size = lineWidth() * 6.0f;
        float firstSize = size, secondSize = size;
        // While hovering with both filters on, only the nearer handle grows by 15%. With one or
        // none on, both sizes grow.
        if (mouseOver)
        {
            if (firstOn && secondOn)
                (hoverFirst ? firstSize : secondSize) *= 1.15f;
            else
                firstSize = secondSize = size * 1.15f;
        }

        const auto disc = [&] (juce::Path& path, bool on, float f, float r, float diameter) {
            path.clear();
            // A filter that is off gets an empty disc, so its handle is not drawn.
            if (on)
                path.addEllipse (juce::Rectangle<float> (diameter, diameter)
                                     .withCentre ({ frequencyToX (frequency (f), W), decibelsToY (level (r), H) }));
        };
        disc (firstHandlePath, firstOn, f1, r1, firstSize);
        disc (secondHandlePath, secondOn, f2, r2, secondSize);

        responsePath = makeDoubleResponsePath (f1, r1, g1, f2, r2, g2);

        if (showLive)
        {
            // A filter without a live value of its own draws its parameter value.
            const auto live = [&] (std::size_t i, float fallback) {
                return liveValues[i] != nullptr ? liveValues[i]->load (std::memory_order_relaxed) : fallback;
            };
            // Live frequencies are notes. A missing one falls back to the parameter frequency
            // turned into a note and back, and a missing live gain counts as 0 dB.
            livePath = makeDoubleResponsePath (noteToFrequency (live (0, frequencyToNote (f1))), live (1, r1), live (2, 0.0f),
                                               noteToFrequency (live (3, frequencyToNote (f2))), live (4, r2), live (5, 0.0f));
        }
    }

    // Drawing order: live area, response gradient, live outline, response outline, then the
    // handles with white outlines, and last the frame.
    if (showLive)
    {
        g.setColour (ViewColours::halved (accentColour, 102));
        g.fillPath (livePath);
    }

    // The response fades when the view is dimmed or both filters are off.
    const bool faint = dimmed || ! (firstOn || secondOn);
    g.setGradientFill (juce::ColourGradient::vertical (accentColour.withAlpha ((juce::uint8) (faint ? 102 : 255)), H / 2.0f,
                                                       accentColour.withAlpha ((juce::uint8) (faint ? 26 : 102)), H));
    g.fillPath (responsePath);

    if (showLive)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 128));
        g.strokePath (livePath, juce::PathStrokeType (lineWidth()));
    }

    const auto white = juce::Colours::white.withAlpha ((juce::uint8) (dimmed ? 102 : 255));
    g.setColour (white);
    g.strokePath (responsePath, juce::PathStrokeType (lineWidth()));

    g.setColour (firstColour);
    g.fillPath (firstHandlePath);
    g.setColour (secondColour);
    g.fillPath (secondHandlePath);
    g.setColour (white);
    g.strokePath (firstHandlePath, juce::PathStrokeType (lineWidth()));
    g.strokePath (secondHandlePath, juce::PathStrokeType (lineWidth()));

    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), lineWidth() * 0.5f);
}

void DoubleFilterView::updateHandlePoints()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto point = [&] (int frequencySlot, int resonanceSlot) {
        // Handle pixels come from the host parameter values through toPixel(). They serve the
        // nearest-handle tests in mouseDown() and mouseMove().
        return juce::Point<int> (toPixel (frequencyToX (ParameterEdits::plainValue (hostParameters[(std::size_t) frequencySlot]), w)),
                                 toPixel (decibelsToY (ParameterEdits::plainValue (hostParameters[(std::size_t) resonanceSlot]), h)));
    };
    firstHandle.set (point (firstFrequency, firstResonance));
    secondHandle.set (point (secondFrequency, secondResonance));
}

void DoubleFilterView::resized()
{
    // Cleared so the next paint rebuilds every path at the new size. The stored size is what
    // applyParameterValue() uses.
    responsePath.clear();
    width.store (getWidth(), std::memory_order_relaxed);
    height.store (getHeight(), std::memory_order_relaxed);

    const auto font = scaledFont();
    const float fh = font.getHeight();
    const float t = thickLineWidth();
    const float W = (float) getWidth();

    // The high-pass switch and its label on the left, the low-pass ones on the right. Each label
    // holds two lines (frequency over resonance): below its switch, or in the corner when the
    // filter has none.
    const auto place = [&] (OnOffContainer* toggle, juce::Label& label, float switchX, float labelX) {
        // Example with a font height of 12 and t of 2: a switch is 30 by 12 at y 2, and its label,
        // 60 by 24, starts at y 14. Without a switch the label starts at y 2.
        float labelY = t;
        if (toggle != nullptr)
        {
            toggle->setBounds ((int) switchX, (int) t, (int) (2.5f * fh), (int) fh);
            labelY += fh;
        }
        label.setBounds ((int) labelX, (int) labelY, (int) (5.0f * fh), (int) (2.0f * fh));
    };
    place (highPassSwitch.get(), secondLabel, t, t);
    place (lowPassSwitch.get(), firstLabel, W - 2.5f * fh - t, W - 5.0f * fh - t);

    // Handles are placed after the size is stored, since their pixels depend on it.
    updateHandlePoints();
    for (auto* label : { &firstLabel, &secondLabel })
        label->setFont (font.withHeight (0.8f * fh));
}

void DoubleFilterView::setParameterFromPosition (float proportion, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range)
{
    if (parameter == nullptr || range == nullptr)
        return;

    // Frequencies follow NoteScale::frequencyAt. Other slots are linear, so proportion 0.75 of
    // -24..24 gives 12.
    const bool isFrequency = parameter == hostParameters[firstFrequency] || parameter == hostParameters[secondFrequency];
    ParameterEdits::assignPlainValue (state, parameter, isFrequency ? NoteScale::frequencyAt (proportion, *range)
                                                             : range->start + proportion * (range->end - range->start));
}

void DoubleFilterView::mouseDown (const juce::MouseEvent& e)
{
    // Presses that land on child components, such as the switches, are left to them.
    if (e.mods.isRightButtonDown() || e.eventComponent != this)
        return;

    dragging = true;
    ParameterEdits::beginTransaction (state);

    const bool firstOn = firstEnabled.load (std::memory_order_relaxed);
    const bool secondOn = secondEnabled.load (std::memory_order_relaxed);
    const auto pointer = e.getPosition();

    // With both filters on, the nearer handle is taken and a tie goes to the second. With one on,
    // that one is taken; with none on, nothing is dragged.
    if (firstOn && secondOn)
        draggingFirst = pointer.getDistanceSquaredFrom (secondHandle.get()) > pointer.getDistanceSquaredFrom (firstHandle.get());
    else if (firstOn || secondOn)
        draggingFirst = firstOn;
    else
    {
        dragging = false;
        return;
    }

    (draggingFirst ? firstHandle : secondHandle).set (pointer);

    // The resonance slot directly follows the frequency slot, so base and base + 1 are the two
    // parameters of the dragged filter.
    const int base = draggingFirst ? firstFrequency : secondFrequency;
    gesture.begin ({ hostParameters[(std::size_t) base], hostParameters[(std::size_t) base + 1] });

    // Applies the press position at once, so a click moves the handle to the pointer.
    dragHandle (e);
}

void DoubleFilterView::dragHandle (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Pointer proportions are clamped to 0..1, and y is flipped so the bottom is 0. The handle
    // pixel set below takes the unclamped pointer.
    const float px = juce::jlimit (0.0f, 1.0f, (float) e.x / (float) getWidth());
    const float py = juce::jlimit (0.0f, 1.0f, 1.0f - (float) e.y / (float) getHeight());
    const int base = draggingFirst ? firstFrequency : secondFrequency;

    (draggingFirst ? firstX : secondX).store (px, std::memory_order_relaxed);
    (draggingFirst ? firstY : secondY).store (py, std::memory_order_relaxed);
    // Does nothing for a slot without a host parameter or range.
    setParameterFromPosition (px, hostParameters[(std::size_t) base], ranges[(std::size_t) base]);
    setParameterFromPosition (py, hostParameters[(std::size_t) base + 1], ranges[(std::size_t) base + 1]);
    (draggingFirst ? firstHandle : secondHandle).set (e.getPosition());
    repaint();
}

void DoubleFilterView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragHandle (e);
}

void DoubleFilterView::mouseUp (const juce::MouseEvent&)
{
    // Ends the drag; the next press picks a handle afresh.
    dragging = false;
    gesture.end();
}

void DoubleFilterView::mouseEnter (const juce::MouseEvent& e)
{
    mouseOver = true;
    mousePosition = e.getPosition();
    // Hover changes the handle sizes, which paint() rebuilds only after refresh() clears the
    // cached path.
    markDirty();
}

void DoubleFilterView::mouseMove (const juce::MouseEvent& e)
{
    mousePosition = e.getPosition();
    const int d1 = mousePosition.getDistanceSquaredFrom (firstHandle.get());
    const int d2 = mousePosition.getDistanceSquaredFrom (secondHandle.get());
    // Only a change of the nearer handle marks the view dirty, so plain moves do not rebuild the
    // paths. A tie counts for the second handle.
    if (hoverFirst && d1 >= d2)
    {
        hoverFirst = false;
        markDirty();
    }
    else if (! hoverFirst && d1 < d2)
    {
        hoverFirst = true;
        markDirty();
    }
}

void DoubleFilterView::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    // Leaving restores the normal handle sizes on the next rebuild.
    markDirty();
}
