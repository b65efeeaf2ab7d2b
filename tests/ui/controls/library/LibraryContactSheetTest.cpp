// Every block the builder makes, codes 0 to 32, attached to the fixture's parameter state with
// live values as the engine would publish them, drawn at the design size and at half of it,
// normal and dimmed, into one picture for people to look at:
// build/test-output/controls/library-contact-sheet.png.

#include "LibraryControlsTestSupport.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/controls/TableCurvePanel.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"


using namespace librarytest;
using namespace LibraryIndex;

namespace
{
// Backdrop each block is rendered over; drawnPixels counts pixels that differ from it by more than
// 12, and it is lighter than the sheet's 0xff101010 fill, so each tile's extent stays visible.
const juce::Colour background (0xff1d1d1d);

class LibraryContactSheetTest : public LibraryControlsTest
{
protected:
    // Values and live readings that show each block doing what it is for.
    void setScene()
    {
        // Plain values in each parameter's own units: the crossover moves from its defaults of 200
        // and 2000 Hz to 250 and 3000 Hz, and BendMode 1 reads as Bipolar.
        const std::pair<int, float> values[] = {
            { CrossoverLow, 250.0f }, { CrossoverHigh, 3000.0f }, { LowPassFrequency, 4000.0f }, { HighPassFrequency, 200.0f },
            { Bend, 0.5f }, { BendMode, 1.0f }, { PhaserFrequency, 1200.0f }, { SampleReverse, 0.0f }, { LoopMode, 0.0f },
        };
        for (const auto& [index, value] : values)
            rig.setPlain (index, value);
    }

    void setLiveValues()
    {
        // Each list fills the first slots of that index's live block, so it must not be longer
        // than the count the parameter list declares (five for CompressorDisplay, six for
        // BandLevels, two for Step1). Filter frequencies are written as notes, not hertz. Step1's
        // output is 0.625 + 0.4 × (0.375 − 0.625) = 0.525.
        const std::pair<int, std::vector<float>> live[] = {
            { Level, { 0.45f } },
            { LowPassFrequency, { frequencyToNote (2500.0f) } },
            { LowPassResonance, { 9.0f } },
            { HighPassFrequency, { frequencyToNote (300.0f) } },
            { HighPassResonance, { 3.0f } },
            { Bend, { 0.9f } },
            { BendMarkers, { 0.6f } },
            { TablePosition, { 0.4f } },
            { TableWarp, { 0.2f } },
            { CompressorDisplay, { -24.0f, 0.25f, 6.0f, 72.0f, 4.0f } },
            { DynamicsLevel, { -18.0f } },
            { BandLevels, { -30.0f, -22.0f, -15.0f, -8.0f, -42.0f, -36.0f } },
            { WingDisplay, { 0.3f, 0.7f, 450.0f, 100.0f } },
            { Meter, { 0.7f } },
            { Step1, { 6.4f, 0.525f } }, // on step 7's line from 0.625 to 0.375
        };
        for (const auto& [index, floats] : live)
            for (std::size_t k = 0; k < floats.size(); ++k)
                rig.live (index)[k].store (floats[k]);
    }
};

// Grey text in the embedded light font at 14 px, left-aligned in a 400 by 16 box at (x, y).
void caption (juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour (juce::Colour (0xff9a9a9a));
    g.setFont (EmbeddedFonts::lightFont().withHeight (14.0f));
    g.drawText (text, x, y, 400, 16, juce::Justification::left);
}

int drawnPixels (const juce::Image& image)
{
    return editortest::pixelsDifferingFrom (image, image.getBounds(), background, 12);
}
} // namespace

TEST_F (LibraryContactSheetTest, EveryCodeAtFullAndHalfSizeNormalAndDimmed)
{
    setScene();
    const auto records = everyCode();
    // Cycled by position: code 7 takes 7 % 6 = 1, green.
    const juce::Colour colours[] = { Palette::accent, Palette::green, Palette::orange, Palette::coral, Palette::yellow, Palette::purple };
    const int margin = 16, captionHeight = 20, sheetWidth = 2000;

    struct Placed
    {
        std::size_t code;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    for (std::size_t code = 0; code < records.size(); ++code)
    {
        const auto& r = records[code];
        // Four tiles, two at full width and two at half, each followed by a margin: a 70-wide
        // slider reserves 140 + 70 + 64 = 274.
        const int groupWidth = 2 * r.width + 2 * (r.width / 2) + 4 * margin;
        if (x + groupWidth > sheetWidth)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        placed.push_back ({ code, x, y });
        x += groupWidth + margin;
        // The tallest full-size tile plus its caption; the half-size tiles fit under it.
        rowHeight = std::max (rowHeight, captionHeight + r.height);
    }

    // The first pass fixed every tile's position, so the height follows from the last row.
    juce::Image sheet (juce::Image::ARGB, sheetWidth, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff101010));

    WaveSource waves;
    for (const auto& p : placed)
    {
        const auto& r = records[p.code];
        int cx = p.x;
        caption (g, juce::String ((int) p.code) + " " + r.title + "  (normal, dimmed; at 1x and 0.5x)", cx, p.y);
        // Same order as the caption: full size normal and dimmed, then half size normal and
        // dimmed.
        for (float scale : { 1.0f, 0.5f })
            for (bool dimmed : { false, true })
            {
                // Set before the block is made. It is reset once the sheet is drawn, and again by
                // TearDown if an assertion ends the test early.
                editortest::setDesignMetrics (scale);
                // The rig is shared by every tile, so the readings are written again before each
                // block is made.
                setLiveValues();
                auto block = rig.make (r);
                // ASSERT leaves the test here, so a code the builder cannot make leaves no picture
                // saved.
                ASSERT_NE (block, nullptr) << p.code;
                block->setAccentColour (colours[p.code % std::size (colours)]);
                // Truncates the same way the layout halves: 165 at 0.5 gives 82.
                block->setBounds (0, 0, (int) ((float) r.width * scale), (int) ((float) r.height * scale));
                // Every table panel reads the one shared wave table; attachTo marks it changed for
                // each new window.
                if (auto* panel = dynamic_cast<TableCurvePanel*> (block.get()))
                    waves.attachTo (*panel->window);
                OstrelFiller filler;
                if (auto* composite = dynamic_cast<OstrelContainer*> (block.get()))
                {
                    // The panel shows the rows an owner chooses; nothing in the editor chooses any.
                    filler.fill (*composite, { { composite->knobs[0].get(), 3, "Level", { 0.0f, -12.0f, 12.0f, " dB" } },
                                               { composite->scaleSelector.get(), 3, "Scale", { 0.5f, 0.0f, 1.0f, "" } },
                                               { composite->onOffSwitch.get(), 2, "Amount", { 0.25f, 0.0f, 100.0f, "%" } } });
                    // The rig keeps OstrelLevel from the previous tile, which ended at 0.75;
                    // passing through 0.5 first makes every tile see a change to 0.75.
                    rig.setPlain (OstrelLevel, 0.5f);
                    rig.setPlain (OstrelLevel, 0.75f);
                }
                block->setDimmed (dimmed);
                tick (*block);
                tick (*block);

                const auto image = editortest::render (*block, 1.0f, background);
                // More than 1% of the tile must differ from the backdrop, so a 70 by 200 slider
                // needs over 140 pixels. EXPECT lets the rest of the sheet still be drawn and
                // saved.
                EXPECT_GT (drawnPixels (image), image.getWidth() * image.getHeight() / 100) << p.code << " at " << scale << " draws next to nothing";
                g.drawImageAt (image, cx, p.y + captionHeight);
                cx += block->getWidth() + margin;
            }
    }

    // Back to the design size before saving, so later code starts unscaled.
    editortest::setDesignMetrics();
    ASSERT_TRUE (editortest::savePng (sheet, "controls/library-contact-sheet.png"));
}
