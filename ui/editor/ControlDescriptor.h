#pragma once

// The design's record of one parameter's control block: which kind of block the editor builds
// for it (a container type code, negative for none), the title, the further parameters the block
// binds, its labels, the connector strokes it draws and its colours. The editor writes `colour`,
// the colour of the section that holds the block, once it has placed it.

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

class UIContainer;

struct ControlDescriptor
{
    ControlDescriptor() = default;
    ControlDescriptor (std::string titleText, int type, std::vector<int> linked, std::vector<std::string> labelTexts,
                       std::vector<bool> flags, std::vector<int> blockColours)
        : title (std::move (titleText)), containerType (type), linkedParameters (std::move (linked)),
          labels (std::move (labelTexts)), designFlags (std::move (flags)), colours (std::move (blockColours))
    {
    }

    std::string title;
    int containerType = -1;
    std::vector<int> linkedParameters;
    std::vector<std::string> labels;
    std::vector<bool> designFlags { false, false }; // connector stroke from the left edge, from the right edge
    std::vector<int> colours;                         // ARGB
    juce::uint32 colour = 0xff000000;
    UIContainer* prebuiltContainer = nullptr; // a block the design made itself; not owned
};
