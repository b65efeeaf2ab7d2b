/*
 * Builds the grains display from two child layers, a ground background under a transparent grains
 * layer, so the grid shows through. The grains layer gets a four-colour palette and a rate of 30
 * frames per second. Both layers fill the area below the title.
 */
#include "ui/controls/PlovexaViewContainer.h"

#include "engine/parameters/ParameterBase.h"
#include "ui/controls/ContentArea.h"
#include "ui/graphics/Palette.h"

PlovexaViewContainer::PlovexaViewContainer (ParameterUI* display, std::string titleText)
    : UIContainer (display, std::move (titleText)),
      background (std::make_unique<PlovexaViewBackground>()),
      grains (std::make_unique<GrainsComponent>())
{
    grains->colours = { juce::Colour (Palette::coral), juce::Colour (Palette::green), juce::Colour (Palette::yellow),
                        juce::Colour (Palette::accent) };
    grains->setOpaque (false);
    grains->setFramesPerSecond (30);

    addAndMakeVisible (*background);
    addAndMakeVisible (*grains);
}

PlovexaViewContainer::~PlovexaViewContainer()
{
    // The grains layer is released first, then the background.
    grains.reset();
    background.reset();
}

void PlovexaViewContainer::resized()
{
    UIContainer::resized();
    const auto area = ContentArea::belowTitle (*this);
    background->setBounds (area);
    grains->setBounds (area);
}
