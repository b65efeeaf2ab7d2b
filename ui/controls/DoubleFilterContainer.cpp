#include "ui/controls/DoubleFilterContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/ControlEditorRequest.h"
#include "ui/controls/EngineLink.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

namespace
{
using Slot = DoubleFilterView::Slot;

// A bare "LP" or "HP" switch for a set's on/off parameter: no title strip, no paddings.
std::unique_ptr<OnOffContainer> makeSwitch (Parameter* onOff, const char* text)
{
    if (onOff == nullptr)
        return nullptr;
    auto button = std::make_unique<OnOffContainer> (onOff, std::string(), std::vector<std::string> { text, text });
    button->padLeft = button->padRight = button->padTop = button->padBottom = false;
    button->setTitleShown (false);
    return button;
}
} // namespace

DoubleFilterContainer::DoubleFilterContainer (FilterParameterSet first, FilterParameterSet second, std::string titleText)
    : UIContainer (first.frequency, std::move (titleText)),
      view (std::make_unique<DoubleFilterView> (first, second)),
      lowPassSwitch (makeSwitch (first.state, "LP")),
      highPassSwitch (makeSwitch (second.state, "HP"))
{
    refreshOnTimer = true;
    addAndMakeVisible (*view);
    for (auto* s : { lowPassSwitch.get(), highPassSwitch.get() })
        if (s != nullptr)
            addAndMakeVisible (*s);
    applyColours();
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    if (parameterState != nullptr)
        for (const auto* range : view->ranges)
            if (range != nullptr)
                parameterState->removeParameterListener (juce::String (range->paramID), this);
    lowPassSwitch.reset();
    highPassSwitch.reset();
    view.reset();
}

juce::Colour DoubleFilterContainer::darkShade (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.8333333f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour DoubleFilterContainer::lightShade (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.8333333f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void DoubleFilterContainer::applyColours()
{
    view->setAccentColour (accentColour);
    darkAccent = darkShade (accentColour);
    lightAccent = lightShade (accentColour);
    view->setHandleColours (lightAccent, darkAccent);
    if (highPassSwitch != nullptr)
        highPassSwitch->setAccentColour (darkAccent);
    if (lowPassSwitch != nullptr)
        lowPassSwitch->setAccentColour (lightAccent);
}

void DoubleFilterContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    applyColours();
    view->markDirty();
}

void DoubleFilterContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
    for (auto* s : { highPassSwitch.get(), lowPassSwitch.get() })
        if (s != nullptr)
            s->setDimmed (shouldBeDimmed);
    // The curves are drawn in the dimmed colours from the next refresh on.
    view->markDirty();
}

void DoubleFilterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    const auto host = [&state, this] (int slot) -> juce::RangedAudioParameter* {
        const auto* range = view->ranges[(std::size_t) slot];
        return range != nullptr ? state.getParameter (juce::String (range->paramID)) : nullptr;
    };
    view->setHostParameters (host (Slot::firstFrequency), host (Slot::firstResonance), host (Slot::firstGain), host (Slot::firstState),
                             host (Slot::secondFrequency), host (Slot::secondResonance), host (Slot::secondGain), host (Slot::secondState));

    parameterState = &state;
    for (const auto* range : view->ranges)
        if (range != nullptr)
            state.addParameterListener (juce::String (range->paramID), this);

    for (auto* s : { lowPassSwitch.get(), highPassSwitch.get() })
        if (s != nullptr)
            s->attach (state);

    view->setValueTreeState (&state);

    const auto enabled = [this] (int slot) {
        auto* onOff = view->hostParameters[(std::size_t) slot];
        return onOff == nullptr || ParameterEdits::plainValue (onOff) >= 0.5f;
    };
    view->setEnabled (enabled (Slot::firstState), enabled (Slot::secondState));

    const auto live = [&state, this] (int slot) -> const std::atomic<float>* {
        return EngineLink::liveValuesOf (state, view->descriptors[(std::size_t) slot]);
    };
    view->setLiveValues (live (Slot::firstFrequency), live (Slot::firstResonance), live (Slot::firstGain),
                         live (Slot::secondFrequency), live (Slot::secondResonance), live (Slot::secondGain));

    // The handles and labels start from the current values.
    for (int slot = 0; slot < Slot::slotCount; ++slot)
        if (auto* p = view->hostParameters[(std::size_t) slot])
            view->applyParameterValue (p->paramID, ParameterEdits::plainValue (p));
}

void DoubleFilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    view->applyParameterValue (parameterID, newValue);
}

void DoubleFilterContainer::refresh()
{
    view->refresh();
    for (auto* s : { lowPassSwitch.get(), highPassSwitch.get() })
        if (s != nullptr)
            s->refresh();
}

void DoubleFilterContainer::resized()
{
    UIContainer::resized();
    const auto area = ContentArea::belowTitle (*this);
    view->setBounds (area);

    // Each switch sits in its filter's corner, under the two-line value label the display keeps
    // there: the high-pass at the left, the low-pass at the right.
    const float fh = scaledFont().getHeight();
    const float t = thickLineWidth();
    const int w = (int) (2.4f * fh), h = (int) (1.2f * fh);
    const int y = area.getY() + (int) (t + 2.2f * fh);
    if (highPassSwitch != nullptr)
        highPassSwitch->setBounds (area.getX() + (int) t, y, w, h);
    if (lowPassSwitch != nullptr)
        lowPassSwitch->setBounds (area.getRight() - (int) t - w, y, w, h);
}

void DoubleFilterContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    ControlEditorRequest::send (*delegate, { view->descriptors[Slot::secondFrequency], view->descriptors[Slot::firstFrequency] });
}
