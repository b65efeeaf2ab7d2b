/*
 * Splits a block into three equal side-by-side bands, LOW, MID and HIGH, and forwards attach,
 * refresh, colour and dimming to each of them. The constructor hands each band its slice of the
 * linked parameters, and attach hands each band its pair of live values from the display
 * parameter's block. The container itself draws and edits nothing.
 */
#include "ui/controls/MultibandCompressorContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/EngineLink.h"

MultibandCompressorContainer::MultibandCompressorContainer (ParameterUI* display, std::vector<Parameter*> linked, std::string titleText)
    : UIContainer (display, std::move (titleText))
{
    refreshOnTimer = true;
    // The bands cover the block, each under its own title: the block's would show through theirs.
    titleLabel->setVisible (false);

    // Only exactly twelve linked parameters give four per band; any other count gives two. With
    // five, for example, HIGH gets linked[4] and a null.
    fourParametersPerBand = linked.size() == 12;
    const std::size_t per = fourParametersPerBand ? 4 : 2;
    const char* const labels[] = { "LOW", "MID", "HIGH" };

    for (std::size_t b = 0; b < 3; ++b)
    {
        std::vector<Parameter*> bandParameters;
        for (std::size_t k = 0; k < per; ++k)
            bandParameters.push_back (b * per + k < linked.size() ? linked[b * per + k] : nullptr);
        bands.push_back (std::make_unique<MultibandCompressorBandContainer> (bandParameters, labels[b]));
        addAndMakeVisible (*bands.back());
    }
}

MultibandCompressorContainer::~MultibandCompressorContainer()
{
    bands.clear();
}

void MultibandCompressorContainer::resized()
{
    UIContainer::resized();
    // Widths are equal and truncated to whole pixels: 301 px gives each band 100 px, at x 0, 100
    // and 200.
    const float w = (float) getWidth() / (float) bands.size();
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds ((int) ((float) i * w), 0, (int) w, getHeight());
}

void MultibandCompressorContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    auto* live = EngineLink::liveValuesOf (state, parameter);
    // Two values per band: a shorter block leaves the bands it does not reach without levels.
    const int count = live != nullptr ? parameter->liveValueCount : 0;
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = *bands[i];
        // Band i gets values 2i and 2i+1 only if both fit. With five values, LOW and MID get
        // levels and HIGH gets none.
        band.liveSlot = (int) (2 * i + 1) < count ? live + 2 * i : nullptr;
        band.attach (state);
        band.delegate = delegate;
    }
}

void MultibandCompressorContainer::refresh()
{
    for (auto& band : bands)
        band->refresh();
}

void MultibandCompressorContainer::setAccentColour (juce::Colour colour)
{
    for (auto& band : bands)
        band->setAccentColour (colour);
}

void MultibandCompressorContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    for (auto& band : bands)
        band->setDimmed (shouldBeDimmed);
}
