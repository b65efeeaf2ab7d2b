#include "ui/controls/MultiOscilloscopeContainer.h"

#include "engine/parameters/ParameterBase.h"

MultiOscilloscopeContainer::MultiOscilloscopeContainer (ParameterUI* display, std::string titleText)
    : UIContainer (display, std::move (titleText)), view (std::make_unique<MultiCurvesComponent>())
{
    refreshOnTimer = true;
    addAndMakeVisible (*view);
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer()
{
    view.reset();
}

void MultiOscilloscopeContainer::resized()
{
    // No title strip: the label is never placed. The width leaves the top padding at the right,
    // as the block has always been laid out.
    const float left = paddingLeft(), top = paddingTop(), bottom = paddingBottom();
    view->setBounds ((int) left, (int) top, (int) ((float) getWidth() - (top + left)), (int) ((float) getHeight() - (top + bottom)));
}
