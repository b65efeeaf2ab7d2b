#pragma once

// One switch per parameter in a two-column grid (container type 5); switch k shows labels[k] in
// both states, or "ON" and "OFF" when the design gives no label for it.

#include "ui/controls/OnOffGroupContainerBase.h"

class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer (std::vector<Parameter*> parameters, std::string title, std::vector<std::string> labels);
};
