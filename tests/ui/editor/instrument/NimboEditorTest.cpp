// The instrument's own touches on its window, checked on the built window: icons on the
// oscillator mix, hidden and shown titles, destination lists without arrows that still open,
// square switches, the two meters' options, and the filter pad following the filter type and the
// double filter from whatever thread changes them. Also the pictures of its three pages.

#include "InstrumentWindow.h"

#include "engine/parameters/NimboParameterList.h"
#include "juce/MessageLoop.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/IconPath.h"

#include <functional>
#include <thread>

using namespace editortest;
using namespace ParameterIndex;

namespace
{
// Adds lookup of the editor's containers by parameter index, and one check of every customisation
// that both the first window and a reopened one must pass.
class ProductWindow : public InstrumentWindow
{
protected:
    // Uses at(), so an index outside the container list throws. A container of another type
    // records a non-fatal failure that names the index.
    template <typename Container>
    Container& block (int index)
    {
        auto* c = dynamic_cast<Container*> (editor->containers.at (index).get());
        EXPECT_NE (c, nullptr) << index;
        return *c;
    }

    // The filter pad is the view held by the FilterCutoff container.
    FilterView& pad() { return *block<FilterContainer> (FilterCutoff).view; }

    // Every touch of the product editor, as the built window shows it.
    void expectCustomised()
    {
        // Pairs each oscillator-mix index with a test of its icon's dynamic type.
        const struct
        {
            int index;
            std::function<bool (IconPath*)> isRightIcon;
        } icons[] = {
            { Osc1SquareGain, [] (IconPath* i) { return dynamic_cast<SquareWaveformPath*> (i) != nullptr; } },
            { Osc1TriangleGain, [] (IconPath* i) { return dynamic_cast<TriangleWaveformPath*> (i) != nullptr; } },
            { Osc1SawtoothGain, [] (IconPath* i) { return dynamic_cast<SawtoothWaveformPath*> (i) != nullptr; } },
            { Osc1NoiseGain, [] (IconPath* i) { return dynamic_cast<NoiseWaveformPath*> (i) != nullptr; } },
            { Osc1PulseWidth, [] (IconPath* i) { return dynamic_cast<PulseWidthPath*> (i) != nullptr; } },
        };
        for (const auto& icon : icons)
        {
            auto& c = block<UIContainer> (icon.index);
            EXPECT_TRUE (icon.isRightIcon (c.icon.get())) << icon.index;
            EXPECT_FALSE (c.titleLabel->isVisible()) << icon.index;
            // showTitle stays true while the label is hidden, so the title strip keeps its height
            // for the icon to draw in.
            EXPECT_TRUE (c.showTitle) << icon.index << ": the icon takes the title strip";
        }

        // These blocks drop the strip altogether: no title and zero height.
        for (const int index : { Peak, FilterType, DoubleFilter, LfoMeter, LfoWaveform, LfoSyncMode })
        {
            EXPECT_FALSE (block<UIContainer> (index).showTitle) << index;
            EXPECT_EQ (block<UIContainer> (index).currentTitleHeight, 0.0f) << index;
            EXPECT_FALSE (block<UIContainer> (index).titleLabel->isVisible()) << index;
        }
        // Counter-check: these blocks keep a visible title with a height, so the checks above
        // cannot pass merely because every title is hidden.
        for (const int index : { AmpAttack, EnvelopeAttack })
        {
            EXPECT_TRUE (block<UIContainer> (index).showTitle) << index;
            EXPECT_TRUE (block<UIContainer> (index).titleLabel->isVisible()) << index;
            EXPECT_GT (block<UIContainer> (index).currentTitleHeight, 0.0f) << index;
        }

        for (const int index : { ModWheelDestination1, ModWheelDestination2, SlideDestination1, SlideDestination2, PressureDestination1,
                                 PressureDestination2, LfoDestination1, LfoDestination2, EnvelopeDestination1, EnvelopeDestination2 })
        {
            auto& list = block<DropdownListContainer> (index);
            EXPECT_FALSE (list.showArrows) << index;
            EXPECT_FALSE (list.previousButton->isVisible()) << index;
            EXPECT_FALSE (list.nextButton->isVisible()) << index;
            EXPECT_TRUE (list.comboBox->isVisible()) << index;
        }

        // The three on/off switches draw square boxes.
        for (const int index : { Retrigger, FilterState, ArpeggiatorState })
            EXPECT_TRUE (block<OnOffContainer> (index).lookAndFeel.squareBox) << index;

        EXPECT_TRUE (block<RadioContainer> (LfoWaveform).lookAndFeel.drawIcon);
        EXPECT_FALSE (block<RadioContainer> (LfoWaveform).horizontal);
        EXPECT_TRUE (block<RadioContainer> (FilterType).lookAndFeel.drawIcon);
        EXPECT_TRUE (block<RadioContainer> (FilterType).horizontal);
        for (const int index : { ArpeggiatorSyncMode, ArpeggiatorPlayMode })
            EXPECT_TRUE (block<RadioContainer> (index).narrowButtons) << index;
        EXPECT_FALSE (block<RadioContainer> (LfoSyncMode).narrowButtons);

        // LfoMeter is bipolar on a linear scale, while Peak is unipolar in dB. Both are single,
        // narrow, inverted and vertical.
        const struct
        {
            int index;
            bool twoBars, narrow, bipolar, dBScale, inverted;
        } meters[] = { { LfoMeter, false, true, true, false, true }, { Peak, false, true, false, true, true } };
        for (const auto& m : meters)
        {
            const auto& view = *block<PeakMeterContainer> (m.index).meterView;
            EXPECT_EQ (view.twoBars, m.twoBars) << m.index;
            EXPECT_EQ (view.narrow, m.narrow) << m.index;
            EXPECT_EQ (view.bipolar, m.bipolar) << m.index;
            EXPECT_EQ (view.dBScale, m.dBScale) << m.index;
            EXPECT_EQ (view.inverted, m.inverted) << m.index;
            EXPECT_FALSE (view.horizontal) << m.index;
        }
    }

    // Sets a plain value with host notification on a thread of its own, as automation arrives.
    void automate (const char* id, float value) { setFromAnotherThread (id, value); }
};
} // namespace

TEST_F (ProductWindow, ItsTouchesAreOnTheBuiltWindowAndAgainAfterReopening)
{
    openInAWindow();
    {
        SCOPED_TRACE ("first opening");
        expectCustomised();
    }
    // Reopening on page 2 builds a new editor, so the checks show that the touches are not limited
    // to the first editor or to page 1.
    openInAWindow (2);
    {
        SCOPED_TRACE ("reopened");
        expectCustomised();
    }
}

TEST_F (ProductWindow, DestinationListsWithoutArrowsStillOpenTheirList)
{
    auto& e = openInAWindow (2);
    for (const int index : { LfoDestination1, EnvelopeDestination2 })
    {
        auto& list = block<DropdownListContainer> (index);
        ASSERT_TRUE (list.isShowing()) << index;
        // Clicks the combo box's centre, then runs the message loop so the asynchronous popup can
        // open.
        window->click (*list.comboBox, list.comboBox->getLocalBounds().getCentre());
        runMessageLoop (100);
        EXPECT_TRUE (list.comboBox->isPopupActive()) << index;
        // Closes the popup and lets that settle, so the next list starts with no menu open.
        list.comboBox->hidePopup();
        runMessageLoop (50);
    }
    (void) e;
}

TEST_F (ProductWindow, TheFilterPadFollowsTheFilterTypeAndTheDoubleFilterAtTheNextTick)
{
    auto& e = openInAWindow (2);
    EXPECT_EQ (pad().filterType.load(), 0);
    EXPECT_EQ (pad().sectionCount.load(), 1);

    for (const int type : { 1, 2, 3, 0 })
    {
        // A tick first clears any dirty flag left over, so the flag checked next comes from this
        // change alone.
        e.timerCallback();
        automate ("FilterType", (float) type);
        EXPECT_TRUE (pad().dirty.load()) << type << ": marked for the next tick";
        e.timerCallback();
        EXPECT_EQ (pad().filterType.load(), type);
        EXPECT_FALSE (pad().dirty.load()) << type << ": repainted at the tick";
    }

    // A value is rounded to a type; one outside the four types (which the host parameter never
    // sends) shows the first.
    const std::pair<float, int> values[] = { { 2.6f, 3 }, { 4.0f, 0 }, { -1.0f, 0 } };
    // Calls parameterChanged directly with the raw value: 2.6 rounds to 3, while 4.0 and -1.0 fall
    // outside 0 to 3 and show type 0.
    for (const auto& [value, type] : values)
    {
        e.parameterChanged ("FilterType", value);
        EXPECT_EQ (pad().filterType.load(), type) << value;
    }

    // On gives two filter sections and off gives one, each applied at the next tick.
    for (const auto& [on, sections] : { std::pair<float, int> { 1.0f, 2 }, { 0.0f, 1 } })
    {
        automate ("DoubleFilter", on);
        EXPECT_TRUE (pad().dirty.load());
        e.timerCallback();
        EXPECT_EQ (pad().sectionCount.load(), sections) << on;
        EXPECT_FALSE (pad().dirty.load());
    }

    // Another parameter leaves both alone.
    e.parameterChanged ("FilterCutoff", 3.0f);
    EXPECT_EQ (pad().filterType.load(), 0);
    EXPECT_EQ (pad().sectionCount.load(), 1);

    // A window opened later starts with the values set while it was closed.
    close();
    // The values go into the processor's parameters while no editor is open; the new editor reads
    // them when it is built.
    automate ("FilterType", 2.0f);
    automate ("DoubleFilter", 1.0f);
    openInAWindow (2);
    EXPECT_EQ (pad().filterType.load(), 2);
    EXPECT_EQ (pad().sectionCount.load(), 2);
}

// Until the engine's first block with the window open there is no live value to show (the live
// values start at 0, a cutoff of about 8 Hz): the pad draws as without a live curve. The first
// block brings the curve.
TEST_F (ProductWindow, TheFilterPadDrawsNoLiveCurveBeforeTheFirstAudioBlock)
{
    auto& e = openInAWindow (2);
    auto& view = pad();
    ASSERT_FALSE (view.dimmed);
    const auto area = e.getLocalArea (&view, view.getLocalBounds());
    // Marking the view dirty and ticking forces a repaint with its current state, and only the
    // pad's area of the render is compared.
    const auto padPixels = [&] {
        view.markDirty();
        e.timerCallback();
        return pixelsOf (render (e).getClippedImage (area));
    };
    // Removes the live value pointers for a single render and puts the same pointers back
    // afterwards.
    const auto padPixelsWithoutLiveValues = [&] {
        const auto* x = view.liveX;
        const auto* y = view.liveY;
        view.setLiveValues (nullptr, nullptr);
        auto pixels = padPixels();
        view.setLiveValues (x, y);
        return pixels;
    };

    // Before any block, the pad with live values draws pixel for pixel the same as the pad without
    // them.
    EXPECT_TRUE (padPixels() == padPixelsWithoutLiveValues()) << "a live curve before any audio block";
    EXPECT_TRUE (savePng (render (e).getClippedImage (area), "instrument/filter-pad-before-audio.png"));

    // One block is enough to fill the live values and bring the curve.
    renderAudio (blockSize);
    EXPECT_FALSE (padPixels() == padPixelsWithoutLiveValues()) << "no live curve after the first block";
}

TEST_F (ProductWindow, DrawsEveryTextInTheEditorsTypeface)
{
    openInAWindow();
    const auto isOswald = [] (const juce::Font& font) { return font.getTypefacePtr()->getName() == "Oswald"; };

    // What JUCE draws in its default font (toggle texts, popup menus, plain labels).
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr().get(), EmbeddedFonts::oswaldLight().get());

    // Counts only components that show text: the else branch decrements, which cancels the
    // unconditional increment below.
    int checked = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        auto& lf = c.getLookAndFeel();
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            EXPECT_TRUE (isOswald (lf.getLabelFont (*label))) << label->getText();
        else if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            EXPECT_TRUE (isOswald (lf.getComboBoxFont (*combo)) && isOswald (lf.getPopupMenuFont())) << combo->getText();
        else if (auto* button = dynamic_cast<juce::TextButton*> (&c))
            EXPECT_TRUE (isOswald (lf.getTextButtonFont (*button, button->getHeight()))) << button->getButtonText();
        else if (auto* field = dynamic_cast<juce::TextEditor*> (&c))
            EXPECT_TRUE (isOswald (field->getFont())) << field->getName();
        else
            --checked;
        ++checked;
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (*editor);
    // More than 100 text components shows that the walk reached the built window's controls.
    EXPECT_GT (checked, 100);
}

TEST_F (ProductWindow, DrawsItsThreePagesWithTheKeyboardStrip)
{
    auto& e = openInAWindow (0);
    const char* names[] = { "general", "oscillators", "filter-mod" };
    for (int p = 0; p < 3; ++p)
    {
        // Sets the toggle without notification and then calls pageSelected itself, so the page
        // switches exactly once; the tick then brings pending state up to date before rendering.
        e.pageSelector->buttons[(size_t) p]->setToggleState (true, juce::dontSendNotification);
        e.pageSelected (p);
        e.timerCallback();
        const auto image = render (e);
        EXPECT_TRUE (savePng (image, juce::String ("instrument/page-") + names[p] + ".png"));

        // The strip: the wheels' tracks, a white key and a black key.
        const auto keyAt = [&] (int note) { return key (note).getBounds().getCentre() + strip().keyboard->getPosition() + strip().getPosition(); };
        // The strip starts at y 465 and its keys span 69 pixels, so 465 + 69 lies on the low,
        // uncovered part of white key 60.
        EXPECT_TRUE (pixelNear (image, keyAt (60).x, 465 + 69, juce::Colour (0xffeee2df), 2)) << names[p];
        // 465 + 20 lies in the upper part of the keys, where black key 61 is drawn.
        EXPECT_TRUE (pixelNear (image, keyAt (61).x, 465 + 20, juce::Colour (0xff000000), 2)) << names[p];
        // x 12 lies inside the pitch wheel (x 2 to 22), where the track is translucent blue
        // composited over the dark background.
        EXPECT_TRUE (pixelNear (image, 12, 465 + 10, over (juce::Colour (0x3300b8f8), juce::Colour (0xff1d1d1d)), 3)) << names[p];
    }

    // The oscillator mix's icons are white strokes where the titles would be.
    e.pageSelected (1);
    const auto image = render (e);
    for (const int index : { Osc1SquareGain, Osc1TriangleGain, Osc1SawtoothGain, Osc1NoiseGain, Osc1PulseWidth })
    {
        auto& c = block<UIContainer> (index);
        // Takes the container's top titleHeight rows in editor coordinates. More than 10 pixels
        // there must differ from black by more than the tolerance of 200.
        const auto titleStrip = e.getLocalArea (c.getParentComponent(), c.getBounds().withHeight ((int) c.titleHeight()));
        EXPECT_GT (pixelsDifferingFrom (image, titleStrip, juce::Colour (0xff000000), 200), 10) << index;
    }
}
