/*
 * Asks for a preset name and categories and reports a failed save in place of its title. Return
 * and SAVE both go through submit, every edit goes through nameChanged, and CANCEL only hides the
 * dialog. showFailure swaps the title for the reason in coral and records the name it failed for.
 * nameChanged keeps SAVE enabled only for a non-empty name and brings the title back once the name
 * differs from that failed one. resized splits the centre panel into four equal rows.
 */
#include "ui/editor/browser/SaveAsDialog.h"

#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"

namespace
{
const char* const title = "Save preset as...";
} // namespace

SaveAsDialog::SaveAsDialog (SaveAsDialogDelegate* saveDelegate)
    : categoriesSelector (std::make_unique<CategoriesSelector>()),
      delegate (saveDelegate),
      titleLabel (std::make_unique<juce::Label>()),
      nameEditor (std::make_unique<juce::TextEditor>()),
      saveButton (std::make_unique<juce::TextButton>()),
      cancelButton (std::make_unique<juce::TextButton>())
{
    categoriesSelector->singleRow = true;

    addAndMakeVisible (*titleLabel);
    addAndMakeVisible (*nameEditor);
    addAndMakeVisible (*categoriesSelector);

    titleLabel->setLookAndFeel (&lookAndFeel);
    titleLabel->setJustificationType (juce::Justification::centred);
    showTitle();

    cancelButton->setButtonText ("CANCEL");
    saveButton->setButtonText ("SAVE");
    styleButton (*cancelButton, juce::Colours::grey);
    styleButton (*saveButton, Palette::accent);

    nameEditor->setColour (juce::TextEditor::backgroundColourId, Palette::background.brighter (0.04f));
    nameEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    nameEditor->setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    nameEditor->setTextToShowWhenEmpty ("ENTER PRESET NAME...", juce::Colours::grey);
    nameEditor->setSelectAllWhenFocused (true);

    cancelButton->onClick = [this] { setVisible (false); };
    saveButton->onClick = [this] { submit(); };
    nameEditor->onReturnKey = [this] { submit(); };
    nameEditor->onTextChange = [this] { nameChanged(); };

    // A new editor is empty, so SAVE starts disabled until setName or typing supplies a name.
    saveButton->setEnabled (nameEditor->getText().isNotEmpty());
}

SaveAsDialog::~SaveAsDialog()
{
    // These components had a look and feel set, and lookAndFeel is destroyed before them.
    for (auto* child : { (juce::Component*) titleLabel.get(), (juce::Component*) saveButton.get(), (juce::Component*) cancelButton.get() })
        child->setLookAndFeel (nullptr);
}

void SaveAsDialog::submit()
{
    const auto name = nameEditor->getText();
    // An empty name is ignored silently, but one made only of spaces is not empty and is passed
    // on.
    if (delegate == nullptr || name.isEmpty())
        return;
    delegate->saveAs (name, categoriesSelector->selectedCategories);
}

void SaveAsDialog::setName (const juce::String& name)
{
    // The editor's own change message comes later; SAVE must follow now.
    nameEditor->setText (name, true);
    nameChanged();
}

void SaveAsDialog::nameChanged()
{
    saveButton->setEnabled (nameEditor->getText().isNotEmpty());
    // The failure stays while the text still equals the failed name. Once an edit clears it,
    // typing that name again does not bring it back.
    if (showingFailure && nameEditor->getText() != failedName)
        showTitle();
}

void SaveAsDialog::showTitle()
{
    showingFailure = false;
    titleLabel->removeColour (juce::Label::textColourId);
    titleLabel->setText (title, juce::dontSendNotification);
}

void SaveAsDialog::showFailure (const juce::String& reason)
{
    showingFailure = true;
    // The name is captured now, so later comparisons are against what was submitted.
    failedName = nameEditor->getText();
    titleLabel->setColour (juce::Label::textColourId, Palette::coral);
    titleLabel->setText (reason, juce::dontSendNotification);
    // If the dialog was hidden, this shows it, and visibilityChanged then gives the name field the
    // focus.
    setVisible (true);
}

bool SaveAsDialog::isShowingFailure() const
{
    return showingFailure;
}

void SaveAsDialog::visibilityChanged()
{
    if (isVisible())
        takeFocus();
}

void SaveAsDialog::takeFocus()
{
    toFront (true);
    nameEditor->toFront (true);
}

void SaveAsDialog::resized()
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    // At 800 x 500 the panel is (200, 150, 400, 200), so r is 50 and gap is 5. The rows then start
    // at y 152, 202, 257 and 302, and the two buttons are 197 px wide at x 200 and 402.
    panel = { 0.25f * W, 0.3f * H, W - (0.25f * W + 0.25f * W), H - (0.3f * H + 0.3f * H) };

    const float x = panel.getX(), y = panel.getY(), w = panel.getWidth();
    const float r = 0.25f * panel.getHeight();
    const float gap = 0.1f * r;
    const float hg = 0.5f * gap;

    titleLabel->setBounds ((int) x, (int) (hg + y), (int) w, (int) (r - gap));
    nameEditor->setBounds ((int) x, (int) (r + y + hg), (int) w, (int) (r - gap));
    categoriesSelector->computeRows (w);
    categoriesSelector->setBounds ((int) x, (int) (2.0f * r + y + 1.5f * gap), (int) w, (int) (r - 3.0f * gap));
    saveButton->setBounds ((int) x, (int) (3.0f * r + y + hg), (int) (0.5f * w - hg), (int) (r - gap));
    cancelButton->setBounds ((int) (0.5f * w + x + hg), (int) (3.0f * r + y + hg), (int) (0.5f * w - hg), (int) (r - gap));

    // Applied to the text already there too: a proposed name may come before the first layout.
    nameEditor->applyFontToAllText (EmbeddedFonts::lightFont().withHeight (0.75f * r));
}
