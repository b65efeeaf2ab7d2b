/*
 * Builds and drives the curve sequencer. The constructor makes one CurveSequencerStep per value
 * parameter and puts the grid over them. resized() splits the padded area below the title into
 * equal columns, and attach() binds each step to the host state and picks up the engine's playhead
 * pair. After that, refresh() moves the playhead, repaints every step whose dirty flag was raised,
 * chains that value into the previous step and then advances the flashes. The steps are raw
 * pointers kept in the grid's list but owned here: the destructor deletes them before the grid.
 */
#include "ui/controls/CurveSequencerContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/EngineLink.h"

#include <cmath>

namespace
{
// The shape code whose curve starts from the top: the step before a step with this shape ends at
// 1, whatever this step's value is.
constexpr int shapeStartsAtTop = 3;
} // namespace

CurveSequencerContainer::CurveSequencerContainer (Parameter* primary, std::vector<Parameter*> linked, std::string titleText)
    : UIContainer (primary, std::move (titleText)), grid (std::make_unique<CurveSequencerGrid>())
{
    refreshOnTimer = true;

    // The primary becomes the first value, so a primary with 31 linked parameters gives 32. Values
    // sit at 0 to 15 and shapes at 16 to 31, and the top 88% of each column shows the value while
    // the rest is the shape footer.
    linked.insert (linked.begin(), primary);
    const bool withShapes = linked.size() == 2 * (std::size_t) stepCount;
    valueArea = withShapes ? 0.88f : 1.0f;

    // Also bounded by the list: a primary with nine linked parameters builds ten steps, and the
    // other columns stay empty.
    for (int i = 0; i < stepCount && i < (int) linked.size(); ++i)
    {
        auto* valueParameter = linked[(std::size_t) i];
        auto* shapeParameter = withShapes ? linked[(std::size_t) (stepCount + i)] : nullptr;
        // Owned by this container, not by the grid; deleted in the destructor.
        auto* step = new CurveSequencerStep (i, valueParameter, shapeParameter);
        step->delegate = this;
        step->valueAreaFraction = valueArea;
        // The step maps its parameter's own range to its 0..1 height.
        if (valueParameter != nullptr && valueParameter->maximum > valueParameter->minimum)
        {
            // A parameter with an empty or inverted range leaves the step's default range in
            // place.
            step->rangeStart = valueParameter->minimum;
            step->rangeEnd = valueParameter->maximum;
        }
        grid->steps.push_back (step);
        addAndMakeVisible (*step);
    }

    // In front of the steps: the grid takes the mouse.
    grid->valueAreaFraction = valueArea;
    addAndMakeVisible (*grid);
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    // The steps go first, while the grid that lists them still exists; the grid is then released
    // with an empty list.
    for (auto* step : grid->steps)
        delete step;
    grid->steps.clear();
    grid.reset();
}

CurveSequencerStep* CurveSequencerContainer::stepAt (int index) const
{
    return index >= 0 && (std::size_t) index < grid->steps.size() ? grid->steps[(std::size_t) index] : nullptr;
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();

    const int H = (int) ((float) getHeight() - currentTitleHeight - (paddingTop() + paddingBottom()));
    const int W = (int) ((float) getWidth() - (paddingLeft() + paddingRight()));
    const int top = (int) (paddingTop() + currentTitleHeight);
    const int left = (int) paddingLeft();

    grid->setBounds (left, top, W, H);

    // Each step starts at the floor of its left edge and is the ceiling of the column width wide,
    // so neighbours overlap by at most a pixel and never leave a gap. With W = 100, c = 6.25: step
    // 1 spans 6 to 13, and step 2 starts at 12.
    const float c = (float) W / (float) stepCount;
    for (std::size_t i = 0; i < grid->steps.size(); ++i)
    {
        auto* step = grid->steps[i];
        step->setBounds ((int) (std::floor (c * (float) i) + (float) left), top, (int) std::ceil (c), H);
        step->setVisible ((int) i < stepCount);
    }
}

void CurveSequencerContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    grid->state = &state;
    // Each step binds its host parameters, listens to its IDs, takes their values and marks itself
    // dirty, so that the first refresh chains every step to its neighbour.
    for (auto* step : grid->steps)
        step->attach (state);

    // Only a pair can be read as position and output: a single value would be read past.
    playhead = parameter != nullptr && parameter->liveValueCount >= 2 ? EngineLink::liveValuesOf (state, parameter) : nullptr;
}

void CurveSequencerContainer::refresh()
{
    // No playhead movement while dimmed; the last shown position stays.
    if (! dimmed)
        followPlayhead();

    for (auto* step : grid->steps)
        if (step->dirty.exchange (false, std::memory_order_acq_rel))
        {
            step->repaint();
            step->footer->repaint();
            // The constructor set the delegate to this container, which makes the previous step
            // end at this value, so a changed step also redraws its neighbour's curve.
            if (step->delegate != nullptr)
                step->delegate->stepValueChanged (step->index, step->value.load (std::memory_order_relaxed));
        }

    // Flashes advance once per refresh, so a flash length counts refreshes.
    advanceFlashes();
}

void CurveSequencerContainer::followPlayhead()
{
    if (playhead == nullptr)
        return;

    // The audio thread writes the pair after each block; a position outside the steps (or not a
    // number) shows no playhead.
    const float position = playhead[0].load (std::memory_order_relaxed);
    const float output = playhead[1].load (std::memory_order_relaxed);
    // Position 5.25 puts the playhead in step 5, a quarter of the way in; -0.5, 16 or NaN give -1,
    // no playhead.
    const bool inside = std::isfinite (position) && position >= 0.0f && position < (float) grid->steps.size();
    const int index = inside ? (int) position : -1;

    // On a change of step, the old step loses its playhead (-1) and is marked dirty; stepAt(-1)
    // gives null, so coming from none needs nothing.
    if (index != playStep)
    {
        if (auto* previous = stepAt (playStep))
        {
            previous->playPosition = -1.0f;
            previous->dirty.store (true, std::memory_order_release);
        }
        playStep = index;
    }

    if (auto* step = stepAt (index))
    {
        const float fraction = position - (float) index;
        // The output is clamped to 0..1, and NaN or infinity shows as 0.
        const float value = std::isfinite (output) ? juce::jlimit (0.0f, 1.0f, output) : 0.0f;
        // Only a real change raises the flag, so a playhead that stands still costs no repaint.
        if (step->playPosition != fraction || step->playValue != value)
        {
            step->playPosition = fraction;
            step->playValue = value;
            step->dirty.store (true, std::memory_order_release);
        }
    }
}

void CurveSequencerContainer::advanceFlashes()
{
    for (auto* step : grid->steps)
    {
        // A dimmed step's flash is held, not ended: it goes on where it stopped once the step is
        // undimmed.
        if (! step->flashing || step->disabled)
            continue;

        const float length = step->flashLength;
        // The shade falls linearly from 0.8 to 0 over the length. With length 4, counters 0 to 4
        // give 0.8, 0.6, 0.4, 0.2 and 0, and the flash ends when the counter reaches 5. A length
        // of zero or less ends it at once.
        step->flashAlpha = length > 0.0f ? juce::jlimit (0.0f, 0.8f, (length - (float) step->flashCounter) * 0.8f / length) : 0.0f;
        ++step->flashCounter;
        if ((float) step->flashCounter > length)
        {
            // A length that is not a whole number of frames would leave the last shade standing.
            step->flashing = false;
            step->flashAlpha = 0.0f;
        }
        step->repaint();
    }
}

void CurveSequencerContainer::stepValueChanged (int index, float value)
{
    auto* step = stepAt (index);
    // Step 0 wraps to the last step. If either step was not built (for instance step 15 when there
    // are fewer than sixteen steps), nothing is chained.
    auto* previous = stepAt (index == 0 ? stepCount - 1 : index - 1);
    if (step == nullptr || previous == nullptr)
        return;

    previous->nextValue = step->shape.load (std::memory_order_relaxed) == shapeStartsAtTop ? 1.0f : value;
    previous->repaint();
}

void CurveSequencerContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    // colourBands() then replaces these colours with the band colours.
    for (auto* step : grid->steps)
    {
        step->colour = colour;
        step->footer->colour = colour;
        step->footer->repaint();
    }
    colourBands();
}

void CurveSequencerContainer::colourBands()
{
    const juce::Colour bandColours[2] = { accentColour, accentColour.darker (0.3f) };

    // The band width in steps is the whole part of bandLength, else of 4 or 16 times it, else 16.
    // A bandLength of 0.5 gives floor(2) = 2: steps 0 and 1 take the accent, steps 2 and 3 the
    // darker shade, and so on.
    int d = (int) std::floor (bandLength);
    if (d == 0)
        d = (int) std::floor (4.0f * bandLength);
    if (d == 0)
        d = (int) std::floor (16.0f * bandLength);
    if (d == 0)
        d = 16;

    for (std::size_t k = 0; k < grid->steps.size(); ++k)
    {
        auto* step = grid->steps[k];
        const auto colour = bandColours[((int) k / d) % 2];
        step->colour = colour;
        step->footer->colour = colour;
        step->repaint();
        step->footer->repaint();
    }
}

void CurveSequencerContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    for (auto* step : grid->steps)
    {
        step->disabled = shouldBeDimmed;
        step->footer->disabled = shouldBeDimmed;
        step->repaint();
        step->footer->repaint();
    }
    grid->disabled = shouldBeDimmed;
    grid->repaint();
}

void CurveSequencerContainer::mouseDown (const juce::MouseEvent& e)
{
    // A grid of zero size is skipped, since the column and area sums below divide by its size.
    if (! e.mods.isRightButtonDown() || delegate == nullptr || grid->getWidth() <= 0 || grid->getHeight() <= 0)
        return;

    const auto inGrid = e.getEventRelativeTo (grid.get());
    const int x = inGrid.x, y = inGrid.y;
    // The column follows from x in the grid, clamped to the grid's own step count: x = 50 in a
    // 100-wide grid of 16 is column 8.
    const int column = juce::jlimit (0, grid->stepCount - 1,
                                     (int) std::floor ((float) x / (float) grid->getWidth() * (float) grid->stepCount));
    const float area = (float) grid->getHeight() * grid->valueAreaFraction;

    auto* step = stepAt (column);
    if (step == nullptr)
        return;
    // A press below the value area gives a negative share of it and picks the shape. With height
    // 100 and fraction 0.88, y = 90 gives (88 - 90) / 88 < 0.
    auto* p = (area - (float) y) / area < 0.0f ? step->shapeParameter : step->valueParameter;
    // The entry is named by the raw ID, not by a display name.
    if (p != nullptr)
        delegate->showControlEditor ({ ControlEditorEntry (juce::String::fromUTF8 (p->id.c_str()), p) });
}
