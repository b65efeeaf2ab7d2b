// The header bar: what its buttons ask of the editor, the preset name with its modified mark,
// the Help button and the update notice once they are known, and the two overlays it switches.

#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "juce/TemporaryHome.h"
#include "presets/PresetManager.h"
#include "processor/NimboProcessor.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/ProductLogo.h"

using namespace editortest;

namespace
{
// What the header asked of its owner, one word per call.
struct Requests : PluginHeaderDelegate
{
    // Each override logs one word, and the ones returning a Result report success. The test then
    // sees exactly which requests the header passed on, and in what order.
    void directorySelected (PresetDirectory*) override { calls.push_back ("directory"); }
    juce::Result presetSelected (Preset*) override { calls.push_back ("preset"); return juce::Result::ok(); }
    juce::Result savePreset (Preset*) override { calls.push_back ("save"); return juce::Result::ok(); }
    juce::Result savePresetAs (juce::String name, std::vector<juce::String>) override
    {
        // The name is part of the entry so the test can check that it is passed on unchanged.
        calls.push_back ("save as " + name.toStdString());
        return juce::Result::ok();
    }
    juce::Result deletePreset (Preset*) override { calls.push_back ("delete"); return juce::Result::ok(); }
    void categoriesChanged (std::vector<juce::String>) override { calls.push_back ("categories"); }
    void searchTextChanged (juce::String) override { calls.push_back ("search"); }
    void favouritesChanged (Preset*) override { calls.push_back ("favourites"); }
    void randomise() override { calls.push_back ("randomise"); }
    void undo() override { calls.push_back ("undo"); }
    void redo() override { calls.push_back ("redo"); }
    void presetBrowserOpened() override { calls.push_back ("opened"); }
    void presetBrowserClosed() override { calls.push_back ("closed"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class Header : public EditorTest
{
protected:
    // The processor exists to supply the preset manager the header reads. The header is wired to
    // that manager and to the recording delegate, then given the 1200 by 52 bar size before any
    // test uses it.
    void SetUp() override
    {
        EditorTest::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
        // Having a logo drawing makes the header show its drawable logo button and leave the image
        // button out, as the last overlay test checks.
        logo = parseProductLogo();
        processor = std::make_unique<NimboProcessor>();
        header = std::make_unique<PluginHeader> (logo.get(), juce::Image(), juce::Image(), productCategories(), true, "vrklbrimtal");
        header->presetManager = &processor->getPresetManager();
        header->delegate = &requests;
        header->setBounds (0, 0, 1200, 52);
    }

    void TearDown() override
    {
        // Teardown runs in reverse order of construction. The window showing the header goes
        // first. Then the header, which points into the processor's preset manager, goes before
        // the processor that owns that manager.
        window = nullptr;
        header = nullptr;
        processor = nullptr;
    }

    static std::vector<juce::String> productCategories() { return { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Lead", "Mpe" }; }

    // Members are destroyed in reverse declaration order, so this outlives the processor and
    // header declared after it.
    TemporaryHome home;
    std::unique_ptr<juce::XmlElement> logo;
    std::unique_ptr<NimboProcessor> processor;
    Requests requests;
    std::unique_ptr<PluginHeader> header;
    std::unique_ptr<DesktopWindow> window;
};
} // namespace

// parseVersion reads up to three numbers split by any non-digit, as "1-4-2" shows. Parts that are
// missing are zero, and text with no digits gives all zeros. std::array compares part by part as
// integers. So 1.10.0 counts as newer than 1.3.0 because 10 > 3, and "1" becomes 1.0.0, which is
// older.
TEST (HeaderVersions, ReadThreeNumbersAndShowTheNoticeOnlyForANewerVersion)
{
    const struct
    {
        const char* text;
        std::array<int, 3> parts;
        bool newer;
    } cases[] = { { "1.3.0", { 1, 3, 0 }, false }, { "1.2.9", { 1, 2, 9 }, false }, { "1.3.1", { 1, 3, 1 }, true },
                  { "1.4.0", { 1, 4, 0 }, true },  { "2.0.0", { 2, 0, 0 }, true },  { "1.10.0", { 1, 10, 0 }, true },
                  { "1", { 1, 0, 0 }, false },     { "x.y.z", { 0, 0, 0 }, false }, { "1-4-2", { 1, 4, 2 }, true } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (parseVersion (c.text), c.parts) << c.text;
        EXPECT_EQ (parseVersion ("1.3.0") < parseVersion (c.text), c.newer) << c.text;
    }
}

TEST_F (Header, ShowsTheHelpButtonAndUpdateNoticeOnceKnown)
{
    // With neither a help address nor a newest version set, refresh leaves both buttons hidden.
    header->refresh();
    EXPECT_FALSE (header->helpButton->isVisible());
    EXPECT_FALSE (header->updateButton->isVisible());

    // Only a web address shows the Help button; it then stays.
    for (const char* address : { "file:///etc/passwd", "javascript:alert(1)", "https://x.example/\"$(reboot)\"" })
    {
        // Addresses that are not plain web ones, including one with quotes and shell characters,
        // leave the Help button hidden.
        header->helpUrl = address;
        header->refresh();
        EXPECT_FALSE (header->helpButton->isVisible()) << address;
    }
    header->helpUrl = "https://vorkal.example/help/brimtal";
    header->refresh();
    EXPECT_TRUE (header->helpButton->isVisible());
    // Once the button has been shown, clearing the address does not hide it again.
    header->helpUrl = {};
    header->refresh();
    EXPECT_TRUE (header->helpButton->isVisible());

    header->newestVersion = "1.3.0";
    header->refresh();
    // A version equal to the running one shows no notice; only a strictly newer one does.
    EXPECT_FALSE (header->updateButton->isVisible());
    header->newestVersion = "1.10.0";
    header->refresh();
    EXPECT_TRUE (header->updateButton->isVisible());
    // The update notice is placed exactly where the app name button sits.
    EXPECT_EQ (header->updateButton->getBounds(), header->appNameButton->getBounds());

    // The update link is built from the product code given to the header's constructor.
    EXPECT_EQ (updatePage ("vrklbrimtal").toString (false), "https://vorkal.example/update/vrklbrimtal");
}

TEST_F (Header, MarksTheModifiedPresetAfterAChange)
{
    auto& manager = processor->getPresetManager();
    header->setPresetName ("BASS");
    EXPECT_EQ (header->presetNameButton->getButtonText(), "BASS");

    // A parameter change raises both flags; the next refresh shows the mark.
    auto& volume = *processor->parameters.getParameter ("Volume");
    // A change made through the host-notifying path is what marks the current preset as changed.
    volume.setValueNotifyingHost (0.3f);
    header->refresh();
    const auto current = manager.getCurrentPreset()->name;
    // The refresh both shows the asterisk before the current preset's name and clears
    // presetChanged, so the flag reads false afterwards.
    EXPECT_EQ (header->presetNameButton->getButtonText(), "*" + current);
    EXPECT_FALSE (manager.presetChanged.load());

    // A load clears the mark.
    auto presets = manager.getFilteredPresets();
    // At least two presets are needed so that loading index 1 is a real switch away from the
    // modified one.
    ASSERT_GT (presets.size(), 1u);
    ASSERT_TRUE (manager.loadPreset (presets[1]));
    header->refresh();
    EXPECT_EQ (header->presetNameButton->getButtonText(), presets[1]->name);
}

// SAVE in the browser saves only over a user preset that is loaded; with none, nothing is
// written under an empty or stale name.
TEST_F (Header, RelaysTheBrowsersRequestsAndSavesOnlyOverAUserPreset)
{
    auto& manager = processor->getPresetManager();
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    ASSERT_NE (manager.getCurrentPreset()->kind, userFile);
    // The preset loaded at start is not a user file. Saving over it fails in the header itself, so
    // nothing reaches the delegate.
    EXPECT_TRUE (header->savePreset (manager.getCurrentPreset()).failed());
    EXPECT_TRUE (requests.calls.empty());

    // Save-as is passed on and its name is remembered in lastSaveAsName.
    EXPECT_TRUE (header->savePresetAs ("My Lead", { "lead" }).wasOk());
    EXPECT_EQ (header->lastSaveAsName, "My Lead");
    // Saving through the manager makes the current preset a user file, and only then is savePreset
    // passed on.
    ASSERT_TRUE (manager.saveUserPreset ("My Lead", { "lead" }));
    ASSERT_EQ (manager.getCurrentPreset()->kind, userFile);
    EXPECT_TRUE (header->savePreset (manager.getCurrentPreset()).wasOk());
    EXPECT_TRUE (header->deletePreset (manager.getCurrentPreset()).wasOk());
    header->categoriesChanged ({ "bass" });
    header->searchTextChanged ("a");
    header->favouritesChanged (nullptr);
    // The header passes even null presets straight to the delegate. All calls land in the order
    // they were made.
    header->presetSelected (nullptr);
    EXPECT_EQ (requests.calls, (Calls { "save as My Lead", "save", "delete", "categories", "search", "favourites", "preset" }));

    // With no delegate, save-as fails and lastSaveAsName keeps the earlier name.
    header->delegate = nullptr;
    EXPECT_TRUE (header->savePresetAs ("Other", {}).failed());
    EXPECT_EQ (header->lastSaveAsName, "My Lead");
}

// Clicks in a window: the logo and the preset name switch their overlays, one at a time; the
// icons ask for randomise, undo and redo.
TEST_F (Header, SwitchesItsOverlaysOneAtATime)
{
    // The overlays are added hidden, covering the area below the 52-pixel bar, as an editor would
    // place them.
    juce::Component editorArea;
    editorArea.setSize (1200, 464);
    editorArea.addAndMakeVisible (*header);
    auto& about = *header->overlaysManager->aboutOverlay;
    auto& browser = *header->presetBrowser;
    for (juce::Component* overlay : std::initializer_list<juce::Component*> { &about, &browser })
    {
        editorArea.addChildComponent (overlay);
        overlay->setBounds (0, 52, 1200, 412);
    }
    window = std::make_unique<DesktopWindow> (editorArea);

    // Opening the about overlay hides the browser without any "closed" request. Only the second
    // click on the preset name reports one, giving opened, opened, closed.
    window->clickCentre (*header->presetNameButton);
    EXPECT_TRUE (browser.isVisible());
    window->clickCentre (*header->logoDrawableButton);
    EXPECT_TRUE (about.isVisible());
    EXPECT_FALSE (browser.isVisible());
    window->clickCentre (*header->appNameButton);
    EXPECT_FALSE (about.isVisible());
    window->clickCentre (*header->presetNameButton);
    window->clickCentre (*header->presetNameButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (requests.calls, (Calls { "opened", "opened", "closed" }));

    // Undo and redo are enabled by hand, since disabled buttons ignore clicks.
    header->undoButton->setEnabled (true);
    header->redoButton->setEnabled (true);
    for (auto* button : { header->diceButton.get(), header->undoButton.get(), header->redoButton.get() })
        window->clickCentre (*button);
    EXPECT_EQ (requests.calls, (Calls { "opened", "opened", "closed", "randomise", "undo", "redo" }));

    // Only the product logo drawing is a child; the image button stands in without one.
    EXPECT_EQ (header->logoButton->getParentComponent(), nullptr);
    // With no logo drawing but an 8 by 8 image, the image button becomes the child and the
    // drawable one is left out.
    PluginHeader noLogo (nullptr, juce::Image (juce::Image::ARGB, 8, 8, true), {}, {}, false, "x");
    EXPECT_EQ (noLogo.logoButton->getParentComponent(), &noLogo);
    EXPECT_EQ (noLogo.logoDrawableButton->getParentComponent(), nullptr);

    const auto image = render (*header);
    EXPECT_TRUE (savePng (image, "editor/header.png"));
    // The window is dropped here because it shows editorArea, a local that goes out of scope
    // before TearDown would reset the window.
    window = nullptr;
}

TEST (HeaderIcons, AreStrokedWhiteIntoTransparentPictures)
{
    juce::Path line;
    line.startNewSubPath (0.0f, 50.0f);
    line.lineTo (100.0f, 50.0f);
    const auto image = renderIconImage (line, 100.0f, 1.5f); // 5 pixels wide
    EXPECT_EQ (image.getWidth(), 100);
    // Rows 48 to 51 around the line at y 50 are opaque white. Row 53 and rows far away are fully
    // transparent, so the stroke stays within a few rows.
    EXPECT_TRUE (pixelNear (image, 50, 50, juce::Colours::white, 0));
    EXPECT_TRUE (pixelNear (image, 50, 48, juce::Colours::white, 0));
    EXPECT_TRUE (pixelNear (image, 50, 51, juce::Colours::white, 0));
    EXPECT_TRUE (pixelNear (image, 50, 53, juce::Colour (0x00000000), 0));
    EXPECT_TRUE (pixelNear (image, 50, 10, juce::Colour (0x00000000), 0));
}
