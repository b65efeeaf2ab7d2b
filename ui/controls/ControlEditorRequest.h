#pragma once

// The control-editor request of a block that edits several parameters: one entry per parameter,
// in the given order, each named after its ID ("LowThreshold" shows as LOW THRESHOLD). Missing
// parameters are left out.

#include "engine/parameters/Parameter.h"
#include "ui/controls/DisplayName.h"
#include "ui/controls/UIContainerDelegate.h"

#include <initializer_list>

namespace ControlEditorRequest
{
inline void send (UIContainerDelegate& delegate, std::initializer_list<Parameter*> parameters)
{
    std::vector<ControlEditorEntry> entries;
    for (auto* p : parameters)
        if (p != nullptr)
            entries.emplace_back (juce::String::fromUTF8 (displayNameFromId (p->id).c_str()), p);
    delegate.showControlEditor (std::move (entries));
}
} // namespace ControlEditorRequest
