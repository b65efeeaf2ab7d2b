#pragma once

// Asks for a new preset's name and categories. Submitting hands both to the delegate, exactly as
// typed and chosen; the dialog stays open until its owner hides it after the save succeeded, or
// shows why the name was not saved (in place of the title, wrapped if long, the typed name kept).

#include "ui/editor/browser/CategoriesSelector.h"
#include "ui/editor/browser/Dialog.h"

#include <memory>

class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;

    // Categories in lower case.
    virtual void saveAs (juce::String name, std::vector<juce::String> categories) = 0;
};

class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog (SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    // With a delegate and a name typed, hands the name and a copy of the chosen categories on.
    void submit();

    // Puts a proposed name in the name field; SAVE follows at once.
    void setName (const juce::String& name);

    // Shows why the typed name was not saved, until the name is edited.
    void showFailure (const juce::String& reason);
    bool isShowingFailure() const;

    // Brings itself and the name field to the front with the keyboard focus when shown; the field
    // selects its text, so typing replaces the proposed name.
    void visibilityChanged() override;
    void takeFocus() override;

    // The panel is the middle 50 % x 40 %, in four rows: title, name, categories, buttons.
    void resized() override;

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    SaveAsDialogDelegate* delegate = nullptr;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> cancelButton;

private:
    void nameChanged();
    void showTitle();

    bool showingFailure = false;
    juce::String failedName; // the name the failure was shown for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsDialog)
};
