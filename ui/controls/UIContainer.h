#pragma once

// The base of every parameter-bound control block of the editor: one control for one primary
// engine parameter, with an upper-case title (or an icon) in a strip above it, an accent colour,
// a dimmed state, optional connector strokes at its left and right edges, and a right click that
// asks the owner (the delegate) to open the control editor.
//
// Message thread only. Subclasses that listen to the parameter state get their callbacks on any
// thread: they only store values and raise flags, which refresh() applies on the message thread.

#include "ui/controls/UIContainerDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

class IconPath;
class ParameterBase;
class SliderAttachment;

class UIContainer : public juce::Component
{
public:
    UIContainer (ParameterBase* parameter, std::string title);
    ~UIContainer() override;

    // Stores the bound parameter; subclasses that keep a typed copy override it.
    virtual void setParameter (ParameterBase* newParameter);

    // Binds the block to the processor's parameter state and takes the current value; called once.
    virtual void attach (juce::AudioProcessorValueTreeState& state) = 0;

    virtual void setAccentColour (juce::Colour colour);

    // Stores the flag and marks the title colour dirty; the base does not repaint.
    virtual void setDimmed (bool shouldBeDimmed);

    // Applies what the listeners stored, or reads live values. The base repaints.
    virtual void refresh();

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Upper-cases the title (letters a to z) and shows it.
    void setTitle (std::string newTitle);

    // Reserves or gives up the title strip, then lays the block out again.
    void setTitleShown (bool shouldBeShown);

    // Takes ownership; the icon is stroked in the title strip in place of the title label.
    void setIcon (IconPath* newIcon);

    // 1.2 x the editor's text height while the title is shown, else 0.
    float titleHeight() const;

    // The margin unit T = max (1, s x contentFraction x thickUnit), half the thick stroke; blocks
    // keep T at their sides and 2T above and below, each 0 when its flag is cleared.
    static float paddingUnit();
    float paddingLeft() const;
    float paddingRight() const;
    float paddingTop() const;
    float paddingBottom() const;

    UIContainerDelegate* delegate = nullptr;
    std::vector<bool> designFlags { false, false }; // connector stroke from the left, from the right
    bool refreshOnTimer = false;
    ParameterBase* parameter = nullptr;
    bool dimmed = false;
    bool showLiveValue = true;
    juce::Colour accentColour { 0xff00b8f8 };
    float initialTitleHeight = 24.0f;
    float currentTitleHeight = 24.0f;
    bool showTitle = true;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<SliderAttachment> sliderAttachment;
    std::string title;
    std::unique_ptr<IconPath> icon;
    juce::Path iconPath;
    bool padLeft = true, padRight = true, padTop = true, padBottom = true;
    bool labelColourDirty = false;

private:
    // Hands the container the mouse-downs of its nested children. The container gets its own
    // events as a component; listening to itself as well would deliver each of them twice.
    struct ChildMouseRelay : juce::MouseListener
    {
        explicit ChildMouseRelay (UIContainer& c) : container (c) {}
        void mouseDown (const juce::MouseEvent& e) override;
        UIContainer& container;
    };

    ChildMouseRelay childMouseRelay { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIContainer)
};
