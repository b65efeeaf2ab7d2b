/*
 * Binds a compressor band view to two threshold parameters and, when four are given, to two ratio
 * parameters as well. attach registers as listener for each and hands the view its float
 * parameters. Listener calls from any thread only raise repaintPending, which refresh() consumes
 * on the message thread along with the live level and peak.
 */
#include "ui/controls/MultibandCompressorBandContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/ControlEditorRequest.h"

MultibandCompressorBandContainer::MultibandCompressorBandContainer (std::vector<Parameter*> parameters, std::string label)
    : UIContainer (parameters.empty() ? nullptr : parameters[0], std::move (label))
{
    // The view gets the addresses of the container's display flags, so it reads their current
    // values rather than copies.
    view = std::make_unique<MultibandCompressorBandView> (&alternateMeterColour, &faintZones, &showZones, zoneSides, &showRatioLines);
    addAndMakeVisible (*view);

    for (std::size_t i = 0; i < 2 && i < parameters.size(); ++i)
        bandParameters[i] = parameters[i];
    // Ratio parameters come only with four or more parameters; a third parameter on its own is
    // ignored.
    if (parameters.size() >= 4)
    {
        bandParameters[2] = parameters[2];
        bandParameters[3] = parameters[3];
        hasRatioParameters = true;
    }
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    if (parameterState != nullptr)
        for (auto* p : bandParameters)
            if (p != nullptr)
                parameterState->removeParameterListener (juce::String (p->id), this);
    view.reset();
}

void MultibandCompressorBandContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;
    parameterState = &state;

    // Returns null for a parameter the state does not hold as a float parameter; the listener is
    // added either way.
    const auto bind = [this, &state] (const Parameter* p) -> juce::AudioParameterFloat* {
        if (p == nullptr)
            return nullptr;
        const juce::String id (p->id);
        state.addParameterListener (id, this);
        return dynamic_cast<juce::AudioParameterFloat*> (state.getParameter (id));
    };
    view->lowParameter = bind (bandParameters[0]);
    view->highParameter = bind (bandParameters[1]);
    if (hasRatioParameters)
    {
        view->lowRatioParameter = bind (bandParameters[2]);
        view->highRatioParameter = bind (bandParameters[3]);
    }
    // Its drags keep the two thresholds apart: without both it stays still.
    view->setInterceptsMouseClicks (view->lowParameter != nullptr && view->highParameter != nullptr, false);
}

void MultibandCompressorBandContainer::parameterChanged (const juce::String&, float)
{
    repaintPending.store (true, std::memory_order_release);
}

void MultibandCompressorBandContainer::refresh()
{
    // When a live slot is set, its first value is the bar level and its second the peak marker.
    // The view repaints only when either one changed.
    if (liveSlot != nullptr)
    {
        const float level = liveSlot[0].load (std::memory_order_relaxed);
        const float peak = liveSlot[1].load (std::memory_order_relaxed);
        if (level != view->barLevel || peak != view->markerLevel)
        {
            view->barLevel = level;
            view->markerLevel = peak;
            view->repaint();
        }
    }

    // The exchange clears the flag, so any number of changes between ticks costs a single repaint.
    if (repaintPending.exchange (false, std::memory_order_acq_rel))
        view->repaint();
}

void MultibandCompressorBandContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->setAccentColour (colour);
}

void MultibandCompressorBandContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
}

void MultibandCompressorBandContainer::resized()
{
    UIContainer::resized();
    view->setBounds (ContentArea::belowTitle (*this));
}

void MultibandCompressorBandContainer::mouseDown (const juce::MouseEvent& e)
{
    // Only the two thresholds go to the control editor, not the ratios.
    if (e.mods.isRightButtonDown() && delegate != nullptr)
        ControlEditorRequest::send (*delegate, { bandParameters[0], bandParameters[1] });
}
