#pragma once

// Asks before a user preset is deleted or overwritten. The dialog only asks: its owner does the
// work when told, then hides it, or shows why the work failed (the dialog stays open with the
// reason in place of the question, so the user can try again or cancel). As a notice it tells
// why a preset could not be loaded, with one button, OK, that only closes it.

#include "ui/editor/browser/Dialog.h"

#include <memory>

class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;

    // The user confirmed the question asked in `mode` (a ConfirmDialog::Mode).
    virtual void confirmed (int mode) = 0;
};

class ConfirmDialog : public Dialog
{
public:
    enum Mode
    {
        deleting = 0,           // "DELETE": delete the selected user preset
        overwriting = 1,        // "SAVE": overwrite the selected user preset
        overwritingOnSaveAs = 2, // "SAVE": a name typed in the save-as dialog names a user preset
        notice = 3               // "OK" alone: the message says what went wrong
    };

    explicit ConfirmDialog (ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    // Sets the confirm button's text and outline and the question for the mode; any other mode
    // empties them.
    void setMode (int mode);

    // Shows, open, why the confirmed action failed.
    void showFailure (const juce::String& reason);

    // Brings itself and the confirm button to the front with the keyboard focus when shown.
    void visibilityChanged() override;
    void takeFocus() override;

    // The panel is the middle 40 % x 20 %: the question above the two buttons (a notice's one
    // button in the middle).
    void resized() override;

    ConfirmDialogDelegate* delegate = nullptr;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> confirmButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    int mode = deleting;

private:
    void confirm();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialog)
};
