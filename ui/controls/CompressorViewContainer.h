#pragma once

// One compressor's transfer curve (container type 29): threshold, slope, knee, makeup and the
// input level come from the display value's block of five live values; a diagonal drag on the
// curve edits the two linked parameters, one undo transaction per press. The block repaints on
// every tick of the editor's timer, the curve whenever a live value moved.

#include "ui/controls/UIContainer.h"
#include "ui/views/CompressorWindow.h"

#include <memory>

class Parameter;
class ParameterUI;

class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second, std::string title);
    ~CompressorViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;

    std::unique_ptr<CompressorWindow> view;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorViewContainer)
};
