// Every block the builder makes, attached to the instrument's parameter state, drawn at the
// design size and at half of it, normal and dimmed, into one picture for people to look at:
// build/test-output/controls/contact-sheet.png.

#include "ControlsTestSupport.h"

#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/Palette.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
struct Sheet
{
    const char* caption;
    ContainerType type;
    int primary;
    std::string title;
    std::vector<int> linked;
    std::vector<std::string> labels;
    int width, height; // at the design size
    juce::Colour colour;
    std::function<void (UIContainer&)> customise = nullptr;
};

// Each block is rendered onto this colour, and drawnPixels counts pixels unlike it; the sheet
// itself is filled darker, so each block's area stays visible.
const juce::Colour background (0xff1d1d1d);

// The engine parameter's own choice labels, so the list shows exactly the parameter's entries.
std::vector<std::string> choices (Rig& rig, int index)
{
    return rig.parameter (index)->labels;
}

// Fields follow Sheet's order: caption, kind, primary, title, linked, labels, design width and
// height, colour, then an optional customisation. The customisation runs after sizing and before
// attach.
std::vector<Sheet> sheets (Rig& rig)
{
    const auto orange = Palette::orange, green = Palette::green, coral = Palette::coral, yellow = Palette::yellow, accent = Palette::accent;
    // Used alone by some records and captured by value into lambdas that also do other setup.
    const auto titleOff = [] (UIContainer& c) { c.setTitleShown (false); };
    return {
        { "0 fader", ContainerType::Slider, Osc1SquareGain, "Square", {}, {}, 70, 250, accent },
        { "0 fader, icon", ContainerType::Slider, Osc1TriangleGain, "Triangle", {}, {}, 70, 250, accent,
          [] (UIContainer& c) { c.setIcon (new TriangleWaveformPath()); } },
        { "2 knob, connector", ContainerType::Knob, VibratoSpeed, "Vibrato", {}, {}, 110, 95, orange,
          [] (UIContainer& c) { c.designFlags = { false, true }; } },
        { "2 knob, live value", ContainerType::Knob, VibratoAmount, "Amount", {}, {}, 110, 95, orange,
          [] (UIContainer& c) { c.designFlags = { true, false }; } },
        { "2 knob, light", ContainerType::Knob, Volume, "Volume", { Peak }, {}, 110, 95, green },
        { "3 waveform knob", ContainerType::WaveformKnob, Osc2Waveform, "Wave", {}, { "waveform|sin|tri|saw|sqr|duty" }, 165, 95, green },
        { "4 switch", ContainerType::OnOff, Retrigger, "Retrig", {}, {}, 110, 95, orange,
          [] (UIContainer& c) { dynamic_cast<OnOffContainer&> (c).setSquareFace (true); } },
        { "4 switch x2", ContainerType::OnOff, DoubleFilter, "", {}, { "x2", "x2" }, 110, 50, accent, titleOff },
        { "5 switch group", ContainerType::OnOffGroup, Retrigger, "Switches", { ArpeggiatorState, FilterState, DoubleFilter, Retrigger },
          { "RETRIG", "ARP", "FILTER", "X2", "AGAIN" }, 190, 150, coral },
        { "6 bit switches", ContainerType::BitFlagsGroup, UnisonVoiceCount, "Voices", {}, { "1", "2", "4" }, 190, 120, coral },
        { "7 button", ContainerType::SimpleButton, Retrigger, "Randomise", {}, {}, 150, 50, yellow },
        { "8 pad", ContainerType::XYControl, Osc1PulseWidth, "Pad", { Osc2Waveform }, {}, 220, 170, yellow },
        { "9 pad, third parameter", ContainerType::HalvardXYControl, Osc1PulseWidth, "Stop", { Osc2Waveform, ArpeggiatorGate }, {}, 220, 170, green },
        { "10 MIDI pad", ContainerType::XYMidi, Osc1PulseWidth, "Play", { Osc2Waveform, DoubleFilter }, {}, 220, 170, coral },
        { "11 filter pad", ContainerType::Filter, FilterCutoff, "", { FilterResonance }, {}, 300, 190, accent },
        { "13 radio", ContainerType::Radio, ArpeggiatorPlayMode, "Mode", {}, { "Normal", "Up", "Down", "Up/Down", "Random" }, 110, 220, accent,
          [] (UIContainer& c) { dynamic_cast<RadioContainer&> (c).setNarrowButtons (true); } },
        { "13 radio, icons in a row", ContainerType::Radio, FilterType, "", {}, { "lowpass", "hipass", "bandpass", "notch" }, 300, 45, accent,
          [titleOff] (UIContainer& c) {
              // A reference dynamic_cast throws std::bad_cast if a record pairs this customisation
              // with a block of another class.
              auto& radio = dynamic_cast<RadioContainer&> (c);
              radio.setIconMode (true);
              radio.setHorizontal (true);
              titleOff (c);
          } },
        { "13 radio, icons", ContainerType::Radio, LfoWaveform, "Shape", {}, { "sin", "tri", "saw", "isaw", "sqr", "rand" }, 110, 220, green,
          [] (UIContainer& c) { dynamic_cast<RadioContainer&> (c).setIconMode (true); } },
        { "14 meter, output", ContainerType::PeakMeter, Peak, "", {}, {}, 60, 250, green,
          [titleOff] (UIContainer& c) {
              dynamic_cast<PeakMeterContainer&> (c).setMeterOptions (false, true, false, true, true);
              titleOff (c);
          } },
        { "14 meter, LFO", ContainerType::PeakMeter, LfoMeter, "Meter", {}, {}, 60, 250, green,
          [] (UIContainer& c) { dynamic_cast<PeakMeterContainer&> (c).setMeterOptions (false, true, true, false, true); } },
        { "15 lamp", ContainerType::LED, LfoMeter, "LFO", {}, {}, 60, 70, coral },
        { "16 list", ContainerType::DropdownList, UnisonTarget, "Target", {}, {}, 165, 95, coral },
        { "16 list, no arrows", ContainerType::DropdownList, ModWheelDestination1, "Mod. wheel", {}, choices (rig, ModWheelDestination1), 165, 95, yellow,
          [] (UIContainer& c) {
              c.designFlags = { false, true };
              dynamic_cast<DropdownListContainer&> (c).setShowArrows (false);
          } },
        { "24 envelope", ContainerType::ADSR, AmpAttack, "Amplitude", { AmpDecay, AmpSustain, AmpRelease, VelocityAmpLevel }, {}, 440, 250, orange,
          [] (UIContainer& c) { c.setTitleShown (true); } },
    };
}

// A fixture that adds the scene the sheet draws: parameter values away from their defaults, and
// the live values the engine publishes.
class ContactSheetTest : public ControlsTest
{
protected:
    // A few values away from their defaults, and the engine's modulation flags after one block.
    void setScene()
    {
        // Values are plain, in each parameter's own range, and setPlain converts each one to the
        // host's 0..1 value.
        const std::pair<int, float> values[] = {
            { Osc1SquareGain, -6.0f },     { Osc1TriangleGain, -12.0f }, { VibratoAmount, 20.0f },    { Osc2Waveform, 0.35f },
            { Retrigger, 1.0f },           { ArpeggiatorState, 1.0f },   { UnisonVoiceCount, 5.0f },  { ArpeggiatorPlayMode, 3.0f },
            { FilterType, 0.0f },          { LfoWaveform, 2.0f },        { ModWheelDestination1, 3.0f }, { FilterCutoff, 1500.0f },
            { FilterResonance, 9.0f },     { AmpAttack, 250.0f },        { AmpRelease, 1200.0f },     { VelocityAmpLevel, 40.0f },
        };
        for (const auto& [index, value] : values)
            rig.setPlain (index, value);
        // Runs after the values are set, so the engine publishes live values and modulation flags
        // for this scene.
        rig.renderBlock();
    }

    // Live values as the engine publishes them; the activity light takes what it shows.
    void setLiveValues()
    {
        // The values are written straight into the kernel's live slots, as the audio thread would
        // write them. This runs before every build, so each render in the loop reads the same
        // three values.
        rig.kernel().getLiveValues (VibratoAmount)->store (0.6f);
        rig.kernel().getLiveValues (Peak)->store (80.0f);
        rig.kernel().getLiveValues (LfoMeter)->store (0.5f);
    }
};

void caption (juce::Graphics& g, const juce::String& text, int x, int y)
{
    // Captions go in a fixed 300 x 16 box, left-aligned; by JUCE's drawText default, longer text
    // is shortened with an ellipsis.
    g.setColour (juce::Colour (0xff9a9a9a));
    g.setFont (EmbeddedFonts::lightFont().withHeight (14.0f));
    g.drawText (text, x, y, 300, 16, juce::Justification::left);
}

// How many pixels differ from the background: a block that draws nothing has none.
int drawnPixels (const juce::Image& image)
{
    // Whole ARGB colours are compared, so anti-aliased edges also count as drawn.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) != background ? 1 : 0;
    return count;
}
} // namespace

TEST_F (ContactSheetTest, EveryBlockAtFullAndHalfSizeNormalAndDimmed)
{
    setScene();
    const auto all = sheets (rig);
    // Margin separates groups, the images within a group, rows and the sheet's edges.
    const int margin = 16, captionHeight = 20, sheetWidth = 1800;

    // One group per block, side by side: 1x, 1x dimmed, 0.5x, 0.5x dimmed; groups flow in rows.
    struct Placed
    {
        const Sheet* sheet;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    for (const auto& s : all)
    {
        // A group is two full-size images, two half-size ones (half the width, rounded down) and
        // four margins; for a 110-wide knob that is 220 + 110 + 64 = 394.
        const int groupWidth = 2 * s.width + 2 * (s.width / 2) + 4 * margin;
        // A group is placed on a new row if it would pass the right edge of the sheet.
        if (x + groupWidth > sheetWidth)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        placed.push_back ({ &s, x, y });
        x += groupWidth + margin;
        // Row height is the tallest full-size block plus its caption; the half-size images fit
        // within it.
        rowHeight = std::max (rowHeight, captionHeight + s.height);
    }

    // The height is known only after layout: the last row's top, plus its height, plus a bottom
    // margin.
    juce::Image sheet (juce::Image::ARGB, sheetWidth, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff101010));

    for (const auto& p : placed)
    {
        const auto& s = *p.sheet;
        int cx = p.x;
        caption (g, s.caption, cx, p.y);
        // The loop order sets a group's left-to-right order: full, full dimmed, half, half dimmed.
        for (float scale : { 1.0f, 0.5f })
        {
            for (bool dimmed : { false, true })
            {
                // Metrics are set for the scale before building, so the block is made at that
                // size; the fixture's TearDown restores the design metrics.
                editortest::setDesignMetrics (scale);
                setLiveValues();
                // Each of the four renders gets a fresh block, so one render's size or dimming
                // does not carry into the next.
                auto block = rig.build (s.primary, s.title, s.type, s.linked, s.labels);
                ASSERT_NE (block, nullptr) << s.caption;
                // Same order as Rig::make (colour, bounds, attach), with the record's
                // customisation placed just before attach.
                block->setAccentColour (s.colour);
                block->setBounds (0, 0, (int) ((float) s.width * scale), (int) ((float) s.height * scale));
                if (s.customise)
                    s.customise (*block);
                block->attach (rig.state());
                // Dimming is set after attach, and the tick then applies the title colour that
                // dimming marks dirty, so the render shows it.
                block->setDimmed (dimmed);
                tick (*block);

                const auto image = editortest::render (*block, 1.0f, background);
                // More than a fiftieth of the pixels must differ from the background: for a 110 x
                // 95 knob at 1x, more than 209 of 10450.
                EXPECT_GT (drawnPixels (image), image.getWidth() * image.getHeight() / 50) << s.caption << " at " << scale;
                g.drawImageAt (image, cx, p.y + captionHeight);
                // The x position advances by the block's actual width, the truncated scaled width.
                cx += block->getWidth() + margin;
            }
        }
    }

    // The test fails if the picture cannot be saved.
    EXPECT_TRUE (editortest::savePng (sheet, "controls/contact-sheet.png"));
}
