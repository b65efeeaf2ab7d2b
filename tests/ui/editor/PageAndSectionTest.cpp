// Pages lay their sections out in rows of relative widths and heights; a section lays out its
// title row and the grid of its blocks, and colours them.

#include "EditorTestSupport.h"

#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/editor/NimboDesign.h"

using namespace editortest;
using R = juce::Rectangle<int>;

namespace
{
// A block that binds nothing: what a section places.
struct Block : UIContainer
{
    Block() : UIContainer (nullptr, "BLOCK") {}
    void attach (juce::AudioProcessorValueTreeState&) override {}
};

// A section over `columns`, every cell and alternate filled with a Block.
struct FilledSection
{
    explicit FilledSection (std::vector<SectionColumn> columns) : section (std::move (columns), "Voice", 0xffffa600)
    {
        for (const int index : section.getParameterIndices())
        {
            blocks[index] = std::make_unique<Block>();
            section.addContainer (index, blocks[index].get());
        }
        section.finalise();
    }

    R boundsOf (int index) { return blocks[index]->getBounds(); }

    std::map<int, std::unique_ptr<Block>> blocks;
    Section section;
};

SectionCell cell (int index, float height = 1.0f, float gap = 0.0f, float widthFactor = 1.0f, std::vector<int> alternates = {})
{
    return { index, height, gap, widthFactor, std::move (alternates) };
}

SectionColumn column (float width, std::vector<SectionCell> cells)
{
    return { std::move (cells), width };
}
} // namespace

using PagesAndSections = EditorTest;

TEST_F (PagesAndSections, ThePageGeneralSharesItsWidthByTheSectionsUnits)
{
    NimboDesign design;
    auto& page = *design.generalPage;
    page.setSize (1200, 375);

    const R expected[] = { { 0, 0, 114, 375 }, { 114, 0, 228, 375 }, { 342, 0, 114, 375 }, { 457, 0, 400, 375 }, { 857, 0, 342, 375 } };
    ASSERT_EQ (page.placements.size(), std::size (expected));
    for (size_t i = 0; i < page.placements.size(); ++i)
        EXPECT_EQ (page.placements[i].section->getBounds(), expected[i]) << page.placements[i].section->title;
}

// Row 0 holds a tall section and a short one; row 1 starts under the short one (anchor 1), row
// 2 under row 1's only section (anchor 0). Row 0 counts its smaller height, so the tall section
// reaches down beside row 1.
TEST_F (PagesAndSections, LaterRowsStartUnderTheirAnchorSection)
{
    Section a ({}, "a", 0xff54bd61), b ({}, "b", 0xff54bd61), c ({}, "c", 0xff54bd61), d ({}, "d", 0xff54bd61);
    Page page ({ { &a, 1, 0, 2, 0 }, { &b, 1, 0, 1, 0 }, { &c, 1, 1, 1, 1 }, { &d, 1, 2, 1, 0 } }, "rows");
    EXPECT_EQ (page.totalWidthUnits, 2.0f);
    EXPECT_EQ (page.totalHeightUnits, 3.0f);

    page.setSize (400, 300);
    EXPECT_EQ (a.getBounds(), R (0, 0, 200, 200));
    EXPECT_EQ (b.getBounds(), R (200, 0, 200, 100));
    EXPECT_EQ (c.getBounds(), R (200, 100, 200, 100));
    EXPECT_EQ (d.getBounds(), R (200, 200, 200, 100));
    EXPECT_EQ (d.getBottom(), page.getHeight());
    EXPECT_EQ (a.getParentComponent(), &page);
}

// The design's "VOICE" section at its size in a window of 1200 x 540.
TEST_F (PagesAndSections, ASectionPlacesItsTitleAndBlocksInsideItsMargins)
{
    FilledSection voice ({ column (1, { cell (3), cell (6), cell (2) }), column (1, { cell (5), cell (7), cell (4) }) });
    auto& section = voice.section;
    EXPECT_EQ (section.title, "VOICE");
    section.setSize (228, 375);

    EXPECT_EQ (section.contentBounds, R (4, 2, 220, 371));
    EXPECT_NEAR (section.titleHeight, 34.375f, 1.0e-3f);
    EXPECT_EQ (section.titleLabel->getBounds(), R (4, 2, 220, 34));
    EXPECT_NEAR (section.titleLabel->getFont().getHeight(), 31.25f, 1.0e-3f);
    EXPECT_EQ (section.titleLabel->findColour (juce::Label::textColourId), juce::Colour (0xffffa600));

    const int rows[] = { 36, 148, 260 }, leftColumn[] = { 3, 6, 2 }, rightColumn[] = { 5, 7, 4 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (voice.boundsOf (leftColumn[i]), R (4, rows[i], 111, 113));
        EXPECT_EQ (voice.boundsOf (rightColumn[i]), R (114, rows[i], 111, 113));
    }
    for (auto& [index, block] : voice.blocks)
    {
        EXPECT_EQ (block->accentColour, juce::Colour (0xffffa600));
        EXPECT_EQ (block->getParentComponent(), &section);
        EXPECT_TRUE (block->isVisible());
    }

    // Half transparent at the top, nearly gone at the bottom, over the editor's background.
    const auto image = render (section);
    EXPECT_TRUE (pixelNear (image, 2, 2, over (juce::Colour (0x36ffa600), juce::Colour (0xff1d1d1d)), 3));
    EXPECT_TRUE (pixelNear (image, 0, 200, juce::Colour (0xff1d1d1d), 0)) << "no outline";
}

TEST_F (PagesAndSections, WideCellsGapsAlternatesAndAHiddenTitle)
{
    // The envelope section's grid: a block over all four columns, the others 2 units down.
    FilledSection envelope ({ column (1, { cell (50, 2, 0, 4), cell (54) }), column (1, { cell (55, 1, 2) }), column (1, { cell (56, 1, 2) }),
                              column (1, { cell (57, 1, 2) }) });
    envelope.section.setSize (400, 300);
    const auto content = envelope.section.contentBounds;
    EXPECT_EQ (envelope.boundsOf (50).getX(), content.getX());
    EXPECT_EQ (envelope.boundsOf (50).getWidth(), content.getWidth() + 1);
    EXPECT_EQ (envelope.boundsOf (55).getY(), envelope.boundsOf (54).getY());

    // An alternate shares its cell's bounds and starts hidden.
    FilledSection rate ({ column (1, { cell (26, 1, 0, 1, { 25 }) }) });
    rate.section.setSize (120, 200);
    EXPECT_EQ (rate.boundsOf (25), rate.boundsOf (26));
    EXPECT_FALSE (rate.blocks[25]->isVisible());
    EXPECT_TRUE (rate.blocks[26]->isVisible());
    EXPECT_EQ (rate.blocks[25]->accentColour, juce::Colour (0xffffa600));

    rate.section.titleHidden = true;
    rate.section.resized();
    EXPECT_EQ (rate.section.titleHeight, 0.0f);
    EXPECT_EQ (rate.boundsOf (26).getY(), rate.section.contentBounds.getY());
    EXPECT_FALSE (rate.section.titleLabel->isVisible());
}

// A section that carries a power switch and a lamp in its title row.
TEST_F (PagesAndSections, ATitleRowSwitchAndLampSitInTheCorners)
{
    Section section ({ column (1, { cell (9) }) }, "lfo", 0xff54bd61);
    section.switchParameter = 60;
    section.hasSwitch = true;
    section.ledParameter = 72;
    EXPECT_EQ (section.getParameterIndices(), (std::vector<int> { 60, 72, 9 }));

    OnOffContainer power (nullptr, "STATE", {});
    LEDContainer lamp (nullptr, "LAMP");
    Block cell;
    section.addContainer (60, &power);
    section.addContainer (72, &lamp);
    section.addContainer (9, &cell);
    section.finalise();
    section.setSize (300, 300);

    EXPECT_EQ (section.switchContainer, &power);
    EXPECT_EQ (section.ledContainer, &lamp);
    EXPECT_EQ (section.containers.size(), 1u);
    EXPECT_FALSE (power.showTitle);
    EXPECT_TRUE (power.lookAndFeel.powerIcon && power.lookAndFeel.drawIcon);
    EXPECT_TRUE (power.lookAndFeel.onText.isEmpty() && power.lookAndFeel.offText.isEmpty());
    EXPECT_FALSE (lamp.showTitle);

    const int t = (int) section.titleHeight;
    EXPECT_EQ (power.getBounds(), R (0, section.contentBounds.getY(), t, t));
    EXPECT_EQ (lamp.getBounds(), R (300 - t, section.contentBounds.getY(), t, t));
    EXPECT_EQ (power.accentColour, juce::Colour (0xff54bd61));
    EXPECT_EQ (lamp.accentColour, juce::Colour (0xff54bd61));
}

// The background image follows the section's size and colour: after each change the section
// draws what a section built with them draws.
TEST_F (PagesAndSections, ASectionsBackgroundFollowsItsSizeAndColour)
{
    const auto columns = [] { return std::vector<SectionColumn> { column (1, { cell (0) }), column (1, { cell (1) }) }; };

    FilledSection changing (columns());
    changing.section.setSize (300, 200);
    render (changing.section);

    struct Case
    {
        int width, height;
        juce::uint32 colour;
    };
    for (const auto& c : { Case { 240, 160, 0xffffa600 }, Case { 240, 160, 0xff54bd61 }, Case { 320, 90, 0xff54bd61 } })
    {
        changing.section.colour = c.colour;
        changing.section.setSize (c.width, c.height);
        FilledSection fresh (columns());
        fresh.section.colour = c.colour;
        fresh.section.setSize (c.width, c.height);
        EXPECT_EQ (pixelsOf (render (changing.section)), pixelsOf (render (fresh.section))) << c.width << " x " << c.height;
        // Drawn at twice the pixels, the gradient is drawn directly, as sharp as at one.
        EXPECT_EQ (pixelsOf (render (changing.section, 2.0f)), pixelsOf (render (fresh.section, 2.0f)));
    }
}
