/*
 * Adds a symmetry switch for a third parameter to the shared table-curve panel. The constructor
 * gives the base a waveshaper window and its layout fractions, then adds the switch after the
 * base's own children. attach, refresh and setAccentColour each run the base step first and then
 * the same step on the switch. resized lays out the base, then places the switch in the upper
 * left, sized from the padded width and height.
 */
#include "ui/controls/TableWaveshaperViewContainer.h"

TableWaveshaperViewContainer::TableWaveshaperViewContainer (Parameter* primary, Parameter* second, Parameter* switchParameter,
                                                            std::string titleText)
    : TableCurvePanel (primary, second, titleText, std::make_unique<TableWaveshaperWindow>(), false, 0.06f, 0.05f),
      symmetrySwitch (std::make_unique<OnOffContainer> (switchParameter, titleText, std::vector<std::string> { "Asym", "Sym" }))
{
    // The switch sits inside the panel and needs no title strip of its own, so its control gets
    // the whole switch height.
    symmetrySwitch->setTitleShown (false);
    addChildren();
    addAndMakeVisible (*symmetrySwitch);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    symmetrySwitch.reset();
}

void TableWaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    TableCurvePanel::attach (state);
    symmetrySwitch->attach (state);
}

void TableWaveshaperViewContainer::refresh()
{
    TableCurvePanel::refresh();
    symmetrySwitch->refresh();
}

void TableWaveshaperViewContainer::setAccentColour (juce::Colour colour)
{
    TableCurvePanel::setAccentColour (colour);
    symmetrySwitch->setAccentColour (colour);
}

void TableWaveshaperViewContainer::resized()
{
    TableCurvePanel::resized();
    const float W = (float) getWidth() - (paddingLeft() + paddingRight());
    const float H = (float) getHeight() - (paddingTop() + paddingBottom());
    // Offsets are taken from the component's origin, not from the padding. With a padded W of 500
    // and H of 300, the switch sits at x 12, y 15 and is 40 wide and 36 high.
    symmetrySwitch->setBounds ((int) (0.04f * H), (int) (0.05f * H), (int) (0.08f * W), (int) (0.12f * H));
}
