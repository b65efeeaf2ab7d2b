#pragma once

// The overlay in which the user browses, filters, loads, stars, saves, saves under a new name and
// deletes presets. From left to right: the pack information view (when the design asks for it),
// a column with the search field, the directory list and the category filter, and the preset
// list; SAVE, SAVE AS..., DELETE and DONE run along the bottom. The two dialogs are hidden
// children that cover the whole browser when shown.
//
// The browser shows the lists it is given, tells its delegate what the user does, and is told
// which preset to show as selected (selectPreset): the loaded one. Its row is the highlighted
// one and SAVE and DELETE act on it. A preset that fails to load is never highlighted (the
// reason shows in the confirmation dialog instead), but its row stays selected: the keys and
// the header's arrows go on from there. A confirmation acts on the preset it asked about. The
// lists hold the preset manager's objects: the owner hands new lists after every save, delete
// and rescan.

#include "ui/editor/Overlay.h"
#include "ui/editor/browser/BrowserListBoxModel.h"
#include "ui/editor/browser/CategoriesSelector.h"
#include "ui/editor/browser/ConfirmDialog.h"
#include "ui/editor/browser/PresetBrowserDelegate.h"
#include "ui/editor/browser/PresetPackInfoView.h"
#include "ui/editor/browser/SaveAsDialog.h"

#include <memory>
#include <optional>
#include <vector>

class PresetBrowser : public Overlay,
                      public BrowserListBoxModelDelegate,
                      public ConfirmDialogDelegate,
                      public SaveAsDialogDelegate,
                      public CategoriesSelectorDelegate,
                      private juce::ComponentListener
{
public:
    // `categories`: the design's preset categories, in design order (none: no category filter).
    // `showsPackInfo`: reserve the left 30 % for the pack information view.
    PresetBrowser (std::vector<juce::String> categories, bool showsPackInfo);
    ~PresetBrowser() override;

    // ALL, USER, FAVOURITES and the packs; once, when the editor is built.
    void setDirectories (std::vector<PresetDirectory*> directories);

    // The presets that pass the current filters, after every change of them. The pack view
    // counts its presets again (one may have been saved or deleted).
    void setPresets (std::vector<Preset*> presets);

    // Shows `preset` (the manager's selected preset) as selected: its row, SAVE and DELETE for a
    // user preset, its categories outlined in the filter, its directory in the pack view and, but
    // for DEFAULT, its name and categories proposed in the save-as dialog. Null shows none.
    void selectPreset (Preset* preset);
    // The same, with the preset's categories as its manager copied them: the manager's
    // background pass may be rewriting the preset's own list meanwhile.
    void selectPreset (Preset* preset, const std::vector<juce::String>& categories);

    // True while a dialog on screen waits for an answer: then no row loads.
    bool isAskingTheUser() const;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // BrowserListBoxModelDelegate
    void itemSelected (BrowserListBoxModel* model, PresetObject* item, int row) override;
    void favouriteChanged (Preset* preset) override;
    // ConfirmDialogDelegate
    void confirmed (int mode) override;
    // SaveAsDialogDelegate
    void saveAs (juce::String name, std::vector<juce::String> categories) override;
    // CategoriesSelectorDelegate
    void categoriesChanged (std::vector<juce::String> categories) override;

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    PresetBrowserDelegate* delegate = nullptr;
    bool showsPackInfo = false;
    std::vector<juce::String> categories;
    PresetButtonLookAndFeel lookAndFeel; // before the buttons, which use it
    std::unique_ptr<PresetPackInfoView> packInfoView;
    std::unique_ptr<juce::ListBox> directoryList;
    std::unique_ptr<juce::ListBox> presetList;
    std::unique_ptr<BrowserListBoxModel> directoryModel;
    std::unique_ptr<BrowserListBoxModel> presetModel;
    std::unique_ptr<juce::TextEditor> searchField;
    std::unique_ptr<juce::TextButton> saveButton, saveAsButton, deleteButton, doneButton;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<SaveAsDialog> saveAsDialog;

private:
    void showRowOf (Preset* preset);
    void componentVisibilityChanged (juce::Component& dialog) override;
    void focusWhatWaits();
    void askToConfirm (ConfirmDialog::Mode mode);
    void saveUnderNewName (const juce::String& name, const std::vector<juce::String>& chosen);
    bool namesUserPreset (const juce::String& name) const;
    void setShownPreset (Preset* preset);
    void setUserPresetActions (bool enabled);

    std::vector<PresetDirectory*> directories;
    Preset* shownPreset = nullptr; // the loaded preset, as last told by selectPreset
    Preset* askedAbout = nullptr;  // the preset the open confirmation asks about
    bool showingRow = false;
    // A save-as waiting for the overwrite to be confirmed.
    std::optional<std::pair<juce::String, std::vector<juce::String>>> pendingSaveAs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
