/*
 * Builds one `StepSequencerStep` per parameter and lays the first `stepCount` of them out as equal
 * columns. `attach`, `setDimmed` and `refresh` are passed on to every step, hidden ones included.
 */
#include "ui/controls/StepSequencerContainer.h"

#include "engine/parameters/Parameter.h"

StepSequencerContainer::StepSequencerContainer (Parameter* primary, std::vector<Parameter*> linked, std::string titleText)
    : UIContainer (primary, std::move (titleText))
{
    refreshOnTimer = true;
    // The block itself ignores clicks, but its children still get them, so each step handles its
    // own presses.
    setInterceptsMouseClicks (false, true);

    // The primary is placed first. A null primary still becomes a step, an inert one.
    linked.insert (linked.begin(), primary);
    for (auto* p : linked)
    {
        steps.push_back (std::make_unique<StepSequencerStep> (p));
        addAndMakeVisible (*steps.back());
    }
}

StepSequencerContainer::~StepSequencerContainer()
{
    steps.clear();
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();

    const float left = paddingLeft();
    const float top = paddingTop() + currentTitleHeight;
    const float W = (float) getWidth() - (paddingLeft() + paddingRight());
    const float H = (float) getHeight() - currentTitleHeight - (paddingTop() + paddingBottom());
    // Column width: with an inner width of 320 and 16 steps each column is 20 wide, so step 3
    // starts at left + 60.
    const float c = W / (float) stepCount;

    // All steps are hidden first, so only steps that get a column below become visible.
    for (auto& step : steps)
        step->setVisible (false);

    for (int i = 0; i < stepCount && i < (int) steps.size(); ++i)
    {
        auto& step = *steps[(std::size_t) i];
        step.setBounds ((int) ((float) i * c + left), (int) top, (int) c, (int) H);
        step.setVisible (true);
    }
}

void StepSequencerContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& step : steps)
    {
        step->attach (state);
        // The delegate is copied at attach time, so it must already be set on this block.
        step->delegate = delegate;
    }
}

void StepSequencerContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    for (auto& step : steps)
    {
        step->setDimmed (shouldBeDimmed);
        step->repaint();
    }
}

void StepSequencerContainer::refresh()
{
    for (auto& step : steps)
        step->refresh();
}
