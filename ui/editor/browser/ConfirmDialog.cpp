/*
 * A confirmation dialog over the browser whose texts, outline and button count follow its mode.
 * setMode sets them and redoes the layout, because a notice centres its single button. The confirm
 * button hides the dialog before calling the delegate with the mode, so on failure the delegate
 * can reopen it through showFailure with the reason in coral. Cancel only hides it.
 */
#include "ui/editor/browser/ConfirmDialog.h"

#include "ui/graphics/Palette.h"

namespace
{
const char* const deleteQuestion = "Are you sure you want to delete this preset?";
const char* const overwriteQuestion = "Are you sure you want to overwrite this preset?";
} // namespace

ConfirmDialog::ConfirmDialog (ConfirmDialogDelegate* confirmDelegate)
    : delegate (confirmDelegate),
      messageLabel (std::make_unique<juce::Label>()),
      confirmButton (std::make_unique<juce::TextButton>()),
      cancelButton (std::make_unique<juce::TextButton>())
{
    addAndMakeVisible (*messageLabel);
    messageLabel->setLookAndFeel (&lookAndFeel);
    // The label starts with the delete question, which matches the default mode.
    messageLabel->setText (deleteQuestion, juce::dontSendNotification);
    messageLabel->setJustificationType (juce::Justification::centred);

    cancelButton->setButtonText ("CANCEL");
    confirmButton->setButtonText ("DELETE");
    styleButton (*cancelButton, juce::Colours::grey);
    // styleButton also adds each button as a visible child and gives it the shared look.
    styleButton (*confirmButton, Palette::coral);

    cancelButton->onClick = [this] { setVisible (false); };
    confirmButton->onClick = [this] { confirm(); };
}

ConfirmDialog::~ConfirmDialog()
{
    // Detaches all three children from the look they point at before anything is destroyed.
    for (auto* child : { (juce::Component*) messageLabel.get(), (juce::Component*) confirmButton.get(), (juce::Component*) cancelButton.get() })
        child->setLookAndFeel (nullptr);
}

void ConfirmDialog::confirm()
{
    // Without a delegate, confirming does nothing and the dialog stays open.
    if (delegate == nullptr)
        return;

    // Hidden first: the delegate shows the dialog again, with the reason, when the action fails.
    setVisible (false);
    delegate->confirmed (mode);
}

void ConfirmDialog::setMode (int newMode)
{
    mode = newMode;
    // Removes any coral left by showFailure, so the question shows in the label's default colour
    // again.
    messageLabel->removeColour (juce::Label::textColourId);
    // A notice has only the confirm button, which reads OK.
    cancelButton->setVisible (mode != notice);

    switch (mode)
    {
        case deleting:
            confirmButton->setButtonText ("DELETE");
            confirmButton->setColour (juce::TextButton::textColourOnId, Palette::coral);
            messageLabel->setText (deleteQuestion, juce::dontSendNotification);
            break;
        case overwriting:
        case overwritingOnSaveAs:
            confirmButton->setButtonText ("SAVE");
            confirmButton->setColour (juce::TextButton::textColourOnId, Palette::accent);
            messageLabel->setText (overwriteQuestion, juce::dontSendNotification);
            break;
        case notice:
            confirmButton->setButtonText ("OK");
            confirmButton->setColour (juce::TextButton::textColourOnId, Palette::accent);
            // A notice's message comes from showFailure, which is called after setMode.
            messageLabel->setText ({}, juce::dontSendNotification);
            break;
        default:
            confirmButton->setButtonText ({});
            confirmButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
            messageLabel->setText ({}, juce::dontSendNotification);
            break;
    }
    resized();
}

void ConfirmDialog::showFailure (const juce::String& reason)
{
    // The text stays coral until the next setMode removes the colour.
    messageLabel->setColour (juce::Label::textColourId, Palette::coral);
    messageLabel->setText (reason, juce::dontSendNotification);
    // confirm hid the dialog before the delegate ran, so this shows it again, and
    // visibilityChanged gives it the focus.
    setVisible (true);
}

void ConfirmDialog::visibilityChanged()
{
    if (isVisible())
        takeFocus();
}

void ConfirmDialog::takeFocus()
{
    // The confirm button is brought forward last, so it ends up with the keyboard focus.
    toFront (true);
    confirmButton->toFront (true);
}

void ConfirmDialog::resized()
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    // For example, at 1000 x 600 the panel is 400 x 120 at (300, 240).
    panel = { 0.3f * W, 0.4f * H, W - (0.3f * W + 0.3f * W), H - (0.4f * H + 0.4f * H) };

    const float x = panel.getX(), y = panel.getY(), w = panel.getWidth();
    // For that 120-high panel: k = 60, gap = 6 and hg = 3. The label is 57 high, and the buttons
    // are 54 high from y 306, each 197 wide and 6 apart.
    const float k = 0.5f * panel.getHeight();
    const float gap = 0.1f * k;
    const float hg = 0.5f * gap;

    messageLabel->setBounds ((int) x, (int) y, (int) w, (int) (k - hg));
    // A notice moves its one button to the middle. With the panel above, it spans 401.5 to 598.5,
    // centred on 500.
    const float confirmX = mode == notice ? 0.25f * w + x + 0.5f * hg : x;
    confirmButton->setBounds ((int) confirmX, (int) (k + y + gap), (int) (0.5f * w - hg), (int) (k - gap));
    cancelButton->setBounds ((int) (0.5f * w + x + hg), (int) (k + y + gap), (int) (0.5f * w - hg), (int) (k - gap));
}
