/*
 * Lays out a list of bare switches, plus an optional extra button, in a grid of at most two
 * columns. Derived classes add switches through addSwitch. attach and refresh reach only the
 * switches, while colour and dimming also reach the extra button.
 */
#include "ui/controls/OnOffGroupContainerBase.h"

#include "engine/parameters/Parameter.h"

#include <algorithm>

OnOffGroupContainerBase::OnOffGroupContainerBase (std::vector<Parameter*> parameters, std::string titleText)
    : UIContainer (parameters.empty() ? nullptr : parameters.front(), std::move (titleText))
{
    refreshOnTimer = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase()
{
    // The switches go before the extra button, and the button's delegate link is cut before the
    // button is destroyed.
    children.clear();
    if (extraButton != nullptr)
        extraButton->buttonDelegate = nullptr;
    extraButton.reset();
}

void OnOffGroupContainerBase::addSwitch (std::unique_ptr<OnOffContainer> child)
{
    addAndMakeVisible (*child);
    child->setTitleShown (false);
    child->padLeft = child->padRight = child->padTop = child->padBottom = false;
    // Lays the child out again at once, now that its title and margins are gone.
    child->resized();
    children.push_back (std::move (child));
}

void OnOffGroupContainerBase::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& child : children)
        child->attach (state);
}

void OnOffGroupContainerBase::refresh()
{
    for (auto& child : children)
        child->refresh();
}

void OnOffGroupContainerBase::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    for (auto& child : children)
        child->setAccentColour (colour);
    if (extraButton != nullptr)
        extraButton->setAccentColour (colour);
}

void OnOffGroupContainerBase::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    for (auto& child : children)
        child->setDimmed (shouldBeDimmed);
    if (extraButton != nullptr)
        extraButton->setDimmed (shouldBeDimmed);
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();

    std::vector<juce::Component*> items;
    for (auto& child : children)
        items.push_back (child.get());
    if (extraButton != nullptr)
        items.push_back (extraButton.get());
    const int count = (int) items.size();
    if (count == 0)
        return;

    const int columns = std::min (2, count);
    const int rows = (count + columns - 1) / columns;
    const float g = paddingUnit();
    const float pl = paddingLeft(), pr = paddingRight(), pt = paddingTop(), pb = paddingBottom();
    const float cth = currentTitleHeight;

    const float x0 = g / 2.0f + pl;
    const float y0 = pt + cth + g / 2.0f;
    const float cw = ((float) getWidth() - (pl + pr)) / (float) columns;
    // Rows share the height below the title and padding evenly. Each cell is shrunk by one padding
    // unit, half on each side through x0 and y0.
    const float rh = ((float) getHeight() - (pt + pb) - cth) / (float) rows;
    const int ih = (int) (rh - g);

    for (int k = 0; k < count; ++k)
    {
        // The last item spans the columns left over in its row. With three items in two columns it
        // gets span 2, the whole second row; with four items it gets span 1.
        const int span = k == count - 1 ? (count % columns) + 1 : 1;
        const int column = k % columns, row = k / columns;
        items[(std::size_t) k]->setBounds ((int) ((float) column * cw + x0), (int) ((float) row * rh + y0),
                                          (int) ((float) span * cw - g), ih);
    }
}
