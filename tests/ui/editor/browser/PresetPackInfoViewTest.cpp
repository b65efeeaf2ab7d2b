// The pack information view at the left of the browser.

#include "EditorTestSupport.h"

#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "ui/editor/browser/PresetPackInfoView.h"

#include <memory>

using namespace editortest;

namespace
{
// Builds a directory whose pack name is the lower-cased given name, so a label showing "low end"
// can only have come from packInfo and not from the directory's own name; the artwork is a blank
// 64 x 64 RGB image, present only when withImage is set.
std::unique_ptr<PresetDirectory> pack (const char* name, const char* url, bool withImage)
{
    auto directory = std::make_unique<PresetDirectory> (3, name);
    directory->packInfo.packName = juce::String (name).toLowerCase();
    directory->packInfo.packDescription = "What the pack holds.";
    directory->packInfo.webURL = juce::URL (url);
    if (withImage)
        directory->image = juce::Image (juce::Image::RGB, 64, 64, true);
    return directory;
}

using PackInfoView = EditorTest;
} // namespace

// At 343 x 523, the font heights scale with a tenth of the height, 52.3. The count label is the
// lower half of the name label: 17 + 104 / 2 = 69, with a height of 52. The link button is 18
// pixels square and ends one pixel inside the artwork's lower-right corner: 98 + 18 = 116 against
// 21 + 96 = 117.
TEST_F (PackInfoView, LaysOutArtworkLinkAndTextsFromItsSize)
{
    PresetPackInfoView view;
    view.setSize (343, 523);

    EXPECT_EQ (view.artwork->getBounds(), juce::Rectangle<int> (21, 21, 96, 96));
    EXPECT_EQ (view.webButton->getBounds(), juce::Rectangle<int> (98, 98, 18, 18));
    EXPECT_EQ (view.nameLabel->getBounds(), juce::Rectangle<int> (121, 17, 203, 104));
    EXPECT_EQ (view.countLabel->getBounds(), juce::Rectangle<int> (121, 69, 203, 52));
    EXPECT_EQ (view.descriptionLabel->getBounds(), juce::Rectangle<int> (17, 121, 308, 318));
    EXPECT_NEAR (view.nameLabel->getFont().getHeight(), 0.9f * 52.3f, 0.01f);
    EXPECT_NEAR (view.descriptionLabel->getFont().getHeight(), 0.6f * 52.3f, 0.01f);
    EXPECT_EQ (view.countLabel->findColour (juce::Label::textColourId), juce::Colour (0xFF00B8F8));
}

TEST_F (PackInfoView, ShowsTheDirectoryAndCountsItsPresetsWithoutTouchingThem)
{
    auto lowEnd = pack ("LOW END", "https://vorkal.example/brimtal/packs/low-end", true);
    auto bare = pack ("BARE", "", false);
    Preset one ("ROUND BASS", lowEnd.get(), { "LOW END" }, {});
    // The Preset above already listed itself, so the list holds two entries and one of them is
    // null; the count "1 presets" shows that null entries are skipped.
    lowEnd->presets.push_back (nullptr);

    PresetPackInfoView view;
    view.setSize (343, 523);
    view.setDirectory (lowEnd.get());
    // The view keeps a pointer to the directory's own packInfo rather than a copy of it.
    EXPECT_EQ (view.packInfo, &lowEnd->packInfo);
    EXPECT_EQ (view.nameLabel->getText(), "low end");
    EXPECT_EQ (view.countLabel->getText(), "1 presets");
    EXPECT_EQ (view.descriptionLabel->getText(), "What the pack holds.");
    EXPECT_TRUE (view.artwork->isVisible());
    EXPECT_TRUE (view.webButton->isVisible());
    EXPECT_EQ (view.webUrl.toString (false), "https://vorkal.example/brimtal/packs/low-end");
    EXPECT_EQ (lowEnd->presets.size(), 2u) << "the directory's list is only read";
    // Drops the null entry again, so lowEnd holds only its one real preset when it is shown later.
    lowEnd->presets.pop_back();

    // No image, no presets, no address: no artwork, no count, no link.
    view.setDirectory (bare.get());
    EXPECT_FALSE (view.artwork->isVisible());
    EXPECT_EQ (view.countLabel->getText(), "");
    EXPECT_FALSE (view.webButton->isVisible());

    // Showing a linked pack again makes the button visible, so visibility is worked out anew on
    // each setDirectory call.
    view.setDirectory (lowEnd.get());
    EXPECT_TRUE (view.webButton->isVisible());
    EXPECT_EQ (view.webUrl.toString (false), "https://vorkal.example/brimtal/packs/low-end");

    // An address that would not open (not http or https, or shell characters) offers no link.
    for (const char* address : { "file:///usr/bin/xterm", "https://vorkal.example/$(id)" })
    {
        // Each refused address gets its own directory, which lives only for its own turn of the
        // loop.
        auto odd = pack ("ODD", address, false);
        view.setDirectory (odd.get());
        EXPECT_FALSE (view.webButton->isVisible()) << address;
    }
}
