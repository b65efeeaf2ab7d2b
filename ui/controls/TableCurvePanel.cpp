/*
 * Groups a table display, a vertical and a horizontal `SliderContainer` and a 2D/3D toggle, and
 * passes `attach`, `refresh` and the accent colour to all of them. The constructor builds the
 * children but does not add them. A subclass calls `addChildren` and then adds its own children.
 * `attach` gives the display the state, the two host parameters and the engine's live values. The
 * display accepts presses only when both host parameters exist.
 */
#include "ui/controls/TableCurvePanel.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ControlEditorRequest.h"
#include "ui/controls/EngineLink.h"

TableCurvePanel::TableCurvePanel (Parameter* primary, Parameter* second, std::string titleText, std::unique_ptr<TableCurveWindow> display,
                                  bool startsStacked, float side, float bottom)
    : UIContainer (primary, titleText),
      toggle (std::make_unique<LeftClickOnly<juce::ToggleButton>>()),
      window (std::move (display)),
      primarySlider (std::make_unique<SliderContainer> (primary, titleText, std::vector<std::string>())),
      secondarySlider (std::make_unique<SliderContainer> (second, titleText, std::vector<std::string>())),
      primaryParameter (primary),
      secondaryParameter (second),
      sideColumn (side),
      bottomRow (bottom)
{
    // The display and both faders are polled from this block's own `refresh`.
    refreshOnTimer = true;
    setTitleShown (false);
    primarySlider->setTitleShown (false);
    secondarySlider->setTitleShown (false);

    toggleLookAndFeel.onText = "3D";
    toggleLookAndFeel.offText = "2D";
    toggleLookAndFeel.accentColour = accentColour;
    toggleLookAndFeel.dimmed = dimmed;
    toggle->setClickingTogglesState (true);
    // The toggle is set without notification, so the display's mode is set to match it by hand on
    // the next line.
    toggle->setToggleState (startsStacked, juce::dontSendNotification);
    toggle->onClick = [this] { onToggleClicked(); };
    toggle->setLookAndFeel (&toggleLookAndFeel);
    window->threeD = startsStacked;

    // The side fader keeps only its left padding, and the bottom fader keeps none and lies
    // horizontal.
    primarySlider->padRight = primarySlider->padTop = primarySlider->padBottom = false;
    // Re-laid out so the fader uses the padding that was just changed.
    primarySlider->resized();
    secondarySlider->padLeft = secondarySlider->padRight = secondarySlider->padTop = secondarySlider->padBottom = false;
    secondarySlider->slider->setSliderStyle (juce::Slider::LinearHorizontal);
    secondarySlider->resized();
}

TableCurvePanel::~TableCurvePanel()
{
    // `toggleLookAndFeel` is declared after the toggle, so it is destroyed first. The toggle must
    // stop using it beforehand.
    toggle->setLookAndFeel (nullptr);
    secondarySlider.reset();
    primarySlider.reset();
    window.reset();
}

void TableCurvePanel::addChildren()
{
    addAndMakeVisible (*window);
    addAndMakeVisible (*primarySlider);
    addAndMakeVisible (*secondarySlider);
    addAndMakeVisible (*toggle);
}

void TableCurvePanel::onToggleClicked()
{
    window->threeD = toggle->getToggleState();
    // Flags the table as changed, so the display rebuilds its rows for the new mode on its next
    // refresh.
    if (window->tableChanged != nullptr)
        window->tableChanged->store (true);
    // Without a table source nothing else would redraw the display in its new mode.
    window->stackPath.clear();
    window->curvePath.clear();
    window->repaint();
}

void TableCurvePanel::attach (juce::AudioProcessorValueTreeState& state)
{
    window->state = &state;
    primarySlider->attach (state);
    secondarySlider->attach (state);

    const auto host = [&state] (const Parameter* p) {
        // Null when the ID is missing from the state or its parameter is not a float parameter.
        return p != nullptr ? dynamic_cast<juce::AudioParameterFloat*> (state.getParameter (juce::String (p->id))) : nullptr;
    };
    window->heightParameter = host (primaryParameter);
    window->positionValue = EngineLink::liveValuesOf (state, primaryParameter);
    window->widthParameter = host (secondaryParameter);
    window->secondValue = EngineLink::liveValuesOf (state, secondaryParameter);
    // A press sets both parameters from the pointer: without both it does nothing.
    window->setInterceptsMouseClicks (window->heightParameter != nullptr && window->widthParameter != nullptr, false);
}

void TableCurvePanel::refresh()
{
    window->refresh();
    primarySlider->refresh();
    secondarySlider->refresh();
}

void TableCurvePanel::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    toggleLookAndFeel.accentColour = colour;
    toggle->repaint();
    window->colour = colour;
    window->repaint();
    primarySlider->setAccentColour (colour);
    secondarySlider->setAccentColour (colour);
}

void TableCurvePanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && delegate != nullptr)
        ControlEditorRequest::send (*delegate, { primaryParameter, secondaryParameter });
}

void TableCurvePanel::resized()
{
    UIContainer::resized();

    const float L = paddingLeft(), T = paddingTop();
    const float W = (float) getWidth() - (paddingLeft() + paddingRight());
    const float H = (float) getHeight() - (paddingTop() + paddingBottom());
    // Both fractions scale the inner width, the bottom row's included.
    const float s = sideColumn * W, b = bottomRow * W;
    const float P = paddingLeft();

    window->setBounds ((int) L, (int) T, (int) (W - s), (int) (H - b));
    primarySlider->setBounds ((int) (W + L - s), (int) T, (int) s, (int) (H - b));
    // With W 300, H 200, fractions 0.2 and 0.15 and all padding 10: s = 60 and b = 45. The display
    // is 240 by 155 at (10, 10), the side fader is at x = 250, and the bottom fader and toggle are
    // at y = 175.
    secondarySlider->setBounds ((int) L, (int) (T + H - b + P), (int) (W - s), (int) b);
    toggle->setBounds ((int) (W + L - s + 0.5f * L), (int) (T + H - b + P), (int) (s - L), (int) b);
}
