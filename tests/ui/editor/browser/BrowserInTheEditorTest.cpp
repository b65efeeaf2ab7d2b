// The preset browser inside the instrument's editor, in a real window, over four user presets of
// which one is no preset file: what the browser shows as loaded is what SAVE and DELETE act on;
// a dialog keeps the keyboard and stays above the list until it is answered; the list hides the
// page beneath it at every size and keeps its selected row in view; the pack count follows a
// deletion at once; names show in capitals beyond ASCII.

#include "BrowserTestSupport.h"
#include "EditorTestRig.h"
#include "juce/ScopedLocale.h"

#include "presets/DataFolders.h"
#include "presets/PresetListing.h"
#include "presets/PresetManager.h"
#include "processor/SettingsStore.h"
#include "ui/editor/Page.h"
#include "ui/graphics/Palette.h"

#include <map>

#include <sys/stat.h>

using namespace editortest;

namespace
{
const juce::String bass = juce::CharPointer_UTF8 ("B\xc3\x84SS"); // "BÄSS"

void writeUserPreset (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Written in place: JUCE's replaceWithText writes a sibling of a longer name first.
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    out.writeText ("<plist><dict><key>Categories</key><array><string>lead</string></array>"
                   "<key>Volume</key><real>-12</real></dict></plist>", false, false, nullptr);
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

// The smallest, the design and the largest window.
const juce::Point<int> sizes[] = { { 600, 270 }, { 1200, 540 }, { 1440, 648 } };

class BrowserInEditor : public EditorRig
{
protected:
    void SetUp() override
    {
        for (const auto& name : { juce::String ("Mine"), juce::String ("Other"), juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4ss")) })
            writeUserPreset (home.userPresets().getChildFile (name + ".nbprs"));
        home.userPresets().getChildFile ("Broken.nbprs").replaceWithText ("<plist><dict><key>Volume");

        EditorRig::SetUp();
        if (IsSkipped())
            return;
        openAtDesignSize();
        showInAWindow();
        toggleBrowser();
    }

    PresetBrowser& browser() { return *editor->header->presetBrowser; }
    PresetManager& manager() { return processor->getPresetManager(); }
    juce::String loadedName()
    {
        const auto* loaded = manager().getCurrentPreset();
        return loaded != nullptr ? loaded->name : juce::String();
    }

    // The preset rows in view drawn highlighted (the loaded preset's, at most one): the accent
    // between a row's icon and its name.
    juce::String highlighted()
    {
        auto& list = *browser().presetList;
        const auto picture = render (list);
        juce::StringArray names;
        for (int row = 0; row < browser().presetModel->getNumRows(); ++row)
        {
            const auto area = list.getRowPosition (row, true);
            if (rowInView (list, row) && picture.getPixelAt (area.getX() + area.getHeight() + 1, area.getCentreY()) == Palette::accent)
                names.add (browser().presetModel->items[(size_t) row]->name);
        }
        return names.joinIntoString (", ");
    }

    void toggleBrowser() { window->clickCentre (*editor->header->presetNameButton); }
    void clickDirectory (const juce::String& name) { clickRowNamed (*window, *browser().directoryList, *browser().directoryModel, name); }
    void clickPreset (const juce::String& name) { clickRowNamed (*window, *browser().presetList, *browser().presetModel, name); }
    void pressKey (int keyCode) { window->getPeer()->handleKeyPress (juce::KeyPress (keyCode)); }

    static bool hasTheKeyboard (juce::Component& component)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr && (focused == &component || component.isParentOf (focused));
    }

    // A row wholly inside the list's visible part.
    static bool rowInView (juce::ListBox& list, int row)
    {
        return row >= 0 && list.getViewport()->getBounds().contains (list.getRowPosition (row, true));
    }

    void snapshot (const juce::String& name)
    {
        for (const auto size : sizes)
        {
            editor->setSize (size.x, size.y);
            const auto scale = juce::String ((float) size.x / 1200.0f, 1);
            EXPECT_TRUE (savePng (render (browser()), "browser/in-editor-" + name + "-" + scale + "x.png"));
        }
        editor->setSize (1200, 540);
    }
};
} // namespace

// A preset that fails to load is never shown as loaded: the highlight goes back to the loaded
// preset and the reason shows, naming the preset and no folder. SAVE and DELETE go on acting on
// the loaded preset, also after the list was fetched again.
TEST_F (BrowserInEditor, APresetThatFailsToLoadIsNeverShownAsLoaded)
{
    clickDirectory ("USER");
    EXPECT_EQ (namesOf (*browser().presetModel), (std::vector<juce::String> { "BROKEN", bass, "MINE", "OTHER" }));
    clickPreset ("MINE");
    ASSERT_EQ (loadedName(), "MINE");

    clickPreset ("BROKEN");
    EXPECT_EQ (loadedName(), "MINE");
    EXPECT_EQ (manager().getSelectedPreset(), manager().getCurrentPreset());
    EXPECT_EQ (highlighted(), "MINE");
    auto& dialog = *browser().confirmDialog;
    ASSERT_TRUE (dialog.isVisible());
    const auto reason = dialog.messageLabel->getText();
    EXPECT_TRUE (reason.contains ("BROKEN")) << reason;
    EXPECT_FALSE (reason.contains (home.folder.getFullPathName())) << reason;
    EXPECT_EQ (dialog.confirmButton->getButtonText(), "OK");
    EXPECT_FALSE (dialog.cancelButton->isVisible());
    EXPECT_TRUE (hasTheKeyboard (dialog));
    snapshot ("load-failed");
    window->clickCentre (*dialog.confirmButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (hasTheKeyboard (*browser().presetList));

    typeInto (*browser().searchField, "e"); // the list is fetched again
    EXPECT_EQ (highlighted(), "MINE");
    ASSERT_TRUE (browser().deleteButton->isEnabled());
    window->clickCentre (*browser().deleteButton);
    window->clickCentre (*dialog.confirmButton);
    EXPECT_FALSE (home.userPresets().getChildFile ("Mine.nbprs").exists());
    EXPECT_TRUE (home.userPresets().getChildFile ("Broken.nbprs").exists());
}

// A preset that cannot be loaded never becomes the selected one, so the header's arrows, which
// step from the selected preset, step over it while the browser is closed; with the browser open
// they stop there and the browser says why, once: the next click goes past it.
TEST_F (BrowserInEditor, TheArrowsStepOverAPresetThatCannotBeLoaded)
{
    clickDirectory ("USER");
    clickPreset (bass);
    toggleBrowser();
    window->clickCentre (*editor->header->previousButton);
    EXPECT_EQ (loadedName(), "OTHER");
    window->clickCentre (*editor->header->nextButton);
    EXPECT_EQ (loadedName(), bass);

    toggleBrowser();
    auto& dialog = *browser().confirmDialog;
    window->clickCentre (*editor->header->previousButton);
    EXPECT_EQ (loadedName(), bass);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.messageLabel->getText().contains ("BROKEN"));
    window->clickCentre (*dialog.confirmButton);
    window->clickCentre (*editor->header->previousButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (loadedName(), "OTHER");
    EXPECT_EQ (highlighted(), "OTHER");
}

// Down and Up go on from a preset that failed to load, as the arrows do: its reason shows once,
// nothing loads while it shows, and the next key moves past it. The highlight stays on the
// loaded preset meanwhile.
TEST_F (BrowserInEditor, TheKeysStepOverAPresetThatFailsToLoad)
{
    clickDirectory ("USER");
    clickPreset (bass);
    ASSERT_EQ (loadedName(), bass);
    home.userPresets().getChildFile ("Mine.nbprs").replaceWithText ("<plist><dict><key>Volume"); // listed, no longer loads
    auto& dialog = *browser().confirmDialog;

    struct Step
    {
        int key;
        juce::String from, to;
    };
    for (const auto& [key, from, to] : { Step { juce::KeyPress::downKey, bass, "OTHER" }, Step { juce::KeyPress::upKey, "OTHER", bass } })
    {
        ASSERT_EQ (loadedName(), from);
        pressKey (key);
        EXPECT_EQ (loadedName(), from);
        EXPECT_EQ (highlighted(), from);
        ASSERT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.messageLabel->getText().contains ("MINE")) << dialog.messageLabel->getText();
        pressKey (key);
        EXPECT_EQ (loadedName(), from);

        window->clickCentre (*dialog.confirmButton);
        ASSERT_TRUE (hasTheKeyboard (*browser().presetList));
        pressKey (key);
        EXPECT_FALSE (dialog.isVisible()) << key;
        EXPECT_EQ (loadedName(), to) << key;
        EXPECT_EQ (highlighted(), to) << key;
    }
}

// An open confirmation keeps the keyboard, also after the browser was hidden and shown again:
// neither a key nor the header's arrow loads anything behind it. It acts on the preset it asked
// about: when the arrow loaded another preset while the browser was hidden, it refuses.
TEST_F (BrowserInEditor, AnOpenConfirmationKeepsTheKeyboardAndActsOnThePresetItAskedAbout)
{
    clickDirectory ("USER");
    clickPreset ("MINE");
    auto& dialog = *browser().confirmDialog;
    window->clickCentre (*browser().deleteButton);
    ASSERT_TRUE (dialog.isVisible());

    toggleBrowser();
    toggleBrowser();
    ASSERT_TRUE (browser().isVisible());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (hasTheKeyboard (dialog));
    EXPECT_GT (browser().getIndexOfChildComponent (&dialog), browser().getIndexOfChildComponent (browser().presetList.get()));
    pressKey (juce::KeyPress::downKey);
    window->clickCentre (*editor->header->nextButton);
    EXPECT_EQ (loadedName(), "MINE");
    EXPECT_EQ (highlighted(), "MINE");

    toggleBrowser();
    window->clickCentre (*editor->header->nextButton);
    EXPECT_EQ (loadedName(), "OTHER");
    toggleBrowser();
    window->clickCentre (*dialog.confirmButton);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.messageLabel->getText().contains ("Another preset")) << dialog.messageLabel->getText();
    EXPECT_TRUE (home.userPresets().getChildFile ("Mine.nbprs").existsAsFile());
    EXPECT_TRUE (home.userPresets().getChildFile ("Other.nbprs").existsAsFile());

    window->clickCentre (*dialog.cancelButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (hasTheKeyboard (*browser().presetList));
}

// A confirmed deletion that fails shows its reason above the list, naming the preset and not the
// folders; CANCEL then takes the click, not the list row beneath it.
TEST_F (BrowserInEditor, AFailedDeletionShowsItsReasonAboveTheList)
{
    clickDirectory ("USER");
    clickPreset ("MINE");
    home.userPresets().getChildFile ("Mine.nbprs").deleteFile();
    auto& dialog = *browser().confirmDialog;
    window->clickCentre (*browser().deleteButton);
    window->clickCentre (*dialog.confirmButton);

    ASSERT_TRUE (dialog.isVisible());
    const auto reason = dialog.messageLabel->getText();
    EXPECT_TRUE (reason.contains ("MINE") && reason.contains ("no longer exists")) << reason;
    EXPECT_FALSE (reason.contains (home.folder.getFullPathName())) << reason;
    EXPECT_GT (browser().getIndexOfChildComponent (&dialog), browser().getIndexOfChildComponent (browser().presetList.get()));
    snapshot ("delete-failed");

    window->clickCentre (*dialog.cancelButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (loadedName(), "MINE");
    EXPECT_EQ (highlighted(), "MINE");
}

// With a filter that lists nothing, the list's area shows nothing of the page beneath it: the
// same pixels with the page hidden.
TEST_F (BrowserInEditor, TheListHidesThePageBeneathItAtEverySize)
{
    clickDirectory ("USER");
    window->clickCentre (*browser().categoriesSelector->buttons[1]); // BASS
    ASSERT_TRUE (browser().presetModel->items.empty());

    auto& page = *editor->design->pages[0];
    for (const auto size : sizes)
    {
        editor->setSize (size.x, size.y);
        const auto list = editor->getLocalArea (browser().presetList.get(), browser().presetList->getLocalBounds());
        const auto overThePage = render (*editor).getClippedImage (list);
        page.setVisible (false);
        const auto overNothing = render (*editor).getClippedImage (list);
        page.setVisible (true);
        EXPECT_EQ (differingPixels (overThePage, overNothing), 0) << size.x;
        EXPECT_TRUE (savePng (render (*editor), "browser/in-editor-empty-list-" + juce::String ((float) size.x / 1200.0f, 1) + "x.png"));
    }
}

// The row heights follow the window; the loaded preset's row stays in view. Another pack's list
// starts at its first preset; the loaded preset's pack shows its row.
TEST_F (BrowserInEditor, TheSelectedRowStaysInViewAcrossResizesAndPackSwitches)
{
    auto& list = *browser().presetList;
    clickPreset ("REESE");
    ASSERT_EQ (loadedName(), "REESE");
    const int row = list.getSelectedRow();
    ASSERT_GT (row, 20);

    for (const auto size : { sizes[0], sizes[2], sizes[1] })
    {
        editor->setSize (size.x, size.y);
        EXPECT_TRUE (rowInView (list, row)) << size.x;
    }

    clickDirectory ("MOTION");
    EXPECT_EQ (list.getSelectedRow(), -1);
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 0);
    clickDirectory ("LOW END");
    EXPECT_EQ (highlighted(), "REESE");
    EXPECT_TRUE (rowInView (list, list.getSelectedRow()));
}

// The pack view counts the USER presets again after a deletion and after a save.
TEST_F (BrowserInEditor, ThePackCountFollowsDeletesAndSaves)
{
    clickDirectory ("USER");
    clickPreset ("MINE");
    auto& count = *browser().packInfoView->countLabel;
    EXPECT_EQ (count.getText(), "4 presets");

    window->clickCentre (*browser().deleteButton);
    window->clickCentre (*browser().confirmDialog->confirmButton);
    EXPECT_EQ (count.getText(), "3 presets");

    window->clickCentre (*browser().saveAsButton);
    typeInto (*browser().saveAsDialog->nameEditor, "Again");
    window->clickCentre (*browser().saveAsDialog->saveButton);
    EXPECT_EQ (loadedName(), "AGAIN");
    EXPECT_EQ (count.getText(), "4 presets");
}

// "Bäss" lists, loads and is found as BÄSS, whatever the C library's locale.
TEST_F (BrowserInEditor, NamesShowInCapitalsBeyondAscii)
{
    clickDirectory ("USER");
    clickPreset (bass);
    editor->timerCallback();
    EXPECT_EQ (editor->header->presetNameButton->getButtonText(), bass);
    EXPECT_EQ (highlighted(), bass);

    typeInto (*browser().searchField, juce::CharPointer_UTF8 ("b\xc3\xa4"));
    EXPECT_EQ (namesOf (*browser().presetModel), std::vector<juce::String> { bass });
}

namespace
{
// An instance of the plug-in with its editor, as a host keeps one per track; made once what the
// process queued to store is stored, as a track added later finds it.
struct Instance
{
    Instance() { editor.reset (dynamic_cast<Editor*> (processor->createEditor())); }
    ~Instance() { editor = nullptr; }

    Preset* factoryPreset (const juce::String& name) const
    {
        for (auto* preset : processor->getPresetManager().presets)
            if (preset->name == name && preset->kind == archiveEntry)
                return preset;
        ADD_FAILURE() << "no factory preset " << name;
        return nullptr;
    }

    // A click on a preset's star in the browser.
    void star (const juce::String& name, bool on)
    {
        if (auto* preset = factoryPreset (name))
        {
            preset->setFavourite (on);
            editor->favouritesChanged (preset);
        }
    }

    juce::String favourites() const
    {
        juce::StringArray names;
        for (auto* preset : processor->getPresetManager().presets)
            if (preset->favourite)
                names.add (preset->name);
        return names.joinIntoString (", ");
    }

    static bool everythingStored()
    {
        const bool stored = SettingsStore::waitUntilAllStored (30000);
        EXPECT_TRUE (stored);
        return stored;
    }

    const bool storedBefore = everythingStored();
    std::unique_ptr<NimboProcessor> processor = std::make_unique<NimboProcessor>();
    std::unique_ptr<Editor> editor;
};

ino_t inodeOf (const juce::File& file)
{
    struct stat info {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_ino;
}

// The Volume a preset file holds.
float volumeIn (const juce::File& file)
{
    return file.loadFileAsString().fromFirstOccurrenceOf ("<key>Volume</key>", false, false).fromFirstOccurrenceOf ("<real>", false, false).getFloatValue();
}
} // namespace

// Two tracks of one project, each with an instance of its own, open side by side: a star set or
// cleared in one is never undone by the other, which shows it once its timer has run; a star
// stored by another process shows once the browser opens; and an instance that changed nothing
// writes nothing when it closes.
TEST_F (EditorTest, AStarSetOrClearedInOneInstanceIsNeverUndoneByAnother)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    TemporaryHome home;
    Instance().star ("REESE", true);

    Instance a, b;
    a.star ("BELL PLUCK", true);
    b.star ("BRASS STAB", true);
    EXPECT_EQ (Instance().favourites(), "BELL PLUCK, BRASS STAB, REESE");

    a.star ("REESE", false);
    b.star ("ELECTRICITY", true);
    EXPECT_EQ (Instance().favourites(), "BELL PLUCK, BRASS STAB, ELECTRICITY");
    EXPECT_TRUE (runMessageLoopUntil ([&a] { return a.favourites() == "BELL PLUCK, BRASS STAB, ELECTRICITY"; }));

    // Another process clears BELL PLUCK: shown here once the browser opens.
    const auto file = PluginProcessor::settingsOptions().getDefaultFile();
    {
        SettingsFile elsewhere (file, PluginProcessor::settingsOptions());
        const Favourites::Action clear { 0, Favourites::lineOf (*a.factoryPreset ("BELL PLUCK")), false };
        ASSERT_TRUE (elsewhere.update ([&clear] (juce::StringPairArray& values) { values.set ("favourites", Favourites::applied (values["favourites"], clear)); }));
    }
    EXPECT_EQ (a.favourites(), "BELL PLUCK, BRASS STAB, ELECTRICITY");
    a.editor->header->toggleBrowser();
    EXPECT_EQ (a.favourites(), "BRASS STAB, ELECTRICITY");
    a.editor->header->toggleBrowser();

    const auto written = inodeOf (file);
    b.editor = nullptr;
    b.processor = nullptr;
    Instance::everythingStored();
    EXPECT_EQ (inodeOf (file), written) << "closing wrote the file again";
}

// Two files whose names differ only in case, copied in from elsewhere, list under one name. Saved
// under that name, the sound just saved stays current, from the file just written, whatever the
// case of the files; the next SAVE writes that file again and loads nothing else.
TEST_F (EditorTest, TheSoundJustSavedStaysCurrentBesideAFileOfTheSameNameInAnotherCase)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    const std::pair<const char*, const char*> twins[] = { { "bass", "BASS" }, { "BASS", "bass" }, { "Bass", "bASS" } };
    for (const auto& [one, other] : twins)
    {
        SCOPED_TRACE (juce::String (one) + " and " + other);
        TemporaryHome home;
        std::map<juce::String, juce::String> before;
        for (const auto& [name, volume] : { std::pair (one, "-12"), std::pair (other, "-9") })
        {
            const auto file = home.userPresets().getChildFile (juce::String (name) + ".nbprs");
            file.getParentDirectory().createDirectory();
            before[file.getFullPathName()] = juce::String ("<plist><dict><key>Volume</key><real>") + volume + "</real></dict></plist>";
            ASSERT_TRUE (file.replaceWithText (before[file.getFullPathName()]));
        }

        Instance instance;
        auto& manager = instance.processor->getPresetManager();
        auto& volume = *instance.processor->parameters.getParameter ("Volume");
        auto playing = [&volume] { return volume.convertFrom0to1 (volume.getValue()); };
        auto setVolume = [&volume] (float dB) { volume.setValueNotifyingHost (volume.convertTo0to1 (dB)); };

        setVolume (-3.0f);
        ASSERT_TRUE (instance.editor->savePresetAs ("Bass", {}).wasOk());
        auto* saved = manager.getCurrentPreset();
        ASSERT_NE (saved, nullptr);
        const juce::File savedFile (saved->path);
        EXPECT_NEAR (playing(), -3.0f, 0.1f);
        EXPECT_NEAR (volumeIn (savedFile), playing(), 0.001f) << savedFile.getFileName();
        EXPECT_EQ (manager.getSelectedPreset(), saved);

        setVolume (-6.0f);
        ASSERT_TRUE (instance.editor->savePreset (saved).wasOk());
        ASSERT_NE (manager.getCurrentPreset(), nullptr);
        EXPECT_EQ (manager.getCurrentPreset()->path, savedFile.getFullPathName());
        EXPECT_NEAR (playing(), -6.0f, 0.1f);
        EXPECT_NEAR (volumeIn (savedFile), playing(), 0.001f);

        for (const auto& [path, text] : before)
        {
            if (path != savedFile.getFullPathName())
            {
                EXPECT_EQ (juce::File (path).loadFileAsString(), text) << "the other file keeps its own sound";
            }
        }
    }
}

// SAVE writes the loaded preset's own file, by its path, whatever name it was given elsewhere:
// names a typed name could not be (a leading or trailing space, characters the name check
// refuses, control characters, DEFAULT) and one that lists longer than a file name may be (124
// "ß" list as 124 "ẞ", 372 bytes). It keeps the file's categories, writes no other file, and the
// file stays current.
TEST_F (EditorTest, SaveWritesTheLoadedFileWhateverItsName)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    const juce::String names[] = { " lead", "tail ", "a:b", "a..b", "x\\y", "tab\there", juce::String ("bell") + juce::String::charToString (7),
                                   juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\x9f"), 124), "default" };
    TemporaryHome home;
    const auto folder = home.userPresets();
    auto fileOf = [&folder] (const juce::String& name) { return childFile (folder, name + ".nbprs"); };
    for (const auto& name : names)
        writeUserPreset (fileOf (name));

    Instance instance;
    auto& manager = instance.processor->getPresetManager();
    auto& volume = *instance.processor->parameters.getParameter ("Volume");
    float level = -30.0f;
    auto playing = [&volume] { return volume.convertFrom0to1 (volume.getValue()); };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.substring (0, 8));
        const auto file = fileOf (name);
        const auto listed = std::find_if (manager.presets.begin(), manager.presets.end(), [&file] (const Preset* p) {
            return p->kind == userFile && p->path == file.getFullPathName();
        });
        ASSERT_NE (listed, manager.presets.end());
        ASSERT_TRUE (manager.loadPreset (*listed)) << manager.lastError;

        level += 2.0f;
        volume.setValueNotifyingHost (volume.convertTo0to1 (level));
        const auto result = instance.editor->savePreset (manager.getCurrentPreset());
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_NEAR (playing(), level, 0.1f);
        EXPECT_NEAR (volumeIn (file), playing(), 0.001f);
        EXPECT_EQ (PresetListing::fromFile (file).categories, (std::vector<juce::String> { "lead" }));
        ASSERT_NE (manager.getCurrentPreset(), nullptr);
        EXPECT_EQ (manager.getCurrentPreset()->path, file.getFullPathName());
    }
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), (int) std::size (names)) << "no other file written";
}

// The editor in a host on a Turkish desktop, whose locale turns i into İ and I into ı: it opens on
// ELECTRICITY, its category buttons read and filter as in any other locale, the browser shows a
// user's category "LOFI" as lofi, and SAVE writes it so.
TEST_F (EditorTest, NamesAndCategoriesAreTheSameInATurkishLocale)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    TemporaryHome home;
    const auto lofi = home.userPresets().getChildFile ("Lofi Keys.nbprs");
    ASSERT_TRUE (lofi.getParentDirectory().createDirectory());
    ASSERT_TRUE (lofi.replaceWithText ("<plist><dict><key>Categories</key><array><string>LOFI</string><string>Experimental</string>"
                                       "</array><key>Volume</key><real>-12</real></dict></plist>"));
    const ScopedLocale turkish ("tr_TR.UTF-8");
    ASSERT_TRUE (turkish.isSet()) << "neither installed nor made with localedef";

    Instance instance;
    auto& editor = *instance.editor;
    auto& manager = instance.processor->getPresetManager();
    auto& browser = *editor.header->presetBrowser;
    EXPECT_EQ (editor.header->presetNameButton->getButtonText(), "ELECTRICITY");

    std::vector<juce::String> buttons;
    for (auto& button : browser.categoriesSelector->buttons)
        buttons.push_back (button->getButtonText());
    EXPECT_EQ (buttons, (std::vector<juce::String> { "ARPEGGIATOR", "BASS", "DRUM", "EXPERIMENTAL", "FXS", "LEAD", "MPE" }));

    browser.categoriesSelector->buttons[3]->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (manager.selectedCategories, std::vector<juce::String> { "experimental" });
    const auto filtered = manager.getFilteredPresets();
    EXPECT_TRUE (std::any_of (filtered.begin(), filtered.end(), [] (const Preset* p) { return p->name == "LOFI KEYS"; }));

    Preset* keys = nullptr;
    for (auto* preset : filtered)
        if (preset->name == "LOFI KEYS")
            keys = preset;
    ASSERT_NE (keys, nullptr);
    ASSERT_TRUE (editor.presetSelected (keys).wasOk());
    EXPECT_EQ (manager.getCategories (keys), (std::vector<juce::String> { "lofi", "experimental" }));
    const auto result = editor.savePreset (manager.getCurrentPreset());
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    for (const char* category : { "<string>lofi</string>", "<string>experimental</string>" })
        EXPECT_TRUE (lofi.loadFileAsString().contains (category)) << lofi.loadFileAsString();
}
