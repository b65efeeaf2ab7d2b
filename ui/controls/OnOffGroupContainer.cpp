/*
 * Builds one untitled switch per parameter, giving switch k labels[k] as its only label when there
 * is one.
 */
#include "ui/controls/OnOffGroupContainer.h"

OnOffGroupContainer::OnOffGroupContainer (std::vector<Parameter*> parameters, std::string titleText, std::vector<std::string> labels)
    : OnOffGroupContainerBase (parameters, std::move (titleText))
{
    for (std::size_t k = 0; k < parameters.size(); ++k)
    {
        std::vector<std::string> label;
        if (k < labels.size())
            label.push_back (labels[k]);
        addSwitch (std::make_unique<OnOffContainer> (parameters[k], std::string(), std::move (label)));
    }
}
