/*
 * The preset browser overlay contains two list boxes (directories and presets) fed borrowed
 * objects through BrowserListBoxModel, a search field, the category filter, four action buttons
 * and two dialogs. All of them report to one delegate, which does the loading, saving and
 * deleting. The delegate pushes state back through setDirectories, setPresets and selectPreset.
 * selectPreset moves the preset list's selection while showingRow is set, so the move is not taken
 * as a new load request. shownPreset is the loaded preset that the highlight and the SAVE and
 * DELETE buttons follow, and askedAbout holds it fixed while a confirmation is open.
 */
#include "ui/editor/browser/PresetBrowser.h"

#include "presets/LetterCase.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetName.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"

#include <algorithm>

namespace
{
double rowsAboveView (juce::ListBox& list)
{
    // Gives the scroll position in rows, as a fraction. For example, a view at y 150 with 30 px
    // rows is 5.0 rows.
    return (double) list.getViewport()->getViewPositionY() / (double) list.getRowHeight();
}
} // namespace

PresetBrowser::PresetBrowser (std::vector<juce::String> designCategories, bool showPackInfo)
    : Overlay (0.85f),
      categoriesSelector (std::make_unique<CategoriesSelector>()),
      packInfoView (std::make_unique<PresetPackInfoView>()),
      directoryList (std::make_unique<juce::ListBox>()),
      presetList (std::make_unique<juce::ListBox>()),
      directoryModel (std::make_unique<BrowserListBoxModel>()),
      presetModel (std::make_unique<BrowserListBoxModel>()),
      searchField (std::make_unique<juce::TextEditor>()),
      saveButton (std::make_unique<juce::TextButton>()),
      saveAsButton (std::make_unique<juce::TextButton>()),
      deleteButton (std::make_unique<juce::TextButton>()),
      doneButton (std::make_unique<juce::TextButton>()),
      confirmDialog (std::make_unique<ConfirmDialog> (this)),
      saveAsDialog (std::make_unique<SaveAsDialog> (this))
{
    categories = std::move (designCategories);
    showsPackInfo = showPackInfo;
    // Without pack info, the view still exists and resized still sizes it, but it is never added.
    if (showsPackInfo)
        addAndMakeVisible (*packInfoView);

    // With no categories, the filter is never added or given its delegate, and computeRows returns
    // 0, so the directory list takes the filter's space.
    if (! categories.empty())
    {
        categoriesSelector->delegate = this;
        categoriesSelector->setCategories (categories);
        // The save-as dialog's own selector gets the same category buttons.
        saveAsDialog->categoriesSelector->setCategories (categories);
        addAndMakeVisible (*categoriesSelector);
    }

    addAndMakeVisible (*searchField);
    searchField->setColour (juce::TextEditor::backgroundColourId, Palette::background.brighter (0.04f));
    searchField->setColour (juce::TextEditor::outlineColourId, Palette::background);
    searchField->setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    searchField->setTextToShowWhenEmpty ("SEARCH...", juce::Colours::grey);
    searchField->setSelectAllWhenFocused (true);
    // Every edit goes to the delegate; filtering the lists is the delegate's work.
    searchField->onTextChange = [this] {
        if (delegate != nullptr)
            delegate->searchTextChanged (searchField->getText());
    };

    // The lists' background is the dark background at 0xB2 over the panel's colour, drawn opaque:
    // the panel lets the page through a little, and the page's knobs showed in a short list.
    const auto listBackground = Palette::accent.darker (2.0f).overlaidWith (Palette::background.withAlpha ((juce::uint8) 0xB2));
    for (auto* list : { directoryList.get(), presetList.get() })
    {
        addAndMakeVisible (*list);
        list->setColour (juce::ListBox::backgroundColourId, listBackground);
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::accent);
    }
    directoryModel->delegate = this;
    presetModel->delegate = this;
    directoryList->setModel (directoryModel.get());
    presetList->setModel (presetModel.get());
    // The preset list accents the loaded preset, not its selection. The directory list keeps the
    // default and accents its selected row.
    presetModel->highlightsSelection = false;

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { saveButton.get(), "SAVE" }, { saveAsButton.get(), "SAVE AS..." }, { deleteButton.get(), "DELETE" }, { doneButton.get(), "DONE" }
    };
    for (const auto& [button, text] : buttons)
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, Palette::background.brighter (0.04f));
        button->setColour (juce::TextButton::buttonOnColourId, Palette::background);
        button->setColour (juce::TextButton::textColourOnId, Palette::accent);
        button->setButtonText (text);
    }
    deleteButton->setColour (juce::TextButton::textColourOnId, Palette::coral);
    doneButton->setColour (juce::TextButton::textColourOnId, juce::Colours::grey);

    // SAVE and DELETE ask first, and askToConfirm records which preset the question is about.
    saveButton->onClick = [this] { askToConfirm (ConfirmDialog::overwriting); };
    deleteButton->onClick = [this] { askToConfirm (ConfirmDialog::deleting); };
    saveAsButton->onClick = [this] { saveAsDialog->setVisible (true); };
    doneButton->onClick = [this] { setVisible (false); };

    // These stay disabled until selectPreset shows a user preset.
    setUserPresetActions (false);
    // The dialogs are added hidden. Listening to them lets the focus return to the list when one
    // closes.
    addChildComponent (*confirmDialog);
    addChildComponent (*saveAsDialog);
    confirmDialog->addComponentListener (this);
    saveAsDialog->addComponentListener (this);
}

PresetBrowser::~PresetBrowser()
{
    confirmDialog->removeComponentListener (this);
    saveAsDialog->removeComponentListener (this);
    for (auto* button : { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() })
        button->setLookAndFeel (nullptr);
    // The models are cleared from the lists, so no list holds a pointer to a model as it is
    // destroyed.
    directoryList->setModel (nullptr);
    presetList->setModel (nullptr);
}

//==============================================================================
void PresetBrowser::setDirectories (std::vector<PresetDirectory*> newDirectories)
{
    // Kept for namesUserPreset, which searches the USER directory's presets.
    directories = newDirectories;
    directoryModel->setItems ({ newDirectories.begin(), newDirectories.end() });
    directoryList->updateContent();
    presetList->updateContent();
    presetList->repaint();
}

void PresetBrowser::setPresets (std::vector<Preset*> presets)
{
    presetModel->setItems ({ presets.begin(), presets.end() });
    directoryList->updateContent();
    presetList->updateContent();
    presetList->repaint();
    packInfoView->refresh();
}

void PresetBrowser::selectPreset (Preset* preset)
{
    // The one-argument form outlines the preset's own categories; the two-argument form lets the
    // caller pass other categories.
    selectPreset (preset, preset != nullptr ? preset->categories : std::vector<juce::String>());
}

void PresetBrowser::selectPreset (Preset* preset, const std::vector<juce::String>& categories)
{
    setShownPreset (preset);
    showRowOf (preset);
    // Only a user file can be saved over or deleted.
    setUserPresetActions (preset != nullptr && preset->kind == userFile);

    for (auto& button : categoriesSelector->buttons)
    {
        // Buttons for the given categories get a white off-state text colour and all others a
        // transparent one. A null preset clears them all.
        const bool outlined = preset != nullptr
                           && std::find (categories.begin(), categories.end(), lowerCase (button->getButtonText())) != categories.end();
        button->setColour (juce::TextButton::textColourOffId, outlined ? juce::Colours::white : juce::Colour (0x00000000));
    }

    if (preset == nullptr)
        return;

    // The pack info follows the shown preset's directory, not the directory list's selection.
    packInfoView->setDirectory (preset->directory);

    // The default state leaves the save-as dialog with its last name and categories.
    if (preset->kind != defaultState)
    {
        saveAsDialog->setName (preset->name);
        saveAsDialog->categoriesSelector->setSelectedCategories (categories);
    }
}

// Only shows the row: its selection does not come back as a request to load the preset, which
// might not be the manager's current one any more (a host may have restored a state meanwhile).
void PresetBrowser::showRowOf (Preset* preset)
{
    // While this flag is set, itemSelected ignores the selection change that selectRow causes.
    const juce::ScopedValueSetter<bool> showing (showingRow, true);
    const int row = presetModel->indexOf (preset);
    // Returns early when the row is already selected, including -1 when nothing is selected.
    if (row == presetList->getSelectedRow())
        return;
    if (row >= 0)
        presetList->selectRow (row);
    else
        presetList->deselectAllRows();
}

void PresetBrowser::setShownPreset (Preset* preset)
{
    shownPreset = preset;
    // Needed because highlightsSelection is off for the preset model, so its accent follows
    // highlightedItem.
    presetModel->highlightedItem = preset;
    presetList->repaint();
}

void PresetBrowser::setUserPresetActions (bool enabled)
{
    saveButton->setEnabled (enabled);
    deleteButton->setEnabled (enabled);
}

//==============================================================================
void PresetBrowser::itemSelected (BrowserListBoxModel* model, PresetObject* item, int)
{
    if (model == directoryModel.get())
    {
        // Another directory's list starts at its first preset, unless the loaded one is in it
        // (selecting its row scrolls to it).
        presetList->deselectAllRows();
        // Scrolls the preset list back to the top.
        presetList->getViewport()->setViewPosition (0, 0);
        // directoryModel holds only directories (see setDirectories), which the cast relies on.
        if (delegate != nullptr)
            delegate->directorySelected (static_cast<PresetDirectory*> (item));
    }
    else if (model == presetModel.get() && ! showingRow)
    {
        auto* preset = static_cast<Preset*> (item);
        // Clicking the loaded preset's own row is let through. Any other row clicked while a
        // dialog is open is undone by selecting the loaded preset's row again.
        if (preset != shownPreset && isAskingTheUser())
        {
            showRowOf (shownPreset); // nothing behind an open dialog loads
            return;
        }
        if (delegate == nullptr)
            return;

        // A preset that fails to load keeps its row selected, so the next key or arrow goes on past
        // it instead of coming back to it; the highlight stays with the loaded preset.
        const auto result = delegate->presetSelected (preset);
        // The notice appears only while the browser is on screen; otherwise the failure shows
        // nothing here.
        if (result.failed())
        {
            if (isShowing())
            {
                // The mode is set before showFailure, because setMode empties the label and
                // showFailure fills it.
                confirmDialog->setMode (ConfirmDialog::notice);
                confirmDialog->showFailure (result.getErrorMessage());
            }
        }
    }
}

void PresetBrowser::favouriteChanged (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouritesChanged (preset);
}

void PresetBrowser::categoriesChanged (std::vector<juce::String> selected)
{
    if (delegate != nullptr)
        delegate->categoriesChanged (std::move (selected));
}

//==============================================================================
void PresetBrowser::askToConfirm (ConfirmDialog::Mode mode)
{
    // Fixes the preset the question is about. If shownPreset changes while the dialog is open, the
    // confirmed action still acts on this one.
    askedAbout = shownPreset;
    confirmDialog->setMode (mode);
    confirmDialog->setVisible (true);
}

void PresetBrowser::confirmed (int mode)
{
    // The result stays ok for modes with nothing to report, so only a failing delete or save
    // reopens this dialog.
    auto result = juce::Result::ok();
    switch (mode)
    {
        case ConfirmDialog::deleting:
            if (delegate != nullptr)
                result = delegate->deletePreset (askedAbout);
            // Nothing is loaded now: SAVE and DELETE would act on a preset that is gone.
            if (result.wasOk())
            {
                setShownPreset (nullptr);
                presetList->deselectAllRows();
                setUserPresetActions (false);
            }
            break;
        case ConfirmDialog::overwriting:
            if (delegate != nullptr)
                result = delegate->savePreset (askedAbout);
            break;
        case ConfirmDialog::overwritingOnSaveAs:
            // The pending save is taken and cleared before saving, so a second confirm cannot save
            // it twice. Its failure shows in the save-as dialog, not here.
            if (pendingSaveAs.has_value())
            {
                const auto [name, chosen] = *pendingSaveAs;
                pendingSaveAs.reset();
                saveUnderNewName (name, chosen);
            }
            break;
        default:
            break;
    }

    // The dialog hid itself in confirm; showFailure reopens it with the reason, still in the mode
    // it was asked in.
    if (result.failed())
        confirmDialog->showFailure (result.getErrorMessage());
}

void PresetBrowser::saveAs (juce::String name, std::vector<juce::String> chosen)
{
    // A name that would overwrite a user preset asks first, keeping the name and categories in
    // pendingSaveAs until the answer.
    if (namesUserPreset (name))
    {
        pendingSaveAs.emplace (name, chosen);
        askToConfirm (ConfirmDialog::overwritingOnSaveAs);
        return;
    }
    saveUnderNewName (name, chosen);
}

void PresetBrowser::saveUnderNewName (const juce::String& name, const std::vector<juce::String>& chosen)
{
    if (delegate == nullptr)
        return;

    const auto result = delegate->savePresetAs (name, chosen);
    // On success the save-as dialog closes; on failure it stays open with the reason.
    if (result.wasOk())
        saveAsDialog->setVisible (false);
    else
        saveAsDialog->showFailure (result.getErrorMessage());
}

bool PresetBrowser::namesUserPreset (const juce::String& name) const
{
    // The file name the preset library would use, as the list shows it.
    const auto listed = upperCase (checkUserPresetName (name, {}).name);
    // Only the USER directory counts, so a factory preset with the same name never triggers the
    // question.
    for (const auto* directory : directories)
        if (directory->packInfo.kind == userDirectoryKind)
            for (const auto* preset : directory->presets)
                if (preset != nullptr && preset->name == listed)
                    return true;
    return false;
}

//==============================================================================
bool PresetBrowser::isAskingTheUser() const
{
    // isShowing rather than isVisible: a dialog counts only while the browser itself is on screen
    // as well.
    return confirmDialog->isShowing() || saveAsDialog->isShowing();
}

void PresetBrowser::visibilityChanged()
{
    if (! isVisible())
        return;

    // The dialogs lie above everything else; an open confirmation above an open save-as dialog.
    // Nothing brings the list above them: it only takes the keyboard when no dialog waits.
    saveAsDialog->toFront (false);
    confirmDialog->toFront (false);
    focusWhatWaits();
}

void PresetBrowser::componentVisibilityChanged (juce::Component& dialog)
{
    // Only a closing dialog moves the focus here; ConfirmDialog takes the focus itself when it
    // opens.
    if (! dialog.isVisible())
        focusWhatWaits();
}

// The keyboard goes to the dialog that waits for an answer (the confirmation over the save-as
// dialog it was asked from), else to the preset list, so the arrow keys move through presets.
void PresetBrowser::focusWhatWaits()
{
    if (confirmDialog->isVisible())
        confirmDialog->takeFocus();
    else if (saveAsDialog->isVisible())
        saveAsDialog->takeFocus();
    else if (presetList->isShowing())
        presetList->grabKeyboardFocus();
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // The panel fill covers the whole browser at alpha 0xE6, with corners 1.5 % of its height.
    g.setColour (Palette::accent.darker (2.0f).withAlpha ((juce::uint8) 0xE6));
    g.fillRoundedRectangle (panelArea.toFloat(), 0.015f * (float) panelArea.getHeight());
}

void PresetBrowser::resized()
{
    // The row height follows the window: the lists keep their scroll position in rows, read
    // before the new bounds can move it.
    const double presetRowsAbove = rowsAboveView (*presetList);
    const double directoryRowsAbove = rowsAboveView (*directoryList);

    const float W = (float) getWidth();
    const float H = (float) getHeight();
    panelArea = getLocalBounds();

    // m is the margin between parts and h is half of it at the outer edges. For example, H = 600
    // gives m = 18 and h = 9.
    const float m = 0.03f * H;
    const float h = m / 2.0f;
    const float L = 0.3f * W;

    packInfoView->setBounds ((int) h, (int) h, (int) (L - m), (int) (H - m));

    // A is the area to the right of the pack view's 30 %, or the whole browser without the pack
    // view.
    const auto A = showsPackInfo ? juce::Rectangle<int> ((int) L, 0, (int) (W - L), (int) H) : getLocalBounds();
    const float Ax = (float) A.getX(), Ay = (float) A.getY(), Aw = (float) A.getWidth(), Ah = (float) A.getHeight();

    // U is the upper 89 % for the search field, lists and filter; the buttons take the rest. R is
    // the preset list's 65 % share, D is the directory column (the rest minus a margin), and S is
    // the search row, 11 % of U.
    const float U = 0.89f * Ah;
    const float R = 0.65f * Aw;
    const float D = Aw - R - m;
    const float S = 0.11f * U;

    const float n = (float) categoriesSelector->computeRows (D);
    // The directory list starts below the search row and ends at (f + 0.11) U, where the filter
    // begins and runs to U, 0.11 U for each of its n rows. For example, n = 2 gives f = 0.67 and
    // the split at 0.78 U.
    const float f = 0.89f - 0.11f * n;

    searchField->setBounds ((int) (Ax + h), (int) (Ay + h), (int) (Aw - m), (int) (S - h));
    directoryList->setBounds ((int) (Ax + h), (int) (Ay + S + h), (int) D, (int) (f * U - h));
    // The preset list spans from the directory list's top down to U, to the right of the directory
    // column.
    presetList->setBounds ((int) (Ax + Aw - R + h), directoryList->getY(), (int) (R - m), (int) (U - S - h));
    categoriesSelector->setBounds ((int) (Ax + h), (int) ((f + 0.11f) * U + Ay + h), (int) D, (int) ((1.0f - (f + 0.11f)) * U - h));

    searchField->applyFontToAllText (EmbeddedFonts::lightFont().withHeight (0.75f * S));

    // A row is a tenth of U, and at least one pixel.
    const int rowHeight = juce::jmax (1, (int) (0.1f * U));
    for (const auto& [list, rowsAbove] : { std::pair (directoryList.get(), directoryRowsAbove), std::pair (presetList.get(), presetRowsAbove) })
    {
        list->setRowHeight (rowHeight);
        // The saved number of rows above the view is multiplied by the new row height. For
        // example, 5 rows at 36 px puts the view at y 180.
        list->getViewport()->setViewPosition (0, juce::roundToInt (rowsAbove * rowHeight));
        // A selected row is then brought back into view if the new sizes moved it off.
        if (list->getSelectedRow() >= 0)
            list->scrollToEnsureRowIsOnscreen (list->getSelectedRow());
    }

    // The four buttons span the search field's width, half a thick line apart (spaced by a
    // quarter of the whole area, the last one would stick out past the panel's edge).
    const float t = thickLineWidth() / 2.0f;
    // For example, with Aw - m = 600 and t = 2, the spacing is 150.5 and each button is 148 wide.
    // The last button then spans 451.5 to 599.5 from the left margin.
    const float spacing = (Aw - m + t) / 4.0f;
    const int buttonWidth = (int) (spacing - t);
    const int buttonHeight = (int) (Ah - U - m);
    const int buttonY = (int) (U + Ay + h);
    juce::TextButton* const order[] = { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() };
    for (int j = 0; j < 4; ++j)
        order[j]->setBounds ((int) (Ax + h + (float) j * spacing), buttonY, buttonWidth, buttonHeight);

    // The dialogs cover the whole browser, as Dialog's backdrop and click blocking expect.
    confirmDialog->setBounds (panelArea);
    saveAsDialog->setBounds (panelArea);
}
