/*
 * Adds a third, stop parameter to the pad. The constructor gives the view its range and
 * descriptor, and attach adds the host parameter and a listener once the base pad is attached.
 */
#include "ui/controls/HalvardXYControlContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/StateBinding.h"

HalvardXYControlContainer::HalvardXYControlContainer (ParameterBase* x, ParameterBase* y, ParameterBase* third, std::string titleText)
    : XYControlContainer (x, y, std::move (titleText))
{
    if (auto* p = dynamic_cast<Parameter*> (third))
    {
        thirdRange = std::make_unique<ParameterRangeInfo> (ParameterRangeInfo::of (*p));
        // There is no host parameter yet. attach sets this again with the one from the state.
        view->setStopParameter (thirdRange.get(), third, nullptr);
    }
}

HalvardXYControlContainer::~HalvardXYControlContainer()
{
    if (thirdRange != nullptr)
        StateBinding::unbind (thirdState, thirdRange->paramID, *this);
    stopListening();
}

void HalvardXYControlContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    XYControlContainer::attach (state);
    if (thirdRange == nullptr)
        return;

    const juce::String id (thirdRange->paramID);
    view->setStopParameter (thirdRange.get(), view->stopDescriptor, state.getParameter (id));
    state.addParameterListener (id, this);
    thirdState = &state;
}
