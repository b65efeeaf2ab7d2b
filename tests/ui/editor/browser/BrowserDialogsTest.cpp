// The delete/overwrite confirmation and the save-as dialog.

#include "BrowserTestSupport.h"
#include "DesktopWindow.h"
#include "EditorTestSupport.h"
#include "juce/MessageLoop.h"

#include "ui/editor/browser/ConfirmDialog.h"
#include "ui/editor/browser/SaveAsDialog.h"

using namespace editortest;

namespace
{
// Both dialogs report to one recorder, which keeps confirmed modes and save requests in arrival
// order.
struct RecordingDialogDelegate : ConfirmDialogDelegate, SaveAsDialogDelegate
{
    void confirmed (int mode) override { modes.push_back (mode); }
    // Name and categories are stored exactly as received, so later checks can see surrounding
    // spaces and a slash kept.
    void saveAs (juce::String name, std::vector<juce::String> categories) override { saves.emplace_back (name, categories); }

    std::vector<int> modes;
    std::vector<std::pair<juce::String, std::vector<juce::String>>> saves;
};

class Dialogs : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // These dialog tests click through a real window, so they are skipped without a display.
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    RecordingDialogDelegate delegate;
};
} // namespace

TEST_F (Dialogs, TheConfirmationAsksForTheModeItIsShownIn)
{
    ConfirmDialog dialog (&delegate);
    dialog.setSize (1200, 540);
    // The panel is 0.4 of the width and 0.2 of the height, centred. That gives 480 by 108 at (1200
    // - 480) / 2 = 360 and (540 - 108) / 2 = 216. Two 237-wide buttons with a 5-pixel gap fill its
    // lower row.
    EXPECT_EQ (dialog.panel, juce::Rectangle<float> (360.0f, 216.0f, 480.0f, 108.0f));
    EXPECT_EQ (dialog.messageLabel->getBounds(), juce::Rectangle<int> (360, 216, 480, 51));
    EXPECT_EQ (dialog.confirmButton->getBounds(), juce::Rectangle<int> (360, 275, 237, 48));
    EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (602, 275, 237, 48));

    // Mode 7 is not a known mode and leaves empty texts and a transparent colour. The last row
    // returns to deleting, to show that a known mode restores everything after an unknown one.
    const struct
    {
        int mode;
        const char* button;
        juce::uint32 outline;
        const char* message;
    } modes[] = {
        { ConfirmDialog::overwriting, "SAVE", 0xFF00B8F8, "Are you sure you want to overwrite this preset?" },
        { ConfirmDialog::deleting, "DELETE", 0xFFFF6759, "Are you sure you want to delete this preset?" },
        { ConfirmDialog::overwritingOnSaveAs, "SAVE", 0xFF00B8F8, "Are you sure you want to overwrite this preset?" },
        { 7, "", 0x00000000, "" },
        { ConfirmDialog::deleting, "DELETE", 0xFFFF6759, "Are you sure you want to delete this preset?" },
    };
    for (const auto& m : modes)
    {
        dialog.setMode (m.mode);
        EXPECT_EQ (dialog.mode, m.mode);
        EXPECT_EQ (dialog.confirmButton->getButtonText(), m.button);
        // The confirm button's text colour follows the mode: blue for saving, red for deleting.
        EXPECT_EQ (dialog.confirmButton->findColour (juce::TextButton::textColourOnId).getARGB(), m.outline);
        EXPECT_EQ (dialog.messageLabel->getText(), m.message);
    }
    EXPECT_EQ (dialog.cancelButton->getButtonText(), "CANCEL");
    // Cancel keeps the same text and grey colour whatever the mode.
    EXPECT_EQ (dialog.cancelButton->findColour (juce::TextButton::textColourOnId), juce::Colours::grey);
}

TEST_F (Dialogs, ConfirmingTellsTheModeAndCancellingOnlyHides)
{
    ConfirmDialog dialog (&delegate);
    dialog.setSize (1200, 540);
    // A desktop window delivers real mouse clicks to the dialog's buttons.
    DesktopWindow window (dialog);

    dialog.setMode (ConfirmDialog::overwriting);
    // Cancel only hides the dialog; the delegate hears nothing.
    window.clickCentre (*dialog.cancelButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (delegate.modes.empty());

    dialog.setVisible (true);
    // Confirm hides the dialog and reports the mode it was shown in.
    window.clickCentre (*dialog.confirmButton);
    EXPECT_EQ (delegate.modes, std::vector<int> { ConfirmDialog::overwriting });
    EXPECT_FALSE (dialog.isVisible());

    // A failure shows the reason, open; the next question reads as before.
    dialog.showFailure ("The preset file cannot be deleted.");
    // showFailure makes a hidden dialog visible again and turns the message red.
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.messageLabel->getText(), "The preset file cannot be deleted.");
    EXPECT_EQ (dialog.messageLabel->findColour (juce::Label::textColourId), juce::Colour (0xFFFF6759));
    // Setting a mode restores the question text and a colour other than the failure red.
    dialog.setMode (ConfirmDialog::deleting);
    EXPECT_EQ (dialog.messageLabel->getText(), "Are you sure you want to delete this preset?");
    EXPECT_NE (dialog.messageLabel->findColour (juce::Label::textColourId), juce::Colour (0xFFFF6759));

    // Without a delegate the confirm button does nothing and the dialog stays open.
    dialog.delegate = nullptr;
    // With no delegate, a confirm click neither reports nor hides.
    window.clickCentre (*dialog.confirmButton);
    EXPECT_TRUE (dialog.isVisible());
}

// A reason too long for one line at the label's font is set over lines in a smaller font, whole,
// in both dialogs, instead of squeezed onto one line and cut off; a question still takes one line.
TEST_F (Dialogs, AReasonTooLongForOneLineIsWrapped)
{
    ConfirmDialog confirm (&delegate);
    SaveAsDialog saveAs (&delegate);
    const juce::String reason ("The preset A RATHER LONG NAME FOR A PRESET cannot be loaded. The file is not valid XML: "
                               "the closing tag of the element in its third line does not match the opening one");
    // Both dialogs are sized to the browser's 412-pixel height, not the window's.
    confirm.setSize (1200, 412);
    confirm.showFailure (reason);
    // linesOfReason counts the text lines in the rendered label; a reason this long must take at
    // least two.
    EXPECT_GE (linesOfReason (render (*confirm.messageLabel)), 2);
    saveAs.setSize (1200, 412);
    saveAs.showFailure (reason);
    EXPECT_GE (linesOfReason (render (*saveAs.titleLabel)), 2);

    confirm.setMode (ConfirmDialog::deleting);
    // The question is coloured like a reason, so the same line count applies to it and shows that
    // the short question stays on one line.
    confirm.messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xFFFF6759));
    EXPECT_EQ (linesOfReason (render (*confirm.messageLabel)), 1);
}

TEST_F (Dialogs, SaveAsLaysOutFourRowsInTheMiddleOfTheBrowser)
{
    SaveAsDialog dialog (&delegate);
    dialog.categoriesSelector->setCategories (productCategories());
    dialog.setSize (1200, 540);

    // The panel is half the width and 0.4 of the height, centred: 600 by 216 at (300, 162). The
    // title, name field, categories and button rows stack inside it from top to bottom.
    EXPECT_EQ (dialog.panel, juce::Rectangle<float> (300.0f, 162.0f, 600.0f, 216.0f));
    EXPECT_EQ (dialog.titleLabel->getBounds(), juce::Rectangle<int> (300, 164, 600, 48));
    EXPECT_EQ (dialog.nameEditor->getBounds(), juce::Rectangle<int> (300, 218, 600, 48));
    EXPECT_EQ (dialog.categoriesSelector->getBounds(), juce::Rectangle<int> (300, 278, 600, 37));
    EXPECT_EQ (dialog.saveButton->getBounds(), juce::Rectangle<int> (300, 326, 297, 48));
    EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (602, 326, 297, 48));
    // The seven product categories fit in a single row at 600 pixels wide.
    EXPECT_EQ (dialog.categoriesSelector->rows.size(), 1u);
    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");

    // The panel is drawn widened by a tenth on every side, in the accent's dark shade, over the
    // half-transparent backdrop.
    const auto image = render (dialog, 1.0f, juce::Colours::white);
    // Widened by a tenth, the panel covers 60 pixels more on each side and 21.6 more above and
    // below. That is (240, 140.4, 720, 259.2). So x 235 and y 405 fall outside, on the backdrop.
    EXPECT_TRUE (pixelNear (image, 250, 150, juce::Colour (0xFF003D52), 2)) << "inside (240, 140.4, 720, 259.2)";
    EXPECT_TRUE (pixelNear (image, 235, 150, over (juce::Colour (0x801D1D1D), juce::Colours::white), 2));
    EXPECT_TRUE (pixelNear (image, 600, 405, over (juce::Colour (0x801D1D1D), juce::Colours::white), 2));
}

TEST_F (Dialogs, SaveAsFollowsTheNameFieldAndHandsTheNameOnAsTyped)
{
    SaveAsDialog dialog (&delegate);
    dialog.categoriesSelector->setCategories (productCategories());
    dialog.setSize (1200, 540);
    DesktopWindow window (dialog);

    // The name field starts empty, so SAVE starts disabled.
    EXPECT_FALSE (dialog.saveButton->isEnabled()) << "starts empty and disabled";

    // Return with an empty field does nothing.
    dialog.nameEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Field changes reach the dialog through messages, so the loop runs before each check.
    runMessageLoop (30);
    EXPECT_TRUE (delegate.saves.empty());

    dialog.nameEditor->insertTextAtCaret ("x");
    runMessageLoop (30);
    EXPECT_TRUE (dialog.saveButton->isEnabled()) << "one character enables SAVE";
    dialog.nameEditor->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    runMessageLoop (30);
    EXPECT_FALSE (dialog.saveButton->isEnabled()) << "clearing disables it";

    // setName enables SAVE at once, without waiting for the message loop.
    dialog.setName ("  Deep/Bass ");
    EXPECT_TRUE (dialog.saveButton->isEnabled()) << "a proposed name enables SAVE at once";
    runMessageLoop (30);
    dialog.categoriesSelector->setSelectedCategories ({ "bass", "unknown" });
    window.clickCentre (*dialog.saveButton);
    ASSERT_EQ (delegate.saves.size(), 1u);
    // The name is passed on untrimmed and with its slash. A category not among the product ones is
    // passed through too.
    EXPECT_EQ (delegate.saves[0].first, "  Deep/Bass ");
    EXPECT_EQ (delegate.saves[0].second, (std::vector<juce::String> { "bass", "unknown" }));
    EXPECT_TRUE (dialog.isVisible()) << "open until the owner saw the save succeed";

    // A refusal shows the reason in the title row and keeps the name, until the name is edited.
    dialog.showFailure ("A preset name cannot contain / or \\.");
    EXPECT_TRUE (dialog.isShowingFailure());
    EXPECT_EQ (dialog.titleLabel->getText(), "A preset name cannot contain / or \\.");
    EXPECT_EQ (dialog.nameEditor->getText(), "  Deep/Bass ");
    runMessageLoop (30);
    // The change messages still pending from setName do not clear the failure; only a real edit
    // does.
    EXPECT_TRUE (dialog.isShowingFailure()) << "pending change messages do not clear it";
    dialog.nameEditor->insertTextAtCaret ("2");
    runMessageLoop (30);
    EXPECT_FALSE (dialog.isShowingFailure());
    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");

    // Return with a non-empty name submits a second time.
    dialog.nameEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessageLoop (30);
    EXPECT_EQ (delegate.saves.size(), 2u) << "Return submits";

    // Cancel hides the dialog and submits nothing.
    window.clickCentre (*dialog.cancelButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (delegate.saves.size(), 2u);

    // Without a delegate nothing is submitted.
    dialog.delegate = nullptr;
    // Calling submit directly without a delegate adds no save.
    dialog.submit();
    EXPECT_EQ (delegate.saves.size(), 2u);
}
