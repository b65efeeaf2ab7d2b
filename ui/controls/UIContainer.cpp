/*
 * Holds the state that every control block shares, plus the base behaviour. A title label sits in
 * a strip at the top, or an icon is stroked there instead. Paddings are derived from the thick
 * stroke width, connector strokes can run in from the edges, and a right click builds a
 * control-editor request for the bound parameter. Mouse-downs from nested children reach mouseDown
 * through a relay registered in the constructor and removed in the destructor. Subclasses override
 * attach, refresh, setDimmed and the rest, and call these base versions for the shared state.
 */
#include "ui/controls/UIContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/DisplayName.h"
#include "ui/controls/SliderAttachment.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/IconPath.h"

UIContainer::UIContainer (ParameterBase* boundParameter, std::string titleText)
    : parameter (boundParameter), titleLabel (std::make_unique<juce::Label>())
{
    setTitle (std::move (titleText));
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);
    // Listening with children included lets a right click on any nested slider or view reach the
    // block.
    addMouseListener (&childMouseRelay, true);
}

UIContainer::~UIContainer()
{
    // Removed before the relay member is destroyed, so the component never keeps a listener that
    // no longer exists.
    removeMouseListener (&childMouseRelay);
}

void UIContainer::setParameter (ParameterBase* newParameter)
{
    parameter = newParameter;
}

void UIContainer::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
}

void UIContainer::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    // The flag is left for whoever applies the title colour; nothing repaints here.
    labelColourDirty = true;
}

void UIContainer::refresh()
{
    repaint();
}

void UIContainer::setTitle (std::string newTitle)
{
    // Kept upper-cased because mouseDown also uses it as the name of the editor entry.
    title = upperCaseAscii (std::move (newTitle));
    titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
}

void UIContainer::setTitleShown (bool shouldBeShown)
{
    showTitle = shouldBeShown;
    // When shown, the strip takes initialTitleHeight until resized measures it from the font. When
    // hidden, it is 0, so subclass layouts that use currentTitleHeight start at the top.
    currentTitleHeight = shouldBeShown ? initialTitleHeight : 0.0f;
    titleLabel->setVisible (shouldBeShown);
    // resized is virtual, so the subclass layout runs at once with the new strip height.
    resized();
}

void UIContainer::setIcon (IconPath* newIcon)
{
    icon.reset (newIcon);
    // Clearing the cached path makes paint rebuild it from the new icon at the next repaint.
    iconPath.clear();
    // The icon is drawn in the title strip, so the label is hidden to keep the two from
    // overlapping.
    titleLabel->setVisible (false);
    repaint();
}

float UIContainer::titleHeight() const
{
    // For example, a 14-pixel font gives a 16.8-pixel strip.
    return showTitle ? scaledFont().getHeight() * 1.2f : 0.0f;
}

float UIContainer::paddingUnit() { return thickLineWidth() * 0.5f; }
float UIContainer::paddingLeft() const { return padLeft ? paddingUnit() : 0.0f; }
float UIContainer::paddingRight() const { return padRight ? paddingUnit() : 0.0f; }
// Top and bottom get twice the side margin: with a unit of 3, the sides are 3 and the top and
// bottom are 6.
float UIContainer::paddingTop() const { return padTop ? 2.0f * paddingUnit() : 0.0f; }
float UIContainer::paddingBottom() const { return padBottom ? 2.0f * paddingUnit() : 0.0f; }

void UIContainer::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // Both flags must be present; a shorter vector draws no connectors.
    if (designFlags.size() >= 2 && (designFlags[0] || designFlags[1]))
    {
        const float top = titleHeight();
        // Centred in the area below the title strip: with a height of 100 and a strip of 20, y is
        // 60.
        const float y = top + (height - top) * 0.5f;
        const float length = 0.8f * paddingUnit();

        juce::Path connectors;
        if (designFlags[0])
        {
            connectors.startNewSubPath (0.0f, y);
            connectors.lineTo (length, y);
        }
        if (designFlags[1])
        {
            connectors.startNewSubPath (width, y);
            connectors.lineTo (width - length, y);
        }
        g.setColour (accentColour);
        g.strokePath (connectors, juce::PathStrokeType (1.5f * lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (icon != nullptr)
    {
        if (iconPath.isEmpty())
            iconPath = icon->createPath (0.0f, 0.0f, width, titleHeight());
        g.setColour (juce::Colours::white);
        g.strokePath (iconPath, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void UIContainer::resized()
{
    // A size change invalidates the cached icon path even while the title is hidden.
    iconPath.clear();
    if (! showTitle)
        return;

    currentTitleHeight = titleHeight();
    titleLabel->setBounds (0, 0, getWidth(), (int) currentTitleHeight);
    // The text is 80% of the strip height: a 16.8-pixel strip gives 13.44-pixel text.
    titleLabel->setFont (EmbeddedFonts::lightFont().withHeight (0.8f * currentTitleHeight));
}

void UIContainer::mouseDown (const juce::MouseEvent& e)
{
    // Only a right click opens the editor, and only when there is an owner to ask and a parameter
    // to show.
    if (! e.mods.isRightButtonDown() || delegate == nullptr || parameter == nullptr)
        return;

    // An empty title falls back to a name made from the parameter's id.
    const std::string name = title.empty() ? displayNameFromId (parameter->id) : title;
    delegate->showControlEditor ({ ControlEditorEntry (juce::String::fromUTF8 (name.c_str()), dynamic_cast<Parameter*> (parameter)) });
}

void UIContainer::ChildMouseRelay::mouseDown (const juce::MouseEvent& e)
{
    // The event is converted so its positions are relative to the block. mouseDown is virtual, so
    // a subclass override receives it.
    if (e.eventComponent != &container)
        container.mouseDown (e.getEventRelativeTo (&container));
}
