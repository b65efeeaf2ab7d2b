/*
 * Owns eight controls built over the first three parameters and shows the rows an owner lists in
 * layoutEntries, placing them by weight on each paint. Parameter changes reach the panel through
 * its own listener. attach registers it once per distinct ID, parameterChanged stores the value
 * and a flag at the ID's first position, and refresh maps each flagged value into its row's range,
 * writes the value text and dimming, then refreshes every listed row. The settings map, read under
 * settingsKey, supplies each row's range and its control-editor entry.
 */
#include "ui/controls/OstrelContainer.h"

#include "engine/parameters/NumberText.h"
#include "engine/parameters/Parameter.h"
#include "ui/views/ParameterEdits.h"

#include <algorithm>
#include <typeinfo>

namespace
{
// Returns null for any index past the list, so a short list gives controls without a parameter.
Parameter* at (const std::vector<Parameter*>& list, std::size_t i)
{
    return i < list.size() ? list[i] : nullptr;
}
} // namespace

OstrelContainer::OstrelContainer (std::vector<Parameter*> parameterList, std::string titleText)
    : UIContainer (at (parameterList, 0), std::move (titleText)), parameters (std::move (parameterList))
{
    jassert (parameters.size() >= 3);

    const char* const titles[] = { "1", "2", "3" };
    for (std::size_t i = 0; i < 3; ++i)
        sliders[i] = std::make_unique<SliderContainer> (at (parameters, i), titles[i], std::vector<std::string>());
    for (std::size_t i = 0; i < 3; ++i)
        knobs[i] = std::make_unique<KnobContainer> (at (parameters, i), titles[i], std::vector<std::string>());
    scaleSelector = std::make_unique<RadioContainer> (at (parameters, 1), std::string(), std::vector<std::string> { "Chrom", "Major", "Minor" });
    onOffSwitch = std::make_unique<OnOffContainer> (at (parameters, 1), std::string(), std::vector<std::string> { "ON", "OFF" });

    for (auto& s : sliders)
        children.push_back (s.get());
    for (auto& k : knobs)
        children.push_back (k.get());
    children.push_back (scaleSelector.get());
    children.push_back (onOffSwitch.get());

    scaleSelector->normalised = true;
    showTitle = false;
    titleLabel->setVisible (false);
    refreshOnTimer = true;

    for (auto* child : children)
    {
        addAndMakeVisible (*child);
        child->setVisible (false);
        child->setAccentColour (accentColour);
    }

    // There is one pending slot per listed parameter, in list order. parameterIds keeps the same
    // order, so one index names both.
    pendingValues = std::make_unique<PendingValue[]> (parameters.size());
    for (auto* p : parameters)
        parameterIds.push_back (p != nullptr ? juce::String (p->id) : juce::String());
}

OstrelContainer::~OstrelContainer()
{
    // Listeners are removed before any member goes, so no callback writes into pending slots or
    // controls that are being destroyed.
    if (parameterState != nullptr)
        for (const auto& id : parameterIds)
            if (id.isNotEmpty())
                parameterState->removeParameterListener (id, this);

    layoutEntries.clear();
    onOffSwitch.reset();
    scaleSelector.reset();
    for (int i = 2; i >= 0; --i)
        knobs[i].reset();
    for (int i = 2; i >= 0; --i)
        sliders[i].reset();
}

void OstrelContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    parameterState = &state;
    for (auto& s : sliders)
        s->attach (state);
    for (auto& k : knobs)
        k->attach (state);
    onOffSwitch->attach (state);
    scaleSelector->attach (state);

    hostParameters.clear();
    for (std::size_t i = 0; i < parameterIds.size(); ++i)
    {
        const auto& id = parameterIds[i];
        auto* host = id.isNotEmpty() ? state.getParameter (id) : nullptr;
        hostParameters.push_back (host);
        // Once per ID: a parameter listed twice is still heard once, at its first position.
        if (host != nullptr && std::find (parameterIds.begin(), parameterIds.begin() + (long) i, id) == parameterIds.begin() + (long) i)
            state.addParameterListener (id, this);
    }
}

void OstrelContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (std::size_t i = 0; i < parameterIds.size(); ++i)
        if (parameterIds[i] == parameterID)
        {
            // The value is stored before the flag is released. Refresh's acquiring exchange
            // therefore always reads a value at least as new as the one that raised the flag.
            pendingValues[i].value.store (newValue, std::memory_order_relaxed);
            pendingValues[i].pending.store (true, std::memory_order_release);
            return;
        }
}

const OstrelControlSetting* OstrelContainer::settingAt (std::size_t position) const
{
    if (settings == nullptr)
        return nullptr;
    // Returns null when there is no map, no list under the key, or the position lies past the
    // list.
    const auto list = settings->find (settingsKey);
    if (list == settings->end() || position >= list->second.size())
        return nullptr;
    return list->second[position];
}

juce::String OstrelContainer::valueText (float value, const juce::String& unit)
{
    return juce::String (NumberText::fixed (value, 1)) + unit;
}

void OstrelContainer::apply (std::size_t i, float v)
{
    const auto* setting = settingAt (i);
    // The row index and the parameter index are the same: parameter i drives layout entry i.
    if (i >= layoutEntries.size() || setting == nullptr || setting->range == nullptr)
        return;

    const auto& r = *setting->range;
    // With a converter, the value is rewritten in place from the range. Otherwise it is mapped
    // linearly, so 0.5 over -60 .. 0 gives -30.
    if (r.converter != nullptr)
        r.converter (r.minimum, r.maximum, &v, 1);
    else
        v = r.minimum + (r.maximum - r.minimum) * v;

    if (r.dimTarget >= 0 && (std::size_t) r.dimTarget < layoutEntries.size())
        if (auto* target = layoutEntries[(std::size_t) r.dimTarget]->control)
        {
            // The target is dimmed while this parameter's host value is 0, and undimmed when there
            // is no host.
            auto* host = i < hostParameters.size() ? hostParameters[i] : nullptr;
            target->setDimmed (host != nullptr && ParameterEdits::plainValue (host) == 0.0f);
        }

    auto* control = layoutEntries[i]->control;
    if (control == nullptr)
        return;
    // Rows of faders and knobs show the mapped value; exactly these two kinds.
    const auto& kind = typeid (*control);
    if (kind == typeid (SliderContainer) || kind == typeid (KnobContainer))
    {
        static_cast<SliderContainer*> (control)->lookAndFeel.fixedText = valueText (v, r.unit);
        control->repaint();
    }
}

void OstrelContainer::refresh()
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (pendingValues[i].pending.exchange (false, std::memory_order_acq_rel))
            apply (i, pendingValues[i].value.load (std::memory_order_relaxed));

    for (auto& entry : layoutEntries)
        if (entry->control != nullptr)
            entry->control->refresh();
}

void OstrelContainer::paint (juce::Graphics&)
{
    if (layoutEntries.empty())
        return;

    // Weights 1, 2 and 1 in 400 px give rows at y 0, 100 and 300, with heights 100, 200 and 100.
    float W = 0.0f;
    for (auto& entry : layoutEntries)
        W += (float) entry->weight;
    if (W <= 0.0f)
        return;

    const float H = (float) getHeight();
    float S = 0.0f;
    for (auto& entry : layoutEntries)
    {
        if (entry->control != nullptr)
            entry->control->setBounds (0, (int) (H * S / W), std::max (0, getWidth()),
                                       std::max (0, (int) ((float) (getHeight() * entry->weight) / W)));
        S += (float) entry->weight;
    }
}

int OstrelContainer::rowAt (float y) const
{
    float W = 0.0f;
    for (auto& entry : layoutEntries)
        W += (float) entry->weight;

    const float H = (float) getHeight();
    float S = 0.0f;
    for (std::size_t i = 0; i < layoutEntries.size(); ++i)
    {
        S += (float) layoutEntries[i]->weight;
        // Uses the same sums as paint: at y 150 with those weights, the first boundary is 100 and
        // the second 300, so the result is row 1.
        if (W > 0.0f && H * S / W > y)
            return (int) i;
    }
    return (int) layoutEntries.size();
}

void OstrelContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    // A press below the last row gives the entry count, which finds a setting only if the list
    // under the key is longer than the entries.
    const auto i = (std::size_t) rowAt ((float) e.getEventRelativeTo (this).y);
    const auto* setting = settingAt (i);
    if (setting == nullptr || setting->range == nullptr)
        return;

    const auto& r = *setting->range;
    delegate->showControlEditor ({ ControlEditorEntry (juce::String::fromUTF8 (setting->name.c_str()), at (parameters, i), r.defaultValue,
                                                       r.unit, r.minimum, r.maximum, r.inverseConverter, r.converter) });
}

void OstrelContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    for (auto* child : children)
        child->setAccentColour (colour);
}
