// The preset browser in a real window over a real processor's preset library (the factory packs
// and a temporary home folder), driven by clicks as a person would, with the editor's relay of
// its requests (ManagerRelay).

#include "BrowserTestSupport.h"
#include "DesktopWindow.h"
#include "EditorTestSupport.h"
#include "juce/MessageLoop.h"
#include "juce/TemporaryHome.h"

#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "processor/NimboProcessor.h"
#include "ui/graphics/EditorMetrics.h"

#include <memory>

using namespace editortest;

namespace
{
// Every test gets a fresh processor whose user presets live in the temporary home. It runs in a
// real window, with the relay standing in for the editor.
class Browser : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // GTEST_SKIP inside SetUp ends SetUp here, so open is not reached and the test body does
        // not run.
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
        open();
    }

    // The order matters. The relay reads the processor's preset manager and sets itself as the
    // browser's delegate, so both must exist first. The browser is sized before the relay pushes
    // the directories and presets into it.
    void open()
    {
        processor = std::make_unique<NimboProcessor>();
        browser = std::make_unique<PresetBrowser> (productCategories(), true);
        browser->setSize (1200, 412);
        relay = std::make_unique<ManagerRelay> (*processor, *browser);
        window = std::make_unique<DesktopWindow> (*browser);
    }

    // Teardown runs in reverse. The relay's destructor writes to the browser, so the browser must
    // outlive it, and the processor goes last because the relay holds its manager by reference.
    void close()
    {
        window.reset();
        relay.reset();
        browser.reset();
        processor.reset();
    }

    PresetManager& manager() { return processor->getPresetManager(); }

    // Returns the first preset matching both name and kind, or nullptr. The kind is part of the
    // key, so a user file and an archive entry sharing a name are told apart.
    Preset* presetNamed (const juce::String& name, PresetKind kind)
    {
        for (auto* p : manager().presets)
            if (p->name == name && p->kind == kind)
                return p;
        return nullptr;
    }

    BrowserListBoxItem& row (juce::ListBox& list, BrowserListBoxModel& model, const juce::String& name)
    {
        return rowNamed (list, model, name);
    }

    void clickRow (juce::ListBox& list, BrowserListBoxModel& model, const juce::String& name)
    {
        clickRowNamed (*window, list, model, name);
    }

    void clickDirectory (const juce::String& name) { clickRow (*browser->directoryList, *browser->directoryModel, name); }
    void clickPreset (const juce::String& name) { clickRow (*browser->presetList, *browser->presetModel, name); }

    void type (juce::TextEditor& field, const juce::String& text) { typeInto (field, text); }

    // Opens the dialog, types the name and presses SAVE without checking the outcome, so callers
    // inspect the confirm dialog or the failure themselves. A failed ASSERT here returns only from
    // this helper.
    void saveAs (const juce::String& name)
    {
        window->clickCentre (*browser->saveAsButton);
        ASSERT_TRUE (browser->saveAsDialog->isVisible());
        type (*browser->saveAsDialog->nameEditor, name);
        window->clickCentre (*browser->saveAsDialog->saveButton);

    }

    // Renders at three scales into files named like browser/all-0.5x.png. It then restores the
    // design metrics and the 1200×412 size, so later assertions see the normal layout.
    void snapshot (const juce::String& name)
    {
        for (float scale : { 0.5f, 1.0f, 1.2f })
        {
            setDesignMetrics (scale);
            browser->setSize ((int) (1200 * scale), (int) (412 * scale));
            EXPECT_TRUE (savePng (render (*browser), "browser/" + name + "-" + juce::String (scale, 1) + "x.png"));
        }
        setDesignMetrics();
        browser->setSize (1200, 412);
    }

    // Declared first so it is destroyed last, after every member that may still touch files under
    // it.
    TemporaryHome home;
    std::unique_ptr<NimboProcessor> processor;
    std::unique_ptr<PresetBrowser> browser;
    std::unique_ptr<ManagerRelay> relay;
    std::unique_ptr<DesktopWindow> window;
};
} // namespace

// At 1200×540 the pack view takes a left column and the search field, lists, selector and buttons
// fill the rest. Both dialogs cover the whole panel, with their own panels centred.
TEST_F (Browser, LaysOutItsPartsForItsSize)
{
    browser->setSize (1200, 540);
    EXPECT_EQ (browser->panelArea, juce::Rectangle<int> (0, 0, 1200, 540));
    EXPECT_EQ (browser->packInfoView->getBounds(), juce::Rectangle<int> (8, 8, 343, 523));
    EXPECT_EQ (browser->searchField->getBounds(), juce::Rectangle<int> (368, 8, 823, 44));
    EXPECT_EQ (browser->directoryList->getBounds(), juce::Rectangle<int> (368, 60, 277, 261));
    EXPECT_EQ (browser->presetList->getBounds(), juce::Rectangle<int> (662, 60, 529, 419));
    EXPECT_EQ (browser->categoriesSelector->getBounds(), juce::Rectangle<int> (368, 330, 277, 150));
    EXPECT_EQ (browser->categoriesSelector->rows.size(), 3u);
    EXPECT_EQ (browser->presetList->getRowHeight(), 48);
    EXPECT_EQ (browser->directoryList->getRowHeight(), 48);

    // The buttons run from the search field's left edge to its right edge, half a thick line
    // apart.
    const float t = thickLineWidth() / 2.0f;
    // The search field is 823 px wide. For example, with t as half a thick line, button j starts
    // at 368.1 + j × (823.8 + t)/4 and is t narrower than that step, so the fourth button ends
    // within 1 px of the field's right edge at 1191.
    const float spacing = (823.8f + t) / 4.0f;
    const juce::TextButton* buttons[] = { browser->saveButton.get(), browser->saveAsButton.get(), browser->deleteButton.get(), browser->doneButton.get() };
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ (buttons[j]->getBounds(), juce::Rectangle<int> ((int) (368.1f + (float) j * spacing), 488, (int) (spacing - t), 43)) << j;
    EXPECT_LE (browser->doneButton->getRight(), browser->searchField->getRight());
    EXPECT_GE (browser->doneButton->getRight(), browser->searchField->getRight() - 1);

    EXPECT_EQ (browser->confirmDialog->getBounds(), browser->panelArea);
    EXPECT_EQ (browser->saveAsDialog->getBounds(), browser->panelArea);
    EXPECT_EQ (browser->confirmDialog->panel, juce::Rectangle<float> (360.0f, 216.0f, 480.0f, 108.0f));
    EXPECT_EQ (browser->saveAsDialog->panel, juce::Rectangle<float> (300.0f, 162.0f, 600.0f, 216.0f));

    // Its own panel colour: the accent's dark shade at alpha 0xE6.
    const auto image = render (*browser, 1.0f, juce::Colours::white);
    // The panel pixel is compared with the panel colour composited over the white background,
    // within a tolerance of 2.
    EXPECT_TRUE (pixelNear (image, 360, 4, over (juce::Colour (0xE6003D52), juce::Colours::white), 2));

    // Without the pack view and without categories the column spans the width and the directory
    // list reaches down to the buttons.
    PresetBrowser plain ({}, false);
    plain.setSize (1200, 540);
    EXPECT_FALSE (plain.packInfoView->isVisible());
    EXPECT_FALSE (plain.categoriesSelector->isVisible());
    EXPECT_EQ (plain.searchField->getBounds(), juce::Rectangle<int> (8, 8, 1183, 44));
    // Two truncations are summed. 0.11 × 480.6 + 8.1 ≈ 60.97 gives 60, and 0.89 × 480.6 − 8.1 ≈
    // 419.63 gives 419, so the bottom is 479, the same as the preset list's bottom in the full
    // layout.
    EXPECT_EQ (plain.directoryList->getBottom(), (int) (0.11f * 480.6f + 8.1f) + (int) (0.89f * 480.6f - 8.1f));
    EXPECT_EQ (plain.doneButton->getRight(), plain.searchField->getRight());
}

TEST_F (Browser, ListsTheDirectoriesAndFiltersByDirectoryCategoryAndSearch)
{
    EXPECT_EQ (namesOf (*browser->directoryModel),
               (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FOUNDATIONS", "LOW END", "ATMOSPHERE", "MOTION" }));
    const auto all = namesOf (*browser->presetModel);
    ASSERT_GT (all.size(), 40u);
    EXPECT_EQ (all.front(), "DEFAULT");
    // The highlighted row follows the manager's current preset, which at start is ELECTRICITY.
    // Neither SAVE nor DELETE is enabled for it.
    EXPECT_EQ (browser->presetList->getSelectedRow(), browser->presetModel->indexOf (manager().currentPreset));
    EXPECT_EQ (manager().currentPreset->name, "ELECTRICITY");
    EXPECT_FALSE (browser->saveButton->isEnabled());
    EXPECT_FALSE (browser->deleteButton->isEnabled());
    snapshot ("all");

    // A pack: only its presets; the old preset row does not stay highlighted.
    clickDirectory ("LOW END");
    EXPECT_EQ (manager().selectedDirectory->name, "LOW END");
    const auto lowEnd = namesOf (*browser->presetModel);
    ASSERT_FALSE (lowEnd.empty());
    for (auto* item : browser->presetModel->items)
        EXPECT_EQ (static_cast<Preset*> (item)->directory->name, "LOW END");
    EXPECT_EQ (browser->presetList->getSelectedRow(), -1);

    // Loading a row: it becomes current, and the browser shows its pack and outlines its
    // categories; a factory preset offers no SAVE or DELETE.
    clickPreset (lowEnd.front());
    auto* loaded = manager().currentPreset;
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->name, lowEnd.front());
    EXPECT_EQ (browser->presetList->getSelectedRow(), 0);
    EXPECT_EQ (browser->packInfoView->nameLabel->getText(), "Low End");
    EXPECT_EQ (browser->packInfoView->countLabel->getText(), juce::String ((int) lowEnd.size()) + " presets");
    EXPECT_TRUE (browser->packInfoView->webButton->isVisible());
    EXPECT_FALSE (browser->saveButton->isEnabled());
    for (auto& button : browser->categoriesSelector->buttons)
    {
        const bool outlined = std::find (loaded->categories.begin(), loaded->categories.end(), button->getButtonText().toLowerCase()) != loaded->categories.end();
        // The loaded preset's categories are outlined through the off-state text colour: white for
        // its categories, fully transparent for the rest.
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), outlined ? juce::Colours::white : juce::Colour (0x00000000));
    }
    // Loading a preset proposes its name in the save-as dialog.
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), loaded->name);
    snapshot ("pack");

    // Category BASS in ALL: only presets with that category, in any pack.
    clickDirectory ("ALL");
    auto& bass = *browser->categoriesSelector->buttons[1];
    window->clickCentre (bass);
    // The filter click reaches the manager through the relay's categoriesChanged, as lower-case
    // names.
    EXPECT_EQ (manager().selectedCategories, (std::vector<juce::String> { "bass" }));
    const auto basses = browser->presetModel->items;
    ASSERT_FALSE (basses.empty());
    EXPECT_LT (basses.size(), all.size());
    for (auto* item : basses)
    {
        const auto& categories = static_cast<Preset*> (item)->categories;
        EXPECT_NE (std::find (categories.begin(), categories.end(), "bass"), categories.end()) << item->name;
    }

    // Search within it: the name contains the text, in any case.
    type (*browser->searchField, "rOuNd");
    EXPECT_EQ (manager().searchText, "rOuNd");
    for (auto* item : browser->presetModel->items)
        EXPECT_TRUE (item->name.containsIgnoreCase ("round")) << item->name;
    EXPECT_LT (browser->presetModel->items.size(), basses.size());

    // Clearing the search and untoggling BASS must give back exactly the list shown at the start,
    // in the same order.
    type (*browser->searchField, "");
    window->clickCentre (bass);
    EXPECT_EQ (namesOf (*browser->presetModel), all);
}

TEST_F (Browser, AStarClickIsStoredAndANewProcessorReadsIt)
{
    const juce::String name = "ROUND BASS";
    auto* preset = presetNamed (name, archiveEntry);
    ASSERT_NE (preset, nullptr);
    const auto loadsBefore = relay->loadRequests;

    auto& item = row (*browser->presetList, *browser->presetModel, name);
    // The star is a child button of the row. Clicking it changes the favourite without a load
    // request.
    window->clickCentre (*item.button);
    EXPECT_TRUE (preset->favourite);
    EXPECT_EQ (relay->loadRequests, loadsBefore) << "the star does not select the row";

    clickDirectory ("FAVOURITES");
    EXPECT_EQ (namesOf (*browser->presetModel), std::vector<juce::String> { name });
    // browserClosed reloads favourites from storage and refetches the list, so a still-set flag
    // shows the star was stored, not only kept in memory.
    relay->browserClosed();
    EXPECT_TRUE (presetNamed (name, archiveEntry)->favourite) << "kept when the browser closes";

    close();
    // A bare processor is created only to read the stored favourites, then released, because open
    // makes its own.
    processor = std::make_unique<NimboProcessor>();
    EXPECT_TRUE (presetNamed (name, archiveEntry)->favourite) << "a new processor reads it";
    processor.reset();
    open();

    // Unstarred from the FAVOURITES list, it leaves the list.
    clickDirectory ("FAVOURITES");
    auto& starred = row (*browser->presetList, *browser->presetModel, name);
    window->clickCentre (*starred.button);
    EXPECT_FALSE (presetNamed (name, archiveEntry)->favourite);
    // Unstarring through the relay's favouritesChanged refetches the FAVOURITES list, which is now
    // empty.
    EXPECT_TRUE (browser->presetModel->items.empty());
}

TEST_F (Browser, SaveAsWritesTheFileSelectsItAndOverwritingAsksFirst)
{
    // Toggling LEAD on and off leaves the filter empty, which the check after saving relies on.
    window->clickCentre (*browser->categoriesSelector->buttons[5]); // the LEAD filter stays as it is
    window->clickCentre (*browser->categoriesSelector->buttons[5]);

    window->clickCentre (*browser->saveAsButton);
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), "ELECTRICITY") << "the selected preset's name is proposed";
    snapshot ("save-as");
    type (*browser->saveAsDialog->nameEditor, "My Pad");
    // The dialog has its own selector. Its choice becomes the new preset's categories, not the
    // browser's filter.
    browser->saveAsDialog->categoriesSelector->setSelectedCategories ({ "lead", "mpe" });
    window->clickCentre (*browser->saveAsDialog->saveButton);

    // The file keeps the typed case, while the preset's name is shown upper-cased as MY PAD.
    const auto file = home.userPresets().getChildFile ("My Pad.nbprs");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (browser->saveAsDialog->isVisible());
    auto* saved = manager().currentPreset;
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->name, "MY PAD");
    EXPECT_EQ (saved->kind, userFile);
    EXPECT_EQ (saved->categories, (std::vector<juce::String> { "lead", "mpe" }));
    EXPECT_EQ (browser->presetList->getSelectedRow(), browser->presetModel->indexOf (saved));
    EXPECT_TRUE (browser->saveButton->isEnabled());
    EXPECT_TRUE (browser->deleteButton->isEnabled());
    EXPECT_TRUE (browser->categoriesSelector->selectedCategories.empty()) << "the dialog's choice is not the filter";

    clickDirectory ("USER");
    EXPECT_EQ (namesOf (*browser->presetModel), std::vector<juce::String> { "MY PAD" });
    clickPreset ("MY PAD");
    EXPECT_EQ (browser->packInfoView->nameLabel->getText(), "User Presets");
    EXPECT_EQ (browser->packInfoView->descriptionLabel->getText(), "Your own amazing presets!");
    EXPECT_EQ (browser->packInfoView->countLabel->getText(), "1 presets");
    EXPECT_TRUE (browser->packInfoView->artwork->isVisible());
    EXPECT_FALSE (browser->packInfoView->webButton->isVisible());
    snapshot ("user");

    // SAVE asks first; CANCEL writes nothing.
    auto* volume = processor->parameters.getParameter ("Volume");
    // Changing a parameter makes an overwrite produce different file contents, so the file's text
    // shows whether a write happened.
    volume->setValueNotifyingHost (0.25f);
    const auto before = file.loadFileAsString();
    window->clickCentre (*browser->saveButton);
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    EXPECT_EQ (browser->confirmDialog->messageLabel->getText(), "Are you sure you want to overwrite this preset?");
    EXPECT_EQ (browser->confirmDialog->confirmButton->getButtonText(), "SAVE");
    snapshot ("confirm-overwrite");
    window->clickCentre (*browser->confirmDialog->cancelButton);
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    EXPECT_EQ (file.loadFileAsString(), before);

    window->clickCentre (*browser->saveButton);
    window->clickCentre (*browser->confirmDialog->confirmButton);
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    EXPECT_NE (file.loadFileAsString(), before) << "overwritten";
    EXPECT_EQ (manager().currentPreset->name, "MY PAD");
    // Overwriting replaces the file in place: the folder still holds one preset file.
    EXPECT_EQ (home.userPresets().findChildFiles (juce::File::findFiles, false, "*.nbprs").size(), 1);

    // Save-as under an existing user preset's name asks too; CANCEL returns to the dialog.
    volume->setValueNotifyingHost (0.75f);
    const auto second = file.loadFileAsString();
    // The padded lower-case name is expected to match MY PAD and ask for confirmation, as SAVE
    // does, rather than create a second file.
    saveAs ("  my pad ");
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    EXPECT_TRUE (browser->saveAsDialog->isVisible());
    EXPECT_EQ (browser->confirmDialog->confirmButton->getButtonText(), "SAVE");
    // Cancelling the confirmation leaves the save-as dialog open over an unchanged file.
    window->clickCentre (*browser->confirmDialog->cancelButton);
    EXPECT_TRUE (browser->saveAsDialog->isVisible());
    EXPECT_EQ (file.loadFileAsString(), second);

    window->clickCentre (*browser->saveAsDialog->saveButton);
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    window->clickCentre (*browser->confirmDialog->confirmButton);
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    EXPECT_FALSE (browser->saveAsDialog->isVisible());
    EXPECT_NE (file.loadFileAsString(), second);
    EXPECT_EQ (home.userPresets().findChildFiles (juce::File::findFiles, false, "*.nbprs").size(), 1);
}

// Each refused name keeps the dialog open with a title naming the reason: a slash, a parent-folder
// name, the reserved DEFAULT name, and a blank name.
TEST_F (Browser, ARefusedNameKeepsTheDialogOpenWithItsReason)
{
    const struct
    {
        const char* name;
        const char* reasonContains;
    } refused[] = { { "Deep/Bass", "/" }, { "..", ".." }, { "default", "DEFAULT" }, { "   ", "enter a name" } };

    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.name);
        saveAs (r.name);
        EXPECT_TRUE (browser->saveAsDialog->isVisible());
        EXPECT_TRUE (browser->saveAsDialog->isShowingFailure());
        EXPECT_TRUE (browser->saveAsDialog->titleLabel->getText().contains (r.reasonContains)) << browser->saveAsDialog->titleLabel->getText();
        EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), r.name);
        // The pattern "*" counts every file, so no partial or differently named file may appear
        // either.
        EXPECT_EQ (home.userPresets().findChildFiles (juce::File::findFiles, false, "*").size(), 0);
        if (juce::String (r.name) == "Deep/Bass")
            snapshot ("save-as-refused");
        // Cancelling between cases lets the next saveAs start from a freshly opened dialog.
        window->clickCentre (*browser->saveAsDialog->cancelButton);
    }
}

TEST_F (Browser, DeleteRemovesTheFileAndDisablesSaveAndDelete)
{
    saveAs ("Doomed");
    const auto file = home.userPresets().getChildFile ("Doomed.nbprs");
    ASSERT_TRUE (file.existsAsFile());
    ASSERT_TRUE (browser->deleteButton->isEnabled());

    // DELETE first asks, with its own message and button text. Only the confirm button removes the
    // file.
    window->clickCentre (*browser->deleteButton);
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    EXPECT_EQ (browser->confirmDialog->messageLabel->getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ (browser->confirmDialog->confirmButton->getButtonText(), "DELETE");
    snapshot ("confirm-delete");
    window->clickCentre (*browser->confirmDialog->confirmButton);

    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    // After the deletion nothing is current, so no row is selected and both SAVE and DELETE are
    // disabled.
    EXPECT_EQ (browser->presetList->getSelectedRow(), -1);
    EXPECT_FALSE (browser->saveButton->isEnabled());
    EXPECT_FALSE (browser->deleteButton->isEnabled());
    EXPECT_EQ (browser->presetModel->indexOf (nullptr), -1);
    for (auto* item : browser->presetModel->items)
        EXPECT_NE (item->name, "DOOMED") << "the list was fetched again";

    // A deletion that fails (the file went away behind the browser's back) says why, open.
    saveAs ("Vanishing");
    // The file is removed behind the manager's back, so deleteUserPreset fails and its lastError
    // becomes the dialog's message.
    home.userPresets().getChildFile ("Vanishing.nbprs").deleteFile();
    window->clickCentre (*browser->deleteButton);
    window->clickCentre (*browser->confirmDialog->confirmButton);
    EXPECT_TRUE (browser->confirmDialog->isVisible());
    EXPECT_TRUE (browser->confirmDialog->messageLabel->getText().contains ("no longer exists"));
    window->clickCentre (*browser->confirmDialog->cancelButton);
}

// Presses at the panel's corners and centre, and on the pack view, leave the browser open. Only
// DONE hides it.
TEST_F (Browser, PressesInsideNeverCloseItAndDoneDoes)
{
    for (auto point : { juce::Point<int> (2, 2), juce::Point<int> (600, 400), juce::Point<int> (1198, 410) })
    {
        window->click (*browser, point);
        EXPECT_TRUE (browser->isVisible());
    }
    window->clickCentre (*browser->packInfoView);
    EXPECT_TRUE (browser->isVisible());

    // While a dialog is open it takes every click.
    window->clickCentre (*browser->saveAsButton);
    // With the save-as dialog open, DONE is covered by the dialog and the press does not close the
    // browser.
    window->clickCentre (*browser->doneButton);
    EXPECT_TRUE (browser->isVisible());
    EXPECT_TRUE (browser->saveAsDialog->isVisible());
    window->click (*browser->saveAsDialog, { 5, 5 });
    EXPECT_TRUE (browser->saveAsDialog->isVisible());
    window->clickCentre (*browser->saveAsDialog->cancelButton);

    window->clickCentre (*browser->doneButton);
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (Browser, ShowsTheSelectedPresetEvenWhenItIsNotListed)
{
    // ELECTRICITY (FOUNDATIONS) stays selected while MOTION is listed: no row, the rest follows.
    clickDirectory ("MOTION");
    EXPECT_EQ (browser->presetList->getSelectedRow(), -1);
    EXPECT_EQ (browser->packInfoView->nameLabel->getText(), "Foundations");
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), "ELECTRICITY");
    EXPECT_EQ (manager().currentPreset->name, "ELECTRICITY");

    // DEFAULT leaves the save-as proposal as it was and offers no SAVE or DELETE.
    clickDirectory ("ALL");
    const auto loads = relay->loadRequests;
    clickPreset ("DEFAULT");
    EXPECT_EQ (manager().currentPreset->kind, defaultState);
    // One click on DEFAULT makes exactly one load request through the relay's presetSelected.
    EXPECT_EQ (relay->loadRequests - loads, 1) << "selecting the loaded row again loads nothing more";
    // Loading DEFAULT leaves the proposed save-as name at ELECTRICITY. Being the default state, it
    // has no file to save over or delete.
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), "ELECTRICITY");
    EXPECT_FALSE (browser->saveButton->isEnabled());
    EXPECT_FALSE (browser->deleteButton->isEnabled());
}
