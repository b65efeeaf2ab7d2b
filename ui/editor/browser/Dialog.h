#pragma once

// The base of the preset browser's dialogs: a child that covers the whole browser, dims it and
// draws a rounded panel behind the dialog's own controls. While shown it waits for an answer:
// it takes the clicks over the whole browser and keeps the keyboard (Tab moves only between its
// own controls), so nothing behind it acts before it is answered.

#include "ui/editor/browser/DialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Dialog : public juce::Component
{
public:
    Dialog();
    ~Dialog() override = default;

    // Brings the dialog to the front and gives the keyboard to its first control.
    virtual void takeFocus() = 0;

    // The backdrop over the whole dialog, then `panel` widened by a tenth of its size on every
    // side, in the accent's dark shade.
    void paint (juce::Graphics& g) override;

    DialogLookAndFeel lookAndFeel; // for the dialog's labels and buttons
    juce::Rectangle<float> panel;  // set by the subclass's layout

protected:
    // A dialog button: dark face, darker while pressed, outlined in `outline`.
    void styleButton (juce::TextButton& button, juce::Colour outline);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};
