// Pictures of every view in the states it shows, at the editor's smallest, design and largest
// sizes, saved under test-output/gallery/views/ for people to look at, with pixel probes where
// the drawing is fixed: accent colours, dimmed alphas, bar heights.

#include "EditorTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/views/ADSRShape.h"
#include "ui/views/CurveSequencerGrid.h"
#include "ui/views/FilterView.h"
#include "ui/views/GrainsComponent.h"
#include "ui/views/HalvardXYControlView.h"
#include "ui/views/LEDView.h"
#include "ui/views/MultiCurvesComponent.h"
#include "ui/views/PeakMeterView.h"
#include "ui/views/PlovexaViewBackground.h"
#include "ui/views/QuintelWing.h"
#include "ui/views/SimpleCurveView.h"
#include "ui/views/ViewColours.h"
#include "ui/views/XYMidiView.h"

using namespace viewtest;

namespace
{
// One saved picture per entry; drawSheets sets the editor metrics to each scale in turn.
constexpr float scales[] = { 0.5f, 1.0f, 1.2f };

juce::String scaleName (float scale)
{
    return juce::String (scale, 1).replace (".", "_") + "x";
}

// Design pixels at a scale, rounded: 14 at 0.5 is 7, and 1200 at 1.2 is 1440.
int scaled (int designPixels, float scale)
{
    return juce::roundToInt ((float) designPixels * scale);
}

// Tiles of rendered views with captions, saved as one picture.
class Sheet
{
public:
    explicit Sheet (float s) : scale (s) {}

    // Tiles flow left to right and wrap when the next one would pass 1200 design pixels. A new row
    // starts x at exactly the gap, so the x > gap test stops the first tile of a row from
    // wrapping. A tile wider than the limit therefore gets a row of its own instead of leaving an
    // empty one.
    void add (const juce::String& caption, const juce::Image& image)
    {
        // Captions shrink with the scale but never below 10 pixels: at 0.5, 16 would give 8.
        const int captionHeight = std::max (10, scaled (16, scale));
        const int gap = scaled (14, scale);
        if (x > gap && x + image.getWidth() > scaled (1200, scale))
            newRow();
        tiles.push_back ({ caption, image, x, y, captionHeight });
        x += image.getWidth() + gap;
        // The row's height is its tallest tile plus the caption, which newRow uses to place the
        // next row.
        rowHeight = std::max (rowHeight, image.getHeight() + captionHeight);
    }

    void newRow()
    {
        // Called on an empty row, this moves down by the gap alone.
        y += rowHeight + scaled (14, scale);
        x = scaled (14, scale);
        rowHeight = 0;
    }

    // The picture's extent is the farthest tile edge plus one margin to the right and below. The
    // left and top margins come from the starting x and y.
    void save (const juce::String& name) const
    {
        int width = 0, height = 0;
        for (const auto& t : tiles)
        {
            width = std::max (width, t.x + t.image.getWidth());
            height = std::max (height, t.y + t.captionHeight + t.image.getHeight());
        }
        const int margin = scaled (14, scale);
        juce::Image sheet (juce::Image::RGB, width + margin, height + margin, true);
        juce::Graphics g (sheet);
        g.fillAll (Palette::background);
        // captionHeight depends on the scale alone, so the first tile's value is every tile's
        // value.
        g.setFont (EmbeddedFonts::lightFont().withHeight ((float) tiles.front().captionHeight * 0.8f));
        for (const auto& t : tiles)
        {
            g.setColour (juce::Colours::grey);
            // Grey captions sit above each image in a box one margin wider than it, and are not
            // shortened with ellipses.
            g.drawText (t.caption, t.x, t.y, t.image.getWidth() + margin, t.captionHeight, juce::Justification::centredLeft, false);
            g.drawImageAt (t.image, t.x, t.y + t.captionHeight);
        }
        // Saved as, for instance, gallery/views/meters_1_2x.png; a failed write fails the test.
        EXPECT_TRUE (editortest::savePng (sheet, "gallery/views/" + name + "_" + scaleName (scale) + ".png"));
    }

private:
    struct Tile
    {
        juce::String caption;
        juce::Image image;
        int x, y, captionHeight;
    };
    // Declared before x and y, so their initialisers, which scale by it, read a value that is
    // already set.
    float scale;
    int x = scaled (14, scale), y = scaled (14, scale), rowHeight = 0;
    std::vector<Tile> tiles;
};

// One picture per editor size, each filled by `fill (sheet, scale)` with the metrics of that size.
template <typename Fill>
void drawSheets (const juce::String& name, Fill&& fill)
{
    // Metrics are set before the fill builds its views, so each view lays itself out at that size.
    // The loop ends at 1.2, which TearDown undoes.
    for (const float scale : scales)
    {
        editortest::setDesignMetrics (scale);
        Sheet sheet (scale);
        fill (sheet, scale);
        sheet.save (name);
    }
}

class ViewGallery : public editortest::EditorTest
{
protected:
    // Restores the default metrics so later tests do not run at the last gallery scale.
    void TearDown() override { editortest::setDesignMetrics(); }
    // One processor for all tiles of a test, so a value set for one tile stays for the next.
    ViewTestProcessor processor;
};

// Captions indexed by the filter type passed to setFilterType, 0 to 3.
const char* typeNames[] = { "low-pass", "high-pass", "band-pass", "notch" };
} // namespace

TEST_F (ViewGallery, FilterPad)
{
    drawSheets ("filter-pad", [&] (Sheet& sheet, float scale) {
        // The live values feed a second curve from outside the parameters; the cutoff is held in
        // note units through frequencyToNote.
        std::atomic<float> liveCutoff { frequencyToNote (2400.0f) }, liveResonance { 6.0f };
        processor.set ("FilterCutoff", 900.0f);
        processor.set ("FilterResonance", 9.0f);

        // Sixteen tiles per scale: two rows, undimmed then dimmed, each of four types with one or
        // two sections.
        for (const bool dimmed : { false, true })
        {
            for (int type = 0; type < 4; ++type)
                for (int sections = 1; sections <= 2; ++sections)
                {
                    // A fresh pad for each tile, bound to the shared processor, so every pad
                    // starts from the cutoff and resonance set above.
                    BoundPad<FilterView> pad (processor, "FilterCutoff", "FilterResonance", scaled (260, scale), scaled (140, scale));
                    auto& view = pad.view;
                    view.setFilterType (type);
                    view.setSectionCount (sections);
                    view.setLiveValues (&liveCutoff, &liveResonance);
                    view.setDimmed (dimmed);
                    view.repaintIfDirty();
                    const auto image = editortest::render (view);
                    sheet.add (juce::String (typeNames[type]) + (sections == 2 ? " x2" : "") + (dimmed ? ", dimmed" : ""), image);

                    const int w = view.getWidth(), h = view.getHeight();
                    if (type == 1 && sections == 1)
                    {
                        // High-pass at 900 Hz: flat 0 dB at the right, the fill's gradient starts at
                        // the middle line in the full accent (alpha 102 when dimmed), and only the
                        // parameters' curve is drawn when dimmed.
                        const auto top = dimmed ? editortest::over (Palette::accent.withAlpha ((juce::uint8) 102), Palette::background) : Palette::accent;
                        // Probed w/20 in from the right edge and three pixels below the middle
                        // line, with a tolerance of 12.
                        EXPECT_TRUE (editortest::pixelNear (image, w - w / 20, h / 2 + 3, top, 12));
                    }
                    if (type == 0 && sections == 1)
                    {
                        // Low-pass at 1800 Hz, -4 dB: above the parameters' curve (900 Hz), under the
                        // live one (2400 Hz), whose fill is the accent halved; not drawn when dimmed.
                        const int column = juce::roundToInt ((float) w / 11.0f * std::log2 (1800.0f / 12.0f));
                        // It also assumes a 48 dB vertical span with −24 at the bottom, so −4 dB
                        // is 20/48 up: about row 82 at a height of 140.
                        const int row = juce::roundToInt ((float) h * (1.0f - 20.0f / 48.0f));
                        const auto live = editortest::over (ViewColours::halved (Palette::accent, 102), Palette::background);
                        EXPECT_TRUE (editortest::pixelNear (image, column, row, dimmed ? Palette::background : live, 12));
                    }
                }
            sheet.newRow();
        }
    });
}

TEST_F (ViewGallery, Meters)
{
    drawSheets ("meters", [&] (Sheet& sheet, float scale) {
        const int w = scaled (26, scale), h = scaled (140, scale);

        struct MeterCase
        {
            const char* caption;
            bool lfo;
            float value;
            float filledFromBottom; // share of the height, from the bottom up (output meter)
        };
        for (const bool dimmed : { false, true })
        {
            // For output meters, 100, 80 and 60 are 0, −20 and −40 dB, filling 1, 0.625 and 0.25.
            // The LFO cases leave filledFromBottom unused.
            for (const auto& c : { MeterCase { "0 dB", false, 100.0f, 1.0f }, MeterCase { "-20 dB", false, 80.0f, 0.625f },
                                   MeterCase { "-40 dB", false, 60.0f, 0.25f }, MeterCase { "silent", false, 0.0f, 0.0f },
                                   MeterCase { "LFO 0.5", true, 0.5f, 0.0f }, MeterCase { "LFO -1", true, -1.0f, 0.0f },
                                   MeterCase { "LFO 2", true, 2.0f, 0.0f } })
            {
                std::atomic<float> value { c.value };
                PeakMeterView meter;
                if (c.lfo)
                {
                    meter.dBScale = false;
                    meter.bipolar = true;
                }
                // Every tile here is inverted, and the LFO tiles are also linear and bipolar.
                meter.inverted = true;
                meter.values = &value;
                meter.setDimmed (dimmed);
                meter.setSize (w, h);
                const auto image = editortest::render (meter);
                sheet.add (juce::String (c.caption) + (dimmed ? " dim" : ""), image);

                // The bar colour is the accent, dimmed for dimmed tiles; filled is that bar over
                // the strip it covers.
                const auto bar = Palette::dimmedIf (Palette::accent, dimmed);
                const auto strip = editortest::over (Palette::accent.withAlpha ((juce::uint8) 0x26), Palette::background);
                const auto filled = editortest::over (bar, strip);
                if (! c.lfo)
                {
                    // The bar's top edge in rows: −20 dB at height 140 gives 140 × 0.375 = 52.5.
                    // The guards skip probes that would leave the image, such as the strip above a
                    // full 0 dB bar or the bar below the edge when silent.
                    const int edge = juce::roundToInt ((float) h * (1.0f - c.filledFromBottom));
                    if (edge > 1)
                    {
                        EXPECT_TRUE (editortest::pixelNear (image, w / 2, edge - 2, strip)) << c.caption;
                    }
                    if (edge < h - 1)
                    {
                        EXPECT_TRUE (editortest::pixelNear (image, w / 2, edge + 1, filled)) << c.caption;
                    }
                }
                else
                {
                    const float v = juce::jlimit (-1.0f, 1.0f, c.value);
                    // For LFO 0.5 at height 140 the probe is 70 − round(17.5) = 52, half-way
                    // between the centre and the bar's end at 35. LFO 2 is clamped first, so it
                    // probes as 1.
                    const int probe = h / 2 - juce::roundToInt (v * (float) h / 4.0f); // half-way along the bar
                    EXPECT_TRUE (editortest::pixelNear (image, w / 2, probe, filled)) << c.caption;
                    // The strip is probed in the opposite half: at 3h/4 for a rising bar and at
                    // h/4 for a falling one.
                    EXPECT_TRUE (editortest::pixelNear (image, w / 2, v > 0 ? h * 3 / 4 : h / 4, strip)) << c.caption;
                }
            }
            sheet.newRow();
        }

        {
            // The two-bar tile reads both entries and is rendered with 70. The horizontal linear
            // tile then reads only values[1], set to 0.6 after its pointer but before its render.
            std::atomic<float> values[2] = { 90.0f, 70.0f };
            PeakMeterView two;
            two.twoBars = true;
            two.narrow = false;
            two.inverted = true;
            two.values = values;
            two.setSize (scaled (40, scale), h);
            sheet.add ("two bars", editortest::render (two));

            PeakMeterView flat;
            flat.horizontal = true;
            flat.dBScale = false;
            flat.values = values + 1;
            values[1] = 0.6f;
            flat.setSize (scaled (140, scale), scaled (16, scale));
            sheet.add ("horizontal 0.6", editortest::render (flat));

            // Reads values[0], 90.
            PeakMeterView pulse;
            pulse.pulsing = true;
            pulse.values = values;
            pulse.inverted = true;
            pulse.setSize (w, h);
            sheet.add ("pulsing", editortest::render (pulse));
        }

        // Lamps at full, half and no level in green, rendered once plain and once dimmed.
        for (const bool dimmed : { false, true })
        {
            LEDView leds;
            leds.setCount (3);
            leds.levels[0] = 1.0f;
            leds.levels[1] = 0.5f;
            leds.levels[2] = 0.0f;
            leds.setAccentColour (Palette::green);
            leds.setDimmed (dimmed);
            leds.setSize (scaled (22, scale), scaled (66, scale));
            sheet.add (dimmed ? "LEDs dim" : "LEDs", editortest::render (leds));
        }
    });
}

TEST_F (ViewGallery, XYPads)
{
    drawSheets ("xy-pads", [&] (Sheet& sheet, float scale) {
        const int w = scaled (190, scale), h = scaled (140, scale);

        for (const bool dimmed : { false, true })
        {
            // The press goes straight to the view, and the tile is rendered before the release, so
            // the pad is drawn mid-drag. After mouseUp the same view is drawn again at rest.
            BoundPad<XYControlView> plain (processor, "PadX", "PadY", w, h);
            plain.view.setDimmed (dimmed);
            plain.view.mouseDown (mouseAt (plain.view, (float) w * 0.7f, (float) h * 0.35f));
            sheet.add (dimmed ? "pad, dragging, dimmed" : "pad, dragging", editortest::render (plain.view));
            plain.view.mouseUp (mouseAt (plain.view, (float) w * 0.7f, (float) h * 0.35f));
            sheet.add ("pad, at rest", editortest::render (plain.view));

            BoundPad<XYMidiView> midi (processor, "PadX", "PadY", w, h);
            midi.view.setDimmed (dimmed);
            midi.view.setAccentColour (Palette::orange);
            // Set after the pad is bound, so the values reach the view through the BoundPad
            // listener: 3 within 0..10 and 0.4 within −1..1.
            processor.set ("PadX", 3.0f);
            processor.set ("PadY", 0.4f);
            // Hover is shown only in the dimmed pass.
            midi.view.mouseOver = dimmed;
            sheet.add (dimmed ? "MIDI pad, hovered, dimmed" : "MIDI pad", editortest::render (midi.view));
            sheet.newRow();
        }

        for (const bool dimmed : { false, true })
        {
            BoundPad<HalvardXYControlView> halvard (processor, "PadX", "PadY", w, h);
            // stopRange is passed by address and lives exactly as long as this pass's view.
            const auto stopRange = rangeOf ("Stop");
            halvard.view.setStopParameter (&stopRange, nullptr, processor.parameter ("Stop"));
            halvard.view.setDimmed (dimmed);
            halvard.view.setSweep (0.7f);
            sheet.add (dimmed ? "stop pad, dimmed" : "stop pad", editortest::render (halvard.view));
            // A held tile is rendered between press and release. Then the sweep moves to −1 and
            // pulsing starts with the frame counter at 0.
            halvard.view.mouseDown (mouseAt (halvard.view, (float) w * 0.8f, (float) h * 0.3f));
            sheet.add ("stop pad, held", editortest::render (halvard.view));
            halvard.view.mouseUp (mouseAt (halvard.view, (float) w * 0.8f, (float) h * 0.3f));
            halvard.view.setSweep (-1.0f);
            halvard.view.setPulsing (true);
            halvard.view.frameCount = 0;
            sheet.add ("stop pad, pulsing", editortest::render (halvard.view));
        }
    });
}

TEST_F (ViewGallery, CurveDisplays)
{
    drawSheets ("curve-displays", [&] (Sheet& sheet, float scale) {

        for (const bool disabled : { false, true })
        {
            // 480 × 190 design pixels split into 16 step columns.
            const int width = scaled (480, scale), height = scaled (190, scale);
            juce::Component sequencer;
            sequencer.setSize (width, height);
            std::vector<std::unique_ptr<CurveSequencerStep>> steps;
            CurveSequencerGrid grid;
            const float values[16] = { 0.2f, 0.9f, 0.5f, 0.75f, 0.3f, 1.0f, 0.05f, 0.66f, 0.4f, 0.4f, 0.8f, 0.1f, 0.55f, 0.33f, 0.95f, 0.6f };
            for (int i = 0; i < 16; ++i)
            {
                auto step = std::make_unique<CurveSequencerStep> (i, nullptr, nullptr);
                step->value = values[i];
                // nextValue wraps, so step 15 leads into step 0's value.
                step->nextValue = values[(i + 1) % 16];
                // Shapes cycle 0..4, matching the step shape range. Each footer gets its step's
                // shape, colour and disabled state, and colours switch between the accent and a
                // darker accent every four steps.
                step->shape = i % 5;
                step->footer->shape = i % 5;
                step->colour = (i / 4) % 2 == 0 ? Palette::accent : Palette::accent.darker (0.3f);
                step->footer->colour = step->colour;
                step->disabled = disabled;
                step->footer->disabled = disabled;
                // Only step 6 shows a play position.
                if (i == 6)
                {
                    step->playPosition = 0.4f;
                    step->playValue = 0.3f;
                }
                // Columns start at floor(i·width/16) and are ceil(width/16) wide, so rounding
                // leaves no gap between steps. At 0.5, for example, 240 pixels split into 15 each.
                step->setBounds ((int) std::floor (i * width / 16.0), 0, (int) std::ceil (width / 16.0), height);
                sequencer.addAndMakeVisible (*step);
                grid.steps.push_back (step.get());
                // The vector owns the steps; sequencer and grid only point to them.
                steps.push_back (std::move (step));
            }
            grid.disabled = disabled;
            grid.setBounds (0, 0, width, height);
            // Added after the steps, so the grid is drawn on top of them.
            sequencer.addAndMakeVisible (grid);
            const auto image = editortest::render (sequencer);
            sheet.add (disabled ? "curve sequencer, disabled" : "curve sequencer", image);

            // The footers are filled in the step colour (alpha 0x33 when disabled).
            const int footerMiddle = height - juce::roundToInt ((float) height * 0.06f);
            const auto footer = disabled ? editortest::over (Palette::accent.withAlpha ((juce::uint8) 0x33), Palette::background) : Palette::accent;
            EXPECT_TRUE (editortest::pixelNear (image, 1, footerMiddle, footer));
        }
        sheet.newRow();

        // Four bend tiles: linear and bipolar, each plain and dimmed.
        for (const bool dimmed : { false, true })
            for (const bool bipolar : { false, true })
            {
                SimpleCurveView curve;
                std::atomic<float> live { 0.0f }, marker { 0.5f };
                processor.set ("Bend", 0.6f);
                curve.parameter = processor.parameter ("Bend");
                curve.liveValue = &live;
                curve.livePlainValue = -0.3f;
                curve.markerValues = &marker;
                curve.markers[0] = bipolar ? -0.4f : 0.5f;
                curve.bipolar = bipolar;
                curve.setDimmed (dimmed);
                curve.setSize (scaled (130, scale), scaled (130, scale));
                sheet.add (juce::String (bipolar ? "bend, bipolar" : "bend") + (dimmed ? ", dimmed" : ""), editortest::render (curve));
            }

        // Three envelopes: a typical one, every stage at 1, and every stage at 0.
        for (const auto& [a, d, s, r] : { std::array<float, 4> { 0.1f, 0.4f, 0.6f, 0.3f }, std::array<float, 4> { 1.0f, 1.0f, 1.0f, 1.0f },
                                          std::array<float, 4> { 0.0f, 0.0f, 0.0f, 0.0f } })
        {
            ADSRShape shape;
            shape.attack = a;
            shape.decay = d;
            shape.sustain = s;
            shape.release = r;
            shape.setSize (scaled (240, scale), scaled (80, scale));
            const auto image = editortest::render (shape);
            sheet.add ("envelope " + juce::String (a) + "/" + juce::String (d) + "/" + juce::String (s) + "/" + juce::String (r), image);
            // Only the first envelope has a sustain strictly between 0 and 1, so it alone is
            // probed, at 3/10 across and 9/10 down, for text colour at alpha 0x33.
            if (s > 0.0f && s < 1.0f) // inside the plateau's fill
            {
                EXPECT_TRUE (editortest::pixelNear (image, shape.getWidth() * 3 / 10, shape.getHeight() * 9 / 10,
                                                    editortest::over (Palette::text.withAlpha ((juce::uint8) 0x33), Palette::background)));
            }
        }
    });
}

TEST_F (ViewGallery, AnimatedDisplays)
{
    drawSheets ("animated-displays", [&] (Sheet& sheet, float scale) {

        MultiCurvesComponent curves;
        curves.setSize (scaled (260, scale), scaled (110, scale));
        // A fixed elapsed time, so the curves are drawn at the same moment at every scale.
        curves.elapsed = 1234.0f;
        sheet.add ("curves", editortest::render (curves));

        juce::Component wings;
        wings.setSize (scaled (220, scale), scaled (220, scale));
        QuintelWing wing[4];
        for (int i = 0; i < 4; ++i)
        {
            wing[i].wingIndex = i;
            wing[i].value = i < 2 ? 0.2f : 1.5f;
            // Even wings take the left half and odd wings the right, so wings 0 and 2 overlap, as
            // do wings 1 and 3. The first two get 0.2 and the other two 1.5.
            wing[i].setBounds (i % 2 == 0 ? 0 : wings.getWidth() / 2, 0, wings.getWidth() / 2, wings.getHeight());
            wings.addAndMakeVisible (wing[i]);
        }
        sheet.add ("wings", editortest::render (wings));

        juce::Component grainsView;
        grainsView.setSize (scaled (260, scale), scaled (150, scale));
        PlovexaViewBackground background;
        GrainsComponent grains;
        background.setBounds (grainsView.getLocalBounds());
        grains.setBounds (grainsView.getLocalBounds());
        // Twelve grains whose fields step with the index, so the same scene is drawn at every
        // scale.
        for (int i = 0; i < 12; ++i)
            grains.grains.push_back ({ 3000.0f + 4000.0f * (float) (i % 5), 20000.0f + 3000.0f * (float) i, (float) (i - 6) * 1.5f,
                                       i % 4, (float) (i % 3) / 2.0f, 0.5f, 0.1f + 0.07f * (float) i, i % 3 == 0, 0.3f });
        // The background is added first so the grains draw over it; both fill the whole tile.
        grainsView.addAndMakeVisible (background);
        grainsView.addAndMakeVisible (grains);
        sheet.add ("grains", editortest::render (grainsView));
    });
}
