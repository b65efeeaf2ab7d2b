#pragma once

// The base of the blocks that show values the engine publishes rather than host parameters (the
// meter and the lamp): one view inside the paddings, below the title strip, in the block's accent
// colour, refreshed on the editor's timer. The view stays hidden until attach finds the engine's
// value, so a block without a source shows nothing.

#include "engine/parameters/ParameterBase.h"
#include "ui/controls/UIContainer.h"

template <typename View>
class LiveValueContainer : public UIContainer
{
public:
    LiveValueContainer (ParameterBase* primary, std::string titleText)
        : UIContainer (primary, std::move (titleText)), meterView (std::make_unique<View>())
    {
        refreshOnTimer = true;
        addChildComponent (*meterView);
    }

    void setAccentColour (juce::Colour colour) override
    {
        UIContainer::setAccentColour (colour);
        meterView->setAccentColour (colour);
    }

    void resized() override
    {
        UIContainer::resized();
        const float left = paddingLeft(), right = paddingRight(), top = paddingTop(), bottom = paddingBottom();
        meterView->setBounds ((int) left, (int) (currentTitleHeight + top), (int) ((float) getWidth() - left - right),
                              (int) ((float) getHeight() - currentTitleHeight - top - bottom));
    }

    std::unique_ptr<View> meterView;

protected:
    // How many consecutive floats the engine publishes for the bound value.
    int publishedValueCount() const { return parameter != nullptr ? parameter->liveValueCount : 0; }
};
