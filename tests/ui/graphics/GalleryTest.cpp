// The gallery: every look-and-feel state and every icon drawn at 0.5x, 1x and 1.2x of the editor's
// design size into build/test-output/gallery/, for people to look at, with pixel probes at the
// colours the design fixes.

#include "EditorTestSupport.h"
#include "PageSelectorStyle.h"

#include "engine/parameters/Parameter.h"
#include "ui/graphics/ButtonLookAndFeel.h"
#include "ui/graphics/ComboBoxLookAndFeel.h"
#include "ui/graphics/CustomSlider.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/PresetButtonLookAndFeel.h"
#include "ui/graphics/SliderLookAndFeel.h"
#include "ui/graphics/WheelLookAndFeel.h"

#include <functional>
#include <memory>

namespace
{
using namespace editortest;

// Both the sheet's fill and the translucent probe expectations use this colour, so those
// expectations hold only over it.
const juce::Colour background { 0xff1d1d1d };

// One exhibit: a widget wearing its own look-and-feel, or a painting, with a caption below.
class Cell : public juce::Component
{
public:
    using Painter = std::function<void (juce::Graphics&, juce::Rectangle<int>)>;

    // The cell owns the widget and its look-and-feel together; a null look-and-feel leaves the
    // widget on the one it inherits.
    Cell (juce::String captionText, std::unique_ptr<juce::LookAndFeel> lf, std::unique_ptr<juce::Component> w)
        : caption (std::move (captionText)), lookAndFeel (std::move (lf)), widget (std::move (w))
    {
        if (lookAndFeel != nullptr)
            widget->setLookAndFeel (lookAndFeel.get());
        addAndMakeVisible (*widget);
    }

    // A painter cell has no widget: its function draws into the exhibit area from paint.
    Cell (juce::String captionText, Painter p) : caption (std::move (captionText)), painter (std::move (p)) {}

    // Detaches the widget before either member is destroyed.
    ~Cell() override
    {
        if (widget != nullptr)
            widget->setLookAndFeel (nullptr);
    }

    // Unscaled: every cell is this much taller than its exhibit at every scale, and Sheet::add
    // adds it to the requested height.
    static constexpr int captionHeight = 14;

    // The exhibit fills the cell except the caption strip along the bottom.
    juce::Rectangle<int> exhibitArea() const { return getLocalBounds().withTrimmedBottom (captionHeight); }

    void resized() override
    {
        if (widget != nullptr)
            widget->setBounds (exhibitArea());
    }

    void paint (juce::Graphics& g) override
    {
        // The painter runs under a saved state with the clip cut to the exhibit, so it cannot draw
        // over the caption and any origin it moves is restored.
        if (painter)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (exhibitArea());
            painter (g, exhibitArea());
        }
        g.setColour (juce::Colours::grey);
        // The caption font is fixed at 11 and not scaled, so captions read the same at every
        // gallery scale.
        g.setFont (EmbeddedFonts::lightFont().withHeight (11.0f));
        g.drawText (caption, getLocalBounds().removeFromBottom (captionHeight), juce::Justification::centred, true);
    }

    juce::Component* getWidget() const { return widget.get(); }

private:
    juce::String caption;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    std::unique_ptr<juce::Component> widget;
    Painter painter;
};

// Exhibits in rows, each row as high as its tallest exhibit.
class Sheet : public juce::Component
{
public:
    // Margin around the sheet and between cells and rows, in unscaled pixels at every scale.
    static constexpr int gap = 10;

    // Later add calls go to this row; an empty row adds only one gap of height when laid out.
    void newRow() { rows.emplace_back(); }

    // width and height are the exhibit's, before the caption strip is added. The sheet owns the
    // cell, and the returned reference stays valid while the sheet lives because the cell sits
    // behind a unique_ptr.
    Cell& add (int width, int height, std::unique_ptr<Cell> cell)
    {
        // A first add without newRow starts a row by itself.
        if (rows.empty())
            newRow();
        cell->setSize (width, height + Cell::captionHeight);
        addAndMakeVisible (*cell);
        rows.back().push_back (cell.get());
        cells.push_back (std::move (cell));
        return *cells.back();
    }

    // Must run after the last add and before rendering: the sheet has no size until here. Two
    // cells 90 and 140 wide get x positions 10 and 110, and the row's right edge becomes 260,
    // trailing gap included.
    void layOut()
    {
        int y = gap, right = 0;
        for (auto& row : rows)
        {
            int x = gap, rowHeight = 0;
            for (auto* cell : row)
            {
                cell->setTopLeftPosition (x, y);
                x += cell->getWidth() + gap;
                rowHeight = juce::jmax (rowHeight, cell->getHeight());
            }
            right = juce::jmax (right, x);
            y += rowHeight + gap;
        }
        setSize (right, y);
    }

    void paint (juce::Graphics& g) override { g.fillAll (background); }

private:
    std::vector<std::vector<Cell*>> rows;
    std::vector<std::unique_ptr<Cell>> cells;
};

// Rounds to the nearest pixel: 70 at 1.2 gives 84, 24 at 0.5 gives 12.
int scaled (int size, float scale) { return juce::roundToInt ((float) size * scale); }

juce::String scaleName (float scale)
{
    // One decimal place, giving file-name suffixes such as 0.5x, 1.0x and 1.2x.
    return juce::String (scale, 1) + "x";
}

// Parameterised by the scale; the design metrics for it are set before each test, so strokes and
// fonts drawn by the look-and-feels follow it.
class Gallery : public ::testing::TestWithParam<float>
{
protected:
    void SetUp() override { setDesignMetrics (GetParam()); }
    void TearDown() override { setDesignMetrics(); }

    float scale() const { return GetParam(); }
    int px (int size) const { return scaled (size, scale()); }

    // Lays out first, since the sheet's size comes from layOut. It renders at 1.0 because the
    // cells were already sized with px, and a failed save is a non-fatal expectation.
    juce::Image save (Sheet& sheet, const juce::String& name)
    {
        sheet.layOut();
        auto image = render (sheet, 1.0f, background);
        EXPECT_TRUE (savePng (image, "gallery/" + name + "-" + scaleName (scale()) + ".png"));
        return image;
    }

    // A toggle or text button in a cell, its look-and-feel set up by `setUp`.
    template <typename ButtonType>
    Cell& addButton (Sheet& sheet, const juce::String& caption, const juce::String& text, bool on, int w, int h,
                     std::function<void (ButtonLookAndFeel&)> setUp = {})
    {
        // setUp runs before the button exists, so it can change only the look-and-feel.
        auto lf = std::make_unique<ButtonLookAndFeel>();
        if (setUp)
            setUp (*lf);
        auto button = std::make_unique<ButtonType> (text);
        button->setToggleState (on, juce::dontSendNotification);
        // The exhibit size goes through px while the caption strip does not.
        return sheet.add (px (w), px (h), std::make_unique<Cell> (caption, std::move (lf), std::move (button)));
    }

    // A button drawn in a hover or pressed state that only a mouse could otherwise bring about.
    template <typename LookAndFeelType>
    Cell& addTextButtonState (Sheet& sheet, const juce::String& caption, bool highlighted, bool down,
                              std::function<void (LookAndFeelType&, juce::TextButton&)> setUp = {})
    {
        // Shared because the painter lambda copies them: the look-and-feel and the button live as
        // long as the cell's painter.
        auto lf = std::make_shared<LookAndFeelType>();
        auto button = std::make_shared<juce::TextButton> ("SAVE");
        // The button never gets a parent or a window; it only supplies its size, text and colours
        // to the drawing calls.
        button->setSize (px (90), px (30));
        if (setUp)
            setUp (*lf, *button);
        return sheet.add (px (90), px (30), std::make_unique<Cell> (caption, [lf, button, highlighted, down] (juce::Graphics& g, juce::Rectangle<int> area) {
            // Moves the origin to the exhibit's corner, so drawing in the button's local
            // coordinates lands in the cell; the saved state in Cell::paint undoes it.
            g.setOrigin (area.getPosition());
            lf->drawButtonBackground (g, *button, {}, highlighted, down);
            lf->drawButtonText (g, *button, highlighted, down);
        }));
    }

    Cell& addSlider (Sheet& sheet, const juce::String& caption, juce::Slider::SliderStyle style, int w, int h, double value,
                     std::function<void (SliderLookAndFeel&, juce::Slider&)> setUp = {})
    {
        // The slider starts on 0 to 1, so `value` is a proportion; setUp may change the range
        // afterwards, as percentKnob does.
        auto lf = std::make_unique<SliderLookAndFeel>();
        auto slider = std::make_unique<CustomSlider> (style, juce::Slider::NoTextBox);
        slider->setRange (0.0, 1.0);
        slider->setValue (value, juce::dontSendNotification);
        if (setUp)
            setUp (*lf, *slider);
        return sheet.add (px (w), px (h), std::make_unique<Cell> (caption, std::move (lf), std::move (slider)));
    }
};

// Pixel probes for one exhibit: a point given in the exhibit's own unscaled units.
juce::Point<int> inCell (const Cell& cell, float x, float y, float scale)
{
    // The point is scaled and rounded, then offset by the cell's place in the sheet: (4, 4) in a
    // cell at (10, 60) at 0.5 lands on (12, 62).
    return cell.getPosition() + juce::Point<int> (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
}

TEST_P (Gallery, Buttons)
{
    Sheet sheet;
    // Text buttons in hover, press and dim states set directly, with no mouse.
    addTextButtonState<ButtonLookAndFeel> (sheet, "text", false, false);
    addTextButtonState<ButtonLookAndFeel> (sheet, "text hovered", true, false);
    addTextButtonState<ButtonLookAndFeel> (sheet, "text pressed", true, true);
    addTextButtonState<ButtonLookAndFeel> (sheet, "text dimmed", false, false, [] (auto& lf, auto&) { lf.dimmed = true; });
    addTextButtonState<ButtonLookAndFeel> (sheet, "pressed dimmed", false, true, [] (auto& lf, auto&) { lf.dimmed = true; });
    addTextButtonState<ButtonLookAndFeel> (sheet, "coral", false, false, [] (auto& lf, auto&) { lf.accentColour = Palette::coral; });

    sheet.newRow();
    // The cells held by reference here are the ones probed after the sheet is saved.
    auto& on = addButton<juce::ToggleButton> (sheet, "on", "", true, 90, 36);
    auto& off = addButton<juce::ToggleButton> (sheet, "off", "", false, 90, 36);
    auto& dimmedOn = addButton<juce::ToggleButton> (sheet, "on dimmed", "", true, 90, 36, [] (auto& lf) { lf.dimmed = true; });
    addButton<juce::ToggleButton> (sheet, "off dimmed", "", false, 90, 36, [] (auto& lf) { lf.dimmed = true; });
    addButton<juce::ToggleButton> (sheet, "text, cut to 3", "SAWTOOTH", true, 90, 36, [] (auto& lf) { lf.maxTextLength = 3; });
    addButton<juce::ToggleButton> (sheet, "height from button", "MONO", false, 90, 36, [] (auto& lf) { lf.heightFromButton = true; });
    addButton<juce::ToggleButton> (sheet, "square box", "", true, 90, 36, [] (auto& lf) { lf.squareBox = true; });
    addButton<juce::ToggleButton> (sheet, "purple", "LEGATO", false, 90, 36, [] (auto& lf) { lf.accentColour = Palette::purple; });

    sheet.newRow();
    addButton<juce::ToggleButton> (sheet, "page on", "SYNTH", true, 140, 25, usePageSelectorStyle);
    addButton<juce::ToggleButton> (sheet, "page off", "ARPEGGIATOR", false, 140, 25, usePageSelectorStyle);
    const auto power = [] (ButtonLookAndFeel& lf) { lf.powerIcon = lf.drawIcon = true; lf.onText = lf.offText = {}; };
    auto& powerOn = addButton<juce::ToggleButton> (sheet, "power on", "", true, 40, 40, power);
    auto& powerOff = addButton<juce::ToggleButton> (sheet, "power off", "", false, 40, 40, power);
    const auto record = [] (ButtonLookAndFeel& lf) { lf.recordIcon = lf.drawIcon = true; };
    addButton<juce::ToggleButton> (sheet, "record off", "", false, 60, 60, record);
    addButton<juce::ToggleButton> (sheet, "record on", "", true, 60, 60, record);
    addButton<juce::ToggleButton> (sheet, "power, no icon", "", true, 60, 40, [] (auto& lf) { lf.powerIcon = true; });

    // The image is probed in sheet pixels; inCell turns the unscaled points into those.
    const auto image = save (sheet, "buttons");
    const float s = scale();
    EXPECT_TRUE (pixelNear (image, inCell (on, 4, 4, s).x, inCell (on, 4, 4, s).y, Palette::accent));
    EXPECT_TRUE (pixelNear (image, inCell (off, 20, 18, s).x, inCell (off, 20, 18, s).y, background));
    const auto dimmedAt = inCell (dimmedOn, 4, 4, s);
    EXPECT_TRUE (pixelNear (image, dimmedAt.x, dimmedAt.y, over (Palette::accent.withAlpha ((juce::uint8) 0x66), background)));
    // The power symbol's stroke from the centre upwards: full accent when on, 0x66 when off.
    const auto strokeAt = [s] (const Cell& cell) { return inCell (cell, 20.0f, 14.0f, s); };
    EXPECT_TRUE (pixelNearAround (image, strokeAt (powerOn).x, strokeAt (powerOn).y, Palette::accent, 60));
    EXPECT_TRUE (pixelNearAround (image, strokeAt (powerOff).x, strokeAt (powerOff).y,
                                  over (Palette::accent.withAlpha ((juce::uint8) 0x66), background), 30));
}

TEST_P (Gallery, ButtonIconWords)
{
    Sheet sheet;
    int n = 0;
    for (const auto& word : ButtonLookAndFeel::iconWords())
    {
        // Seven words per row: rows start at the 1st, 8th and 15th words, and each word adds an on
        // and an off cell, 14 cells to a row.
        if (n++ % 7 == 0)
            sheet.newRow();
        addButton<juce::ToggleButton> (sheet, word, word, true, 60, 36, [] (auto& lf) { lf.drawIcon = true; });
        addButton<juce::ToggleButton> (sheet, "off", word, false, 60, 36, [] (auto& lf) { lf.drawIcon = true; });
    }
    sheet.newRow();
    addButton<juce::ToggleButton> (sheet, "dimmed sin", "sin", true, 60, 36, [] (auto& lf) { lf.drawIcon = lf.dimmed = true; });
    addButton<juce::ToggleButton> (sheet, "square box", "lowpass", false, 90, 36, [] (auto& lf) { lf.drawIcon = lf.squareBox = true; });
    // A text that ButtonLookAndFeelTest finds draws no icon, shown beside the icon words for
    // comparison.
    addButton<juce::ToggleButton> (sheet, "Sin: no icon", "Sin", false, 60, 36, [] (auto& lf) { lf.drawIcon = true; });
    save (sheet, "button-icons");
}

TEST_P (Gallery, FadersAndKnobs)
{
    // Knobs show the parameter's own text of their value.
    static Parameter percent (0, "Amount", ParameterSpec (0.0f, 100.0f, unitPercent), 50.0f, 0);
    // percent is static, so the pointer stored in the look-and-feel stays valid while the sheet is
    // drawn and saved.
    const auto percentKnob = [] (SliderLookAndFeel& lf, juce::Slider& slider) {
        lf.parameter = &percent;
        // The slider was built on 0 to 1, so its value is read as a proportion and moved onto the
        // parameter's 0 to 100 range: 0.5 becomes 50.
        const auto proportion = slider.getValue();
        slider.setRange (0.0, 100.0);
        slider.setValue (proportion * 100.0, juce::dontSendNotification);
    };
    Sheet sheet;
    // Builds a setUp that fixes the shown text and leaves the value and range alone.
    const auto withText = [] (const char* text) {
        return [text] (SliderLookAndFeel& lf, juce::Slider&) { lf.fixedText = text; };
    };
    auto& fader = addSlider (sheet, "fader 75", juce::Slider::LinearHorizontal, 180, 30, 0.75, withText ("75%"));
    addSlider (sheet, "near the start", juce::Slider::LinearHorizontal, 180, 30, 0.08, withText ("8%"));
    auto& dimmedFader = addSlider (sheet, "dimmed", juce::Slider::LinearHorizontal, 180, 30, 0.6, [] (auto& lf, auto&) {
        lf.fixedText = "60%";
        lf.dimmed = true;
    });
    sheet.newRow();
    addSlider (sheet, "live above", juce::Slider::LinearHorizontal, 180, 30, 0.4, [] (auto& lf, auto&) {
        lf.fixedText = "40%";
        lf.showLiveValue = true;
        lf.liveValue = 0.85f;
    });
    addSlider (sheet, "live below", juce::Slider::LinearHorizontal, 180, 30, 0.7, [] (auto& lf, auto&) {
        lf.fixedText = "70%";
        lf.showLiveValue = true;
        lf.liveValue = 0.2f;
    });
    addSlider (sheet, "live, dimmed", juce::Slider::LinearHorizontal, 180, 30, 0.7, [] (auto& lf, auto&) {
        lf.fixedText = "70%";
        lf.showLiveValue = lf.dimmed = true;
        lf.liveValue = 0.2f;
    });
    sheet.newRow();
    addSlider (sheet, "bipolar left", juce::Slider::LinearHorizontal, 180, 30, 0.25, [] (auto& lf, auto&) { lf.bipolar = true; });
    addSlider (sheet, "bipolar right", juce::Slider::LinearHorizontal, 180, 30, 0.8, [] (auto& lf, auto&) { lf.bipolar = true; });
    addSlider (sheet, "vertical", juce::Slider::LinearVertical, 40, 120, 0.6, withText ("60"));
    addSlider (sheet, "vertical, top", juce::Slider::LinearVertical, 40, 120, 0.95, [] (auto& lf, auto&) {
        lf.fixedText = "95";
        lf.showLiveValue = true;
        lf.liveValue = 0.5f;
    });
    // The range 0 to 2 in steps of 1 has three positions, one for each of the three labels.
    addSlider (sheet, "labels", juce::Slider::LinearVertical, 40, 120, 0.3, [] (auto& lf, auto& slider) {
        lf.valueLabels = { "1/4", "1/8", "1/16" };
        slider.setRange (0.0, 2.0, 1.0);
    });

    sheet.newRow();
    const auto knob = juce::Slider::RotaryHorizontalVerticalDrag;
    addSlider (sheet, "knob 0", knob, 70, 70, 0.0, percentKnob);
    auto& knobAtHalf = addSlider (sheet, "knob 0.5", knob, 70, 70, 0.5, percentKnob);
    addSlider (sheet, "knob 1", knob, 70, 70, 1.0, percentKnob);
    addSlider (sheet, "dimmed", knob, 70, 70, 0.3, [percentKnob] (auto& lf, auto& slider) { percentKnob (lf, slider); lf.dimmed = true; });
    addSlider (sheet, "live up", knob, 70, 70, 0.3, [percentKnob] (auto& lf, auto& slider) {
        percentKnob (lf, slider);
        lf.showLiveValue = true;
        lf.liveValue = 0.8f;
    });
    addSlider (sheet, "live down", knob, 70, 70, 0.7, [percentKnob] (auto& lf, auto& slider) {
        percentKnob (lf, slider);
        lf.showLiveValue = true;
        lf.liveValue = 0.1f;
        lf.accentColour = Palette::orange;
    });

    const struct
    {
        const char* kind;
        double maximum;
    } icons[] = { { "waveform", 1.0 }, { "waveform|sin|tri|saw|sqr|duty", 1.0 }, { "doublefilter", 1.0 }, { "shape", 100.0 }, { "warmth", 100.0 } };
    for (const auto& icon : icons)
    {
        sheet.newRow();
        // Seven knobs per kind, from empty to full; each row starts a new line of the sheet.
        for (const double proportion : { 0.0, 0.2, 0.4, 0.6, 0.8, 0.9, 1.0 })
            addSlider (sheet, juce::String (icon.kind).upToFirstOccurrenceOf ("|", false, false) + " " + juce::String (proportion, 1),
                       knob, 70, 70, 0.0, [icon, proportion] (auto& lf, auto& slider) {
                           // The 0.0 passed to addSlider is replaced below by proportion times the
                           // kind's maximum, so the knobs at 100 show the same proportions as
                           // those at 1.
                           lf.showIcon = true;
                           lf.iconKind = icon.kind;
                           slider.setRange (0.0, icon.maximum);
                           slider.setValue (proportion * icon.maximum, juce::dontSendNotification);
                       });
    }

    const auto image = save (sheet, "sliders");
    const float s = scale();
    // (4, 8) lies near the fader's left end, inside the fill at both 0.75 and 0.6.
    const auto fill = inCell (fader, 4, 8, s);
    EXPECT_TRUE (pixelNear (image, fill.x, fill.y, Palette::accent, 30));
    const auto dimmedFill = inCell (dimmedFader, 4, 8, s);
    EXPECT_TRUE (pixelNear (image, dimmedFill.x, dimmedFill.y, over (Palette::accent.withAlpha ((juce::uint8) 0x66), background), 30));
    // A knob at its middle points its gap up: the bottom of its ring is drawn, the top is open.
    const int knobSize = scaled (70, s);
    // Half the knob's size in whole pixels, less the thick line width: a probe this far from the
    // centre lies on the ring's stroke.
    const float ring = (float) (knobSize / 2) - thickLineWidth();
    const auto centre = knobAtHalf.getPosition().toFloat() + juce::Point<float> (knobSize * 0.5f, knobSize * 0.5f);
    // Straight below the centre the ring is drawn; just right of straight up, at 0.2 of the
    // radius, is the gap, which must show background.
    EXPECT_TRUE (pixelNearAround (image, juce::roundToInt (centre.x), juce::roundToInt (centre.y + ring), Palette::accent, 80));
    EXPECT_TRUE (pixelNearAround (image, juce::roundToInt (centre.x + ring * 0.2f), juce::roundToInt (centre.y - ring), background, 6));
}

TEST_P (Gallery, WheelsListsAndPresetButtons)
{
    Sheet sheet;
    // Three plain vertical sliders at bottom, middle and top, each drawn by its own
    // WheelLookAndFeel.
    for (const double value : { 0.0, 0.5, 1.0 })
    {
        auto wheel = std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        wheel->setRange (0.0, 1.0);
        wheel->setValue (value, juce::dontSendNotification);
        sheet.add (px (24), px (100), std::make_unique<Cell> ("wheel " + juce::String (value, 1), std::make_unique<WheelLookAndFeel>(), std::move (wheel)));
    }

    // Shared so that the painter, which calls the menu drawing functions directly, keeps it alive.
    auto popup = std::make_shared<ComboBoxLookAndFeel>();
    popup->itemColour = Palette::green;
    const juce::Colour own = Palette::coral;
    // Not scaled by px: the popup cell and its item heights stay the same at every scale.
    sheet.add (160, 150, std::make_unique<Cell> ("popup menu", [popup, own] (juce::Graphics& g, juce::Rectangle<int> area) {
        g.setOrigin (area.getPosition());
        popup->drawPopupMenuBackground (g, area.getWidth(), area.getHeight());
        const struct
        {
            const char* text;
            bool highlighted, ticked;
            const juce::Colour* colour;
        } items[] = { { "Sine", false, false, nullptr }, { "Triangle", true, false, nullptr }, { "Saw", false, true, nullptr }, { "Square", false, false, &own } };
        // Items start below the 24-high section header, each 30 high with a one-pixel gap: tops at
        // 26, 57, 88 and 119, the last ending at 149 of the 150-high cell.
        int y = 26;
        {
            // Saved and restored so the header's drawing state does not reach the items.
            juce::Graphics::ScopedSaveState state (g);
            popup->drawPopupMenuSectionHeader (g, { 4, 0, area.getWidth() - 8, 24 }, "WAVEFORM");
        }
        for (const auto& item : items)
        {
            juce::Graphics::ScopedSaveState state (g);
            // setOrigin is relative to the current origin, already at the exhibit's corner, so
            // each item lands y below it; the saved state undoes it before the next item.
            g.setOrigin (0, y);
            popup->drawPopupMenuItem (g, { 0, 0, area.getWidth(), 30 }, false, true, item.highlighted, item.ticked, false, item.text, {}, nullptr, item.colour);
            y += 31;
        }
    }));

    sheet.newRow();
    // The fill and text colours for off and on go on each button, before any disabling.
    const auto presetColours = [] (PresetButtonLookAndFeel& lf, juce::TextButton& button) {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2a2a2a));
        button.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        button.setColour (juce::TextButton::textColourOnId, Palette::accent);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    };
    addTextButtonState<PresetButtonLookAndFeel> (sheet, "preset", false, false, presetColours);
    addTextButtonState<PresetButtonLookAndFeel> (sheet, "preset hovered", true, false, presetColours);
    addTextButtonState<PresetButtonLookAndFeel> (sheet, "preset pressed", true, true, presetColours);
    addTextButtonState<PresetButtonLookAndFeel> (sheet, "preset disabled", false, false, [presetColours] (auto& lf, auto& button) {
        presetColours (lf, button);
        // Disabled after colouring, so the disabled drawing shows with the same colours as the
        // other preset cells.
        button.setEnabled (false);
    });
    for (const bool on : { true, false })
    {
        // Here the colours go on the look-and-feel instead of the button, and the off toggle's
        // text colour is fully transparent.
        auto lf = std::make_unique<PresetButtonLookAndFeel>();
        lf->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2a2a2a));
        lf->setColour (juce::TextButton::buttonOnColourId, Palette::accent.withAlpha ((juce::uint8) 0x80));
        lf->setColour (juce::TextButton::textColourOffId, on ? juce::Colours::white : juce::Colour (0x00000000));
        auto toggle = std::make_unique<juce::ToggleButton> ("BASS");
        toggle->setToggleState (on, juce::dontSendNotification);
        sheet.add (px (90), px (30), std::make_unique<Cell> (on ? "category on" : "off, no outline", std::move (lf), std::move (toggle)));
    }
    auto appName = std::make_unique<juce::TextButton> ("ignored");
    appName->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1d1d1d));
    appName->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    sheet.add (px (150), px (44), std::make_unique<Cell> ("product button", std::make_unique<AppNameButtonLookAndFeel>(), std::move (appName)));

    save (sheet, "wheels-lists-preset-buttons");
}

TEST_P (Gallery, IconPaths)
{
    struct Named
    {
        const char* name;
        // shared_ptr because each painter lambda captures its Named entry by copy.
        std::shared_ptr<IconPath> icon;
    };
    const Named icons[] = { { "square", std::make_shared<SquareWaveformPath>() }, { "triangle", std::make_shared<TriangleWaveformPath>() },
                            { "sawtooth", std::make_shared<SawtoothWaveformPath>() }, { "noise", std::make_shared<NoiseWaveformPath>() },
                            { "pulse width", std::make_shared<PulseWidthPath>() }, { "undo", std::make_shared<UndoPath>() },
                            { "redo", std::make_shared<UndoPath>() }, { "dice", std::make_shared<DicePath>() },
                            { "web link", std::make_shared<WebUrlPath>() }, { "preset pack", std::make_shared<PresetPackPath>() },
                            { "star", std::make_shared<StarPath>() } };
    Sheet sheet;
    for (const int size : { 24, 48 })
    {
        sheet.newRow();
        for (const auto& named : icons)
        {
            // redo reuses the undo path, mirrored about the exhibit's vertical centre line.
            const bool mirrored = juce::String (named.name) == "redo";
            sheet.add (px (size * 2), px (size), std::make_unique<Cell> (named.name, [named, mirrored] (juce::Graphics& g, juce::Rectangle<int> area) {
                // Stroked as a control title strip strokes its icon.
                auto path = named.icon->createPath (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight());
                auto transform = juce::AffineTransform::translation (area.getPosition().toFloat());
                if (mirrored)
                    transform = juce::AffineTransform::scale (-1.0f, 1.0f, (float) area.getWidth() * 0.5f, 0.0f).followedBy (transform);
                g.setColour (juce::Colours::white);
                // The stroke width comes from lineWidth, so it follows the scale set for the test.
                g.strokePath (path, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded), transform);
            }));
        }
    }
    sheet.newRow();
    // The one filled icon: the star in yellow, with no stroke.
    sheet.add (px (48), px (48), std::make_unique<Cell> ("star filled", [] (juce::Graphics& g, juce::Rectangle<int> area) {
        g.setColour (Palette::yellow);
        g.fillPath (StarPath().createPath (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight()),
                    juce::AffineTransform::translation (area.getPosition().toFloat()));
    }));
    save (sheet, "icon-paths");
}

// Parameter names cannot hold a dot in googletest, so the scale is written in tenths: 0.5 gives
// At5Tenths, 1.2 gives At12Tenths.
INSTANTIATE_TEST_SUITE_P (Scales, Gallery, ::testing::Values (0.5f, 1.0f, 1.2f),
                          [] (const auto& info) { return "At" + juce::String (juce::roundToInt (info.param * 10.0f)).toStdString() + "Tenths"; });
} // namespace
