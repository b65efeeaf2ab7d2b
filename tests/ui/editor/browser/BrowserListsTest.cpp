// The directory and preset lists: rows, colours, icons, stars and selection.

#include "BrowserTestSupport.h"
#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "ui/editor/browser/BrowserListBoxModel.h"
#include "ui/graphics/EmbeddedFonts.h"

#include <memory>

using namespace editortest;

namespace
{
// Stands in for the list's owner and keeps every call it gets, in order, so the tests can check
// what the model reported and what it kept quiet about.
struct RecordingModelDelegate : BrowserListBoxModelDelegate
{
    void itemSelected (BrowserListBoxModel* model, PresetObject* item, int row) override { selections.push_back ({ model, item, row }); }
    void favouriteChanged (Preset* preset) override { favourites.push_back (preset); }

    struct Selection
    {
        BrowserListBoxModel* model;
        PresetObject* item;
        int row;
    };
    std::vector<Selection> selections;
    std::vector<Preset*> favourites;
};

// A small library: the four kinds of directory and three presets of a pack.
class Lists : public EditorTest
{
protected:
    // Builds directories of kinds 0 to 2 with empty names and one of kind 3 named "LOW END", which
    // the three presets belong to.
    Lists()
    {
        for (int kind : { 0, 1, 2 })
            directories.push_back (std::make_unique<PresetDirectory> (kind, juce::String()));
        directories.push_back (std::make_unique<PresetDirectory> (3, "LOW END"));
        auto* pack = directories.back().get();
        // The third name is long enough that a 30-pixel-high light font cannot fit it in the
        // 400-pixel list, which the ellipsis test relies on.
        for (const char* name : { "ROUND BASS", "ACID LINE", "A BASS WITH A NAME FAR TOO LONG FOR ITS ROW, SO IT ENDS IN AN ELLIPSIS" })
            presets.push_back (std::make_unique<Preset> (name, pack, std::vector<juce::String> { pack->name }, std::vector<juce::String> { "bass" }));
    }

    // The skip comes before the list is touched, so a machine without a display never binds the
    // model.
    void SetUp() override
    {
        EditorTest::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
        list.setModel (&model);
        // A 40-pixel row in a 200-pixel list shows five rows, more than any item set here, so
        // spare rows are always on screen.
        list.setRowHeight (40);
        list.setSize (400, 200);
        model.delegate = &delegate;
    }

    // Detaches the list from the model in the body, before any member is destroyed.
    ~Lists() override { list.setModel (nullptr); }

    // Hands out raw pointers; the vectors keep ownership and must outlive the model's items.
    std::vector<PresetObject*> directoryItems() const
    {
        std::vector<PresetObject*> items;
        for (auto& d : directories)
            items.push_back (d.get());
        return items;
    }

    std::vector<PresetObject*> presetItems() const
    {
        std::vector<PresetObject*> items;
        for (auto& p : presets)
            items.push_back (p.get());
        return items;
    }

    // Assumes the row has a component and that it is a BrowserListBoxItem; a spare row can have
    // neither.
    BrowserListBoxItem& rowComponent (int row) { return *dynamic_cast<BrowserListBoxItem*> (list.getComponentForRowNumber (row)); }

    std::vector<std::unique_ptr<PresetDirectory>> directories;
    std::vector<std::unique_ptr<Preset>> presets; // destroyed before their directories
    BrowserListBoxModel model;
    RecordingModelDelegate delegate;
    juce::ListBox list;
};
} // namespace

TEST_F (Lists, RowsAlternateTwoShadesAndTheSelectedRowIsTheAccent)
{
    model.setItems (presetItems());
    const struct
    {
        int row;
        bool selected;
        juce::uint32 colour;
    } cases[] = { { 0, false, 0xFF252525 }, { 1, false, 0xFF2D2D2D }, { 2, false, 0xFF252525 }, { 0, true, 0xFF00B8F8 }, { 1, true, 0xFF00B8F8 } };
    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (image);
        model.paintListBoxItem (c.row, g, 100, 40, c.selected);
        EXPECT_EQ (image.getPixelAt (50, 20).getARGB(), c.colour) << c.row;
        // Column 0 and row 39 lie in the margin, so they must stay fully transparent.
        EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0) << "a one-pixel margin";
        EXPECT_EQ (image.getPixelAt (50, 39).getAlpha(), 0);
    }

    juce::Image beyond (juce::Image::ARGB, 100, 40, true);
    juce::Graphics g (beyond);
    // Row 3 lies past the three items.
    model.paintListBoxItem (3, g, 100, 40, false);
    EXPECT_EQ (beyond.getPixelAt (50, 20).getAlpha(), 0) << "rows beyond the items draw nothing";
}

TEST_F (Lists, IndexOfFindsTheFirstRowOfAnObject)
{
    EXPECT_EQ (model.indexOf (presets[0].get()), -1) << "empty model";
    model.setItems (presetItems());
    EXPECT_EQ (model.getNumRows(), 3);
    EXPECT_EQ (model.indexOf (presets[1].get()), 1);
    EXPECT_EQ (model.indexOf (directories[0].get()), -1);
    // A directory never added, and null, both give -1 like an empty model.
    EXPECT_EQ (model.indexOf (nullptr), -1);
}

TEST_F (Lists, AStarClickFlipsTheFavouriteOnceWithoutSelectingTheRow)
{
    model.setItems (presetItems());
    list.updateContent();
    DesktopWindow window (list);

    auto& row = rowComponent (1);
    EXPECT_EQ (row.item, presets[1].get());
    // The star fills the 40-pixel row less the one-pixel margin on each side.
    EXPECT_EQ (row.button->getBounds(), juce::Rectangle<int> (1, 1, 38, 38));

    window.clickCentre (*row.button);
    EXPECT_TRUE (presets[1]->favourite);
    EXPECT_EQ (presets[1]->tags, (std::vector<juce::String> { "ALL", "LOW END", "FAVOURITES" }));
    EXPECT_EQ (delegate.favourites, std::vector<Preset*> { presets[1].get() });
    EXPECT_TRUE (delegate.selections.empty());
    EXPECT_EQ (list.getSelectedRow(), -1);

    // A second click clears the flag and the delegate is told again, giving two entries.
    window.clickCentre (*row.button);
    EXPECT_FALSE (presets[1]->favourite);
    EXPECT_EQ (presets[1]->tags, (std::vector<juce::String> { "ALL", "LOW END" }));
    EXPECT_EQ (delegate.favourites.size(), 2u);

    // A click on the name selects the row and tells the owner.
    window.click (row, { 200, 20 });
    EXPECT_EQ (list.getSelectedRow(), 1);
    ASSERT_EQ (delegate.selections.size(), 1u);
    EXPECT_EQ (delegate.selections[0].item, presets[1].get());
    EXPECT_EQ (delegate.selections[0].model, &model);
    EXPECT_EQ (delegate.selections[0].row, 1);

    // A cleared selection tells nobody.
    list.deselectAllRows();
    EXPECT_EQ (delegate.selections.size(), 1u);

    // Without a delegate the flag still flips.
    model.delegate = nullptr;
    // With no delegate, the click must still flip the flag without failing.
    window.clickCentre (*rowComponent (0).button);
    EXPECT_TRUE (presets[0]->favourite);
}

TEST_F (Lists, ADirectoryIconTakesNoClickAndItsRowIsSelectedByOne)
{
    model.setItems (directoryItems());
    list.updateContent();
    DesktopWindow window (list);

    for (int row = 0; row < 4; ++row)
    {
        auto& item = rowComponent (row);
        // The icon is disabled, so a click on it falls through to the row and selects it.
        EXPECT_FALSE (item.button->isEnabled());
        window.clickCentre (*item.button);
        EXPECT_FALSE (item.button->getToggleState()) << row;
        EXPECT_EQ (list.getSelectedRow(), row) << "the click selects the row";
    }
    EXPECT_TRUE (delegate.favourites.empty());
    // One selection per row clicked; entry 2 is the third directory, as the rows keep the items'
    // order.
    ASSERT_EQ (delegate.selections.size(), 4u);
    EXPECT_EQ (delegate.selections[2].item, directories[2].get());
}

TEST_F (Lists, RowsShowIconsAndNamesEndingInAnEllipsisWhenTooLong)
{
    model.setItems (presetItems());
    presets[0]->setFavourite (true);
    list.updateContent();
    list.setVisible (true);

    const auto image = render (list);
    EXPECT_TRUE (savePng (image, "browser/list-rows.png"));

    // The favourite star is filled, the other stars only outlined: the star's centre.
    EXPECT_TRUE (pixelNear (image, 20, 22, juce::Colours::white, 40));
    // Row 1's outlined star leaves its centre in the row's own shade, 0xFF2D2D2D.
    EXPECT_TRUE (pixelNear (image, 20, 40 + 22, juce::Colour (0xFF2D2D2D), 40));

    // The long name is cut before the row's right edge with an ellipsis.
    auto& row = rowComponent (2);
    const auto font = EmbeddedFonts::lightFont().withHeight (30.0f);
    // Proves the name is wider than the whole list, so anything drawn at its end must be the
    // ellipsis.
    EXPECT_GT (font.getStringWidthFloat (row.item->name), 400.0f);
    bool textNearTheEnd = false;
    // y 80 to 119 is row 2 at 40 pixels a row; x 370 to 399 is the last 30 pixels of the list.
    for (int y = 80; y < 120; ++y)
        for (int x = 370; x < 400; ++x)
            textNearTheEnd |= image.getPixelAt (x, y).getBrightness() > 0.6f;
    EXPECT_TRUE (textNearTheEnd) << "the ellipsis";

    // Spare rows beyond the items show nothing.
    model.setItems ({ presets[0].get() });
    list.updateContent();
    EXPECT_EQ (rowComponent (0).item, presets[0].get());
    auto* spare = list.getComponentForRowNumber (1);
    // A spare row may have no component, or one that holds no item.
    EXPECT_TRUE (spare == nullptr || dynamic_cast<BrowserListBoxItem*> (spare)->item == nullptr);
}
