// The instrument's window on a real processor: its size and layout, the blocks it builds from
// the design, its pictures at three sizes, what real mouse gestures do in it, and the dimming and
// switch rules following changes made on other threads.

#include "EditorTestRig.h"

#include "AllocationCounter.h"
#include "WriteCallCounter.h"
#include "juce/MessageLoop.h"

#include "engine/parameters/NimboParameterList.h"
#include "presets/PresetManager.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/ContainerType.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/KnobContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/WaveformKnobContainer.h"
#include "ui/editor/NimboDesign.h"
#include "ui/editor/Page.h"
#include "ui/editor/Section.h"

#include <functional>
#include <optional>
#include <tuple>
#include <typeindex>

using namespace editortest;
using namespace ParameterIndex;
using R = juce::Rectangle<int>;

namespace
{
std::vector<std::string> pageNames = { "GENERAL", "OSCILLATORS", "FILTER / MOD" };
} // namespace

using Window = EditorRig;

// The test display decides the first size: 80 % of its usable width, at most the design width.
TEST_F (Window, FirstOpensAtItsDisplaysSizeAndReopensAtTheSizeAndPageItWasLeftAt)
{
    processor->currentPage = 1;
    auto& first = open();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const float width = Editor::initialWidth (1200.0f, 0.5f, 1.2f, (float) display->userArea.getWidth());
    const float height = 540.0f * width / 1200.0f;
    EXPECT_EQ (first.getWidth(), (int) width);
    EXPECT_EQ (first.getHeight(), (int) height);
    EXPECT_TRUE (processor->editorSizeSaved);
    EXPECT_EQ (processor->savedEditorWidth, width);

    const float u = height / 360.0f;
    EXPECT_FLOAT_EQ (first.metrics.initialHeight, height);
    EXPECT_FLOAT_EQ (first.metrics.headerHeight, 35.0f * u);
    EXPECT_FLOAT_EQ (first.metrics.selectorHeight, 25.0f * u);
    EXPECT_FLOAT_EQ (first.metrics.keyboardHeight, 50.0f * u);
    EXPECT_FLOAT_EQ (first.metrics.currentHeight, (float) (int) height);

    auto* limits = first.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 600);
    EXPECT_EQ (limits->getMinimumHeight(), 270);
    EXPECT_EQ (limits->getMaximumWidth(), 1440);
    EXPECT_EQ (limits->getMaximumHeight(), 648);
    EXPECT_NEAR (limits->getFixedAspectRatio(), 1200.0 / 540.0, 1.0e-5);
    EXPECT_TRUE (first.design->pages[1]->isVisible());
    EXPECT_FALSE (first.design->pages[0]->isVisible());

    // The user resizes and turns to the last page; the next editor opens there, with the same
    // units at the new current height.
    first.setSize (1000, 450);
    first.pageSelected (2);
    EXPECT_EQ (processor->currentPage, 2);
    const auto& m = first.metrics;
    const float unitsBefore[] = { m.initialHeight, m.headerHeight, m.fontUnit, m.contentFraction };
    editor = nullptr;

    auto& second = open();
    EXPECT_EQ (second.getBounds(), R (0, 0, 1000, 450));
    EXPECT_TRUE (second.design->pages[2]->isVisible());
    EXPECT_FALSE (second.design->pages[1]->isVisible());
    EXPECT_TRUE (second.pageSelector->buttons[2]->getToggleState());
    const auto& n = second.metrics;
    const float unitsAfter[] = { n.initialHeight, n.headerHeight, n.fontUnit, n.contentFraction };
    for (size_t i = 0; i < std::size (unitsBefore); ++i)
        EXPECT_EQ (unitsAfter[i], unitsBefore[i]) << i;
    EXPECT_EQ (n.currentHeight, 450.0f);
}

TEST (EditorSize, TheFirstWidthFollowsTheDisplayWithinTheDesignsLimits)
{
    const struct
    {
        std::optional<float> display;
        float width;
    } cases[] = { { std::nullopt, 1200.0f }, { 1920.0f, 1200.0f }, { 1500.0f, 1200.0f }, { 1280.0f, 1024.0f },
                  { 749.0f, 600.0f },      { 320.0f, 600.0f },   { 3000.0f, 1200.0f } };
    for (const auto& c : cases)
        EXPECT_EQ (Editor::initialWidth (1200.0f, 0.5f, 1.2f, c.display), c.width) << (c.display ? *c.display : -1.0f);
}

TEST_F (Window, LaysOutHeaderSelectorPagesAndOverlaysAtTheDesignSize)
{
    auto& e = openAtDesignSize();
    ASSERT_EQ (e.getBounds(), R (0, 0, 1200, 540));

    EXPECT_EQ (e.header->getBounds(), R (0, 0, 1200, 52));
    EXPECT_EQ (e.pageSelector->getBounds(), R (0, 52, 1200, 37));
    for (auto* page : e.design->pages)
        EXPECT_EQ (page->getBounds(), R (0, 90, 1200, 375)) << page->name;
    for (juce::Component* overlay : std::initializer_list<juce::Component*> { e.controlEditorOverlay.get(), e.header->presetBrowser,
                                                                              e.header->overlaysManager->aboutOverlay.get() })
    {
        EXPECT_EQ (overlay->getBounds(), R (0, 52, 1200, 412));
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_EQ (overlay->getParentComponent(), &e);
    }

    const auto& general = *e.design->pages[0];
    const R sections[] = { { 0, 0, 114, 375 }, { 114, 0, 228, 375 }, { 342, 0, 114, 375 }, { 457, 0, 400, 375 }, { 857, 0, 342, 375 } };
    for (size_t i = 0; i < std::size (sections); ++i)
        EXPECT_EQ (general.placements[i].section->getBounds(), sections[i]) << general.placements[i].section->title;

    auto& h = *e.header;
    EXPECT_EQ (h.logoDrawableButton->getBounds(), R (6, 4, 44, 44));
    EXPECT_EQ (h.logoDrawableButton->getParentComponent(), &h);
    EXPECT_EQ (h.logoButton->getParentComponent(), nullptr);
    EXPECT_EQ (h.helpButton->getBounds(), R (1106, 15, 22, 22));
    EXPECT_EQ (h.brandButton->getBounds(), R (1150, 4, 44, 44));
    EXPECT_EQ (h.appNameButton->getBounds(), R (54, 4, 392, 44));
    EXPECT_EQ (h.updateButton->getBounds(), R (54, 4, 392, 44));
    EXPECT_EQ (h.presetArea->getBounds(), R (450, 4, 299, 44));
    EXPECT_EQ (h.previousButton->getBounds(), R (0, 13, 26, 26));
    EXPECT_EQ (h.nextButton->getBounds(), R (273, 13, 26, 26));
    EXPECT_EQ (h.presetNameButton->getBounds(), R (28, 0, 241, 44));
    EXPECT_EQ (h.diceButton->getBounds(), R (775, 4, 44, 44));
    EXPECT_EQ (h.undoButton->getBounds(), R (845, 4, 44, 44));
    EXPECT_EQ (h.redoButton->getBounds(), R (889, 4, 44, 44));
    EXPECT_FALSE (h.helpButton->isVisible());
    EXPECT_FALSE (h.updateButton->isVisible());

    ASSERT_EQ (e.pageSelector->buttons.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (e.pageSelector->buttons[i]->getButtonText(), juce::String (pageNames[i]));
        EXPECT_EQ (e.pageSelector->buttons[i]->getToggleState(), i == 0);
    }
    EXPECT_EQ (e.pageSelector->buttons[1]->getBounds(), R (400, 1, 399, 35));

    const auto* current = processor->getPresetManager().getCurrentPreset();
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (h.presetNameButton->getButtonText(), current->name);
}

// One block per described parameter, of the kind its record names, in its section's colour; the
// destination lists colour each destination like the section of the control it names.
TEST_F (Window, BuildsOneBlockOfTheDescribedKindPerParameter)
{
    auto& e = openAtDesignSize();
    ASSERT_EQ (e.containers.size(), 68u);

    std::map<std::type_index, int> kinds;
    for (auto& [index, container] : e.containers)
    {
        ++kinds[typeid (*container)];
        EXPECT_EQ (container->delegate, &e) << index;
        // An envelope passes its colour on to its sliders and keeps its own.
        auto* envelope = dynamic_cast<ADSRContainer*> (container.get());
        const auto accent = envelope != nullptr ? envelope->sliders.front()->accentColour : container->accentColour;
        EXPECT_EQ (accent, juce::Colour (e.design->controls[index].colour)) << index;
        EXPECT_NE (container->getParentComponent(), nullptr) << index;
    }
    const std::map<std::type_index, int> expected {
        { typeid (SliderContainer), 6 }, { typeid (KnobContainer), 34 },       { typeid (WaveformKnobContainer), 2 },
        { typeid (OnOffContainer), 4 },  { typeid (FilterContainer), 1 },      { typeid (RadioContainer), 5 },
        { typeid (PeakMeterContainer), 2 }, { typeid (DropdownListContainer), 12 }, { typeid (ADSRContainer), 2 },
    };
    EXPECT_EQ (kinds, expected);

    // The parameters a block binds besides its own take the colour of the block's section.
    EXPECT_EQ (e.design->controls[AmpRelease].colour, 0xffffa600u);
    EXPECT_EQ (e.design->controls[FilterResonance].colour, 0xff00b8f8u);
    EXPECT_EQ (e.design->controls[VelocityEnvelopeLevel].colour, 0xffffa600u);
    EXPECT_EQ (block (Volume).getParentComponent(), e.design->pages[0]->placements[0].section);
    EXPECT_EQ (block (FilterCutoff).getParentComponent(), e.design->pages[2]->placements[0].section);

    auto& list = dynamic_cast<DropdownListContainer&> (block (LfoDestination1));
    const auto* table = processor->kernel->getParameterList().getParameter (LfoDestination1)->destinations;
    ASSERT_NE (table, nullptr);
    ASSERT_TRUE (list.useItemColours);
    ASSERT_EQ (list.comboBox->getNumItems(), (int) table->entries.size());
    juce::PopupMenu::MenuItemIterator items (*list.comboBox->getRootMenu());
    for (const auto& destination : table->entries)
    {
        ASSERT_TRUE (items.next());
        const auto* named = processor->kernel->getParameterList().findParameter (destination.id);
        const auto expectedColour = named != nullptr ? juce::Colour (e.design->controls[named->index].colour)
                                                     : e.design->getItemColour (destination.id);
        EXPECT_EQ (items.getItem().colour, expectedColour) << destination.id;
        if (destination.id == "None")
        {
            EXPECT_EQ (expectedColour, juce::Colour (0xff1d1d1d));
        }
        if (destination.id == "VibratoAmount")
        {
            EXPECT_EQ (expectedColour, juce::Colour (0xffffa600));
        }
    }
}

// Each page at half, full and 1.2 times the design size, for people to look at: the sections'
// backgrounds start in their colours at the top.
TEST_F (Window, DrawsEveryPageAtThreeSizes)
{
    auto& e = openAtDesignSize();
    for (const float scale : { 0.5f, 1.0f, 1.2f })
    {
        e.setSize ((int) (1200.0f * scale), (int) (540.0f * scale));
        for (int p = 0; p < 3; ++p)
        {
            e.pageSelector->buttons[(size_t) p]->setToggleState (true, juce::dontSendNotification);
            e.pageSelected (p);
            e.timerCallback();
            const auto image = render (e);
            const auto name = juce::String (pageNames[(size_t) p]).replace (" / ", "-").toLowerCase();
            EXPECT_TRUE (savePng (image, "editor/page-" + name + "-" + juce::String (scale, 1) + "x.png"));

            const auto& page = *e.design->pages[(size_t) p];
            for (const auto& placement : page.placements)
            {
                const auto top = placement.section->getBounds().translated (0, page.getY()).getTopLeft() + juce::Point<int> (3, 3);
                const auto fill = over (juce::Colour (placement.section->colour).withAlpha ((juce::uint8) 0x36), juce::Colour (0xff1d1d1d));
                EXPECT_TRUE (pixelNear (image, top.x, top.y, fill, 8)) << placement.section->title << " at " << scale;
            }
        }
    }
}

// Two instances' windows side by side, one at the design size and one at the smallest: each draws
// exactly as it does alone, whichever of them opened or was resized last, and also after a third
// instance's first opening.
TEST_F (Window, TwoInstancesWindowsEachDrawAtTheirOwnSize)
{
    struct Instance
    {
        explicit Instance (std::optional<int> savedWidth)
        {
            processor->prepareToPlay (48000.0, 256);
            processor->currentPage = 2;
            processor->editorSizeSaved = savedWidth.has_value();
            if (savedWidth)
            {
                processor->savedEditorWidth = (float) *savedWidth;
                processor->savedEditorHeight = 0.45f * (float) *savedWidth;
            }
            editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
            window = std::make_unique<DesktopWindow> (*editor);
        }

        ~Instance()
        {
            window = nullptr;
            editor = nullptr;
        }

        // As the window shows once its messages are served and its timer has ticked.
        juce::Image picture()
        {
            runMessageLoop (30);
            editor->timerCallback();
            return render (*editor);
        }

        std::vector<juce::uint32> pixels() { return pixelsOf (picture()); }

        void resizeAwayAndBack()
        {
            const auto size = editor->getBounds();
            editor->setSize (size.getWidth() * 9 / 10, size.getHeight() * 9 / 10);
            editor->setSize (size.getWidth(), size.getHeight());
        }

        std::unique_ptr<NimboProcessor> processor = std::make_unique<NimboProcessor>();
        std::unique_ptr<Editor> editor;
        std::unique_ptr<DesktopWindow> window;
    };

    const auto largeAlone = Instance (1200).pixels();
    const auto smallAlone = Instance (600).pixels();

    Instance large (1200), small (600);
    EXPECT_TRUE (savePng (large.picture(), "editor/side-by-side-1200.png"));
    EXPECT_TRUE (savePng (small.picture(), "editor/side-by-side-600.png"));

    std::unique_ptr<Instance> third;
    const struct
    {
        const char* step;
        std::function<void()> make;
    } steps[] = {
        { "the smaller opened last", [] {} },
        { "the larger resized last", [&] { large.resizeAwayAndBack(); } },
        { "the smaller resized last", [&] { small.resizeAwayAndBack(); } },
        { "a third opened for the first time", [&] { third = std::make_unique<Instance> (std::nullopt); } },
    };
    for (const auto& step : steps)
    {
        step.make();
        EXPECT_TRUE (large.pixels() == largeAlone) << "the larger window after " << step.step;
        EXPECT_TRUE (small.pixels() == smallAlone) << "the smaller window after " << step.step;
    }
}

// Automation arrives on the audio thread: the rules take the values at once and apply them at
// the next tick, on the message thread.
TEST_F (Window, RulesFollowChangesFromAnotherThreadAtTheNextTick)
{
    for (const auto& [id, value] : { std::pair { "ArpeggiatorState", 0.0f }, { "FilterState", 1.0f }, { "UnisonVoiceCount", 1.0f },
                                     { "ArpeggiatorSyncMode", 0.0f }, { "LfoSyncMode", 0.0f } })
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
    auto& e = openAtDesignSize();
    EXPECT_TRUE (block (ArpeggiatorGate).dimmed) << "the arpeggiator starts off";
    EXPECT_TRUE (block (UnisonDetune).dimmed) << "one unison voice";
    EXPECT_FALSE (block (PreFilterDrive).dimmed) << "the filter starts on";
    EXPECT_TRUE (block (ArpeggiatorFreeRate).isVisible());
    EXPECT_FALSE (block (ArpeggiatorSyncRate).isVisible());
    EXPECT_FALSE (block (ArpeggiatorState).dimmed) << "a switch never dims itself";

    setFromAnotherThread ("ArpeggiatorState", 1.0f);
    setFromAnotherThread ("FilterState", 0.0f);
    setFromAnotherThread ("UnisonVoiceCount", 3.0f);
    setFromAnotherThread ("ArpeggiatorSyncMode", 2.0f);
    // Three values within one tick: the last one shows.
    setFromAnotherThread ("LfoSyncMode", 2.0f);
    setFromAnotherThread ("LfoSyncMode", 0.0f);
    setFromAnotherThread ("LfoSyncMode", 1.0f);
    EXPECT_TRUE (block (ArpeggiatorGate).dimmed) << "nothing changes before the tick";
    EXPECT_TRUE (block (ArpeggiatorFreeRate).isVisible());

    e.timerCallback();
    for (const int index : { ArpeggiatorPlayMode, ArpeggiatorSyncMode, ArpeggiatorFreeRate, ArpeggiatorSyncRate, ArpeggiatorGate,
                             ArpeggiatorRepeat, ArpeggiatorOctaveRange, UnisonDetune, UnisonTarget, LfoSyncOffset })
        EXPECT_FALSE (block (index).dimmed) << index;
    for (const int index : { PreFilterDrive, FilterKeyboard, FilterCutoff, FilterType, DoubleFilter })
        EXPECT_TRUE (block (index).dimmed) << index;
    EXPECT_FALSE (block (FilterState).dimmed);
    EXPECT_FALSE (block (ArpeggiatorFreeRate).isVisible());
    EXPECT_TRUE (block (ArpeggiatorSyncRate).isVisible());
    EXPECT_TRUE (block (LfoSyncRate).isVisible());
    EXPECT_FALSE (block (LfoFreeRate).isVisible());
    EXPECT_EQ (block (LfoSyncRate).getBounds(), block (LfoFreeRate).getBounds());

    // The titles take their colours at the tick after.
    e.timerCallback();
    EXPECT_EQ (block (FilterKeyboard).titleLabel->findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));
    EXPECT_EQ (block (LfoSyncOffset).titleLabel->findColour (juce::Label::textColourId), juce::Colours::white);

    // "Trig" counts its LFO free again, without an offset; a fraction counts as its whole part.
    e.parameterChanged ("LfoSyncMode", 2.0f);
    e.parameterChanged ("UnisonVoiceCount", 1.6f);
    e.timerCallback();
    EXPECT_TRUE (block (LfoFreeRate).isVisible());
    EXPECT_FALSE (block (LfoSyncRate).isVisible());
    EXPECT_TRUE (block (LfoSyncOffset).dimmed);
    EXPECT_TRUE (block (UnisonDetune).dimmed);
}

// A section keeps its background drawn in an image: after a dimming change made on another
// thread and the next ticks, at every size, it draws what it draws with its image built anew,
// and it is opaque, so the editor's own fill is skipped beneath it.
TEST_F (Window, ASectionDrawsAsWithItsImageBuiltAnewAfterSizeAndDimmingChanges)
{
    auto& e = openAtDesignSize();
    auto& section = *dynamic_cast<Section*> (block (FilterCutoff).getParentComponent());
    float filterState = 0.0f;
    for (const float scale : { 1.0f, 0.5f, 1.2f })
    {
        e.setSize ((int) (1200.0f * scale), (int) (540.0f * scale));
        EXPECT_TRUE (section.isOpaque());
        render (section); // the background drawn into its image before the change

        setFromAnotherThread ("FilterState", filterState);
        e.timerCallback();
        e.timerCallback();
        EXPECT_EQ (block (FilterCutoff).dimmed, filterState == 0.0f);
        const auto changed = render (section);

        // A size away and back builds the image again.
        const auto bounds = section.getBounds();
        section.setBounds (bounds.withWidth (bounds.getWidth() + 1));
        section.setBounds (bounds);
        EXPECT_EQ (pixelsOf (changed), pixelsOf (render (section))) << scale << "x";
        filterState = 1.0f - filterState;
    }
}

// Edits from other threads reach the blocks at the next tick while audio renders, and an
// editor open during that never joins the processor's listener list.
TEST_F (Window, ShowsValuesChangedOnOtherThreadsWhileAudioRuns)
{
    auto& e = openAtDesignSize();
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running)
            processor->processBlock (buffer, midi);
    });

    auto* volume = findChild<juce::Slider> (block (Volume));
    ASSERT_NE (volume, nullptr);
    setFromAnotherThread ("Volume", -20.0f);
    for (int i = 0; i < 3; ++i)
    {
        runMessageLoop (20);
        e.timerCallback();
    }
    EXPECT_NEAR (volume->getValue(), -20.0, 0.05);

    running = false;
    audio.join();
}

// The engine works out the destinations' live values and modulation flags only while an editor
// shows them: from its opening, and no longer once it closes.
TEST_F (Window, LiveValuesAreWorkedOutWhileTheEditorIsOpen)
{
    auto& kernel = processor->getKernel();
    const auto render = [&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0); // mod wheel: vibrato amount
        processor->processBlock (buffer, midi);
    };

    render();
    EXPECT_FALSE (kernel.isModulated (VibratoAmount)) << "no editor yet";

    openAtDesignSize();
    render();
    EXPECT_TRUE (kernel.isModulated (VibratoAmount));
    EXPECT_GT (kernel.getLiveValues (VibratoAmount)[0].load(), 0.0f); // on its way up with the wheel

    editor = nullptr;
    EXPECT_FALSE (kernel.editorOpen.load());
}

// A person's gestures, through the window's own mouse dispatch.
TEST_F (Window, AnswersRealMouseGestures)
{
    auto& e = openAtDesignSize (1);
    showInAWindow();
    auto& manager = processor->getPresetManager();

    // A page button turns the page.
    window->clickCentre (*e.pageSelector->buttons[0]);
    EXPECT_TRUE (e.design->pages[0]->isVisible());
    EXPECT_FALSE (e.design->pages[1]->isVisible());
    EXPECT_EQ (processor->currentPage, 0);

    // Dragging the volume knob up moves the engine's value; the header marks the preset modified;
    // one press of undo brings the value back.
    const float volumeBefore = processor->kernel->getParameterValue (Volume);
    auto* knob = findChild<juce::Slider> (block (Volume));
    ASSERT_NE (knob, nullptr);
    drag (*window, *knob, knob->getLocalBounds().getCentre(), { 0, -60 });
    const float dragged = processor->kernel->getParameterValue (Volume);
    EXPECT_GT (dragged, volumeBefore + 1.0f);
    processor->parameters.copyState(); // a flush of the state's tree adds nothing to undo
    e.timerCallback();
    EXPECT_TRUE (e.header->presetNameButton->getButtonText().startsWith ("*"));
    ASSERT_TRUE (e.header->undoButton->isEnabled());
    window->clickCentre (*e.header->undoButton);
    EXPECT_NEAR (processor->kernel->getParameterValue (Volume), volumeBefore, 1.0e-4f);

    // Next and previous load the neighbouring presets and wrap at both ends.
    const auto presets = manager.getFilteredPresets();
    ASSERT_GT (presets.size(), 2u);
    e.presetSelected (presets.front());
    ASSERT_EQ (manager.getCurrentPreset(), presets.front());
    window->clickCentre (*e.header->previousButton);
    EXPECT_EQ (manager.getCurrentPreset(), presets.back());
    window->clickCentre (*e.header->nextButton);
    EXPECT_EQ (manager.getCurrentPreset(), presets.front());
    window->clickCentre (*e.header->nextButton);
    EXPECT_EQ (manager.getCurrentPreset(), presets[1]);
    e.timerCallback();
    EXPECT_EQ (e.header->presetNameButton->getButtonText(), presets[1]->name);

    // The dice is one undo step: every parameter takes back the value it had.
    const auto values = [this] {
        std::vector<float> v;
        for (auto* p : processor->getParameters())
            v.push_back (p->getValue());
        return v;
    };
    const auto before = values();
    window->clickCentre (*e.header->diceButton);
    EXPECT_NE (values(), before);
    processor->parameters.copyState();
    e.timerCallback();
    window->clickCentre (*e.header->undoButton);
    EXPECT_EQ (values(), before);
    processor->parameters.copyState();
    e.timerCallback();
    EXPECT_FALSE (e.header->undoButton->isEnabled()) << "the dice was the only step since the preset loaded";

    // A right click on a knob opens the control editor: a rate of 4 Hz shows as a period of
    // 250 ms; typing 500 sets 2 Hz, and OK closes the editor.
    parameter ("VibratoSpeed").setValueNotifyingHost (parameter ("VibratoSpeed").convertTo0to1 (4.0f));
    const float rate = plain ("VibratoSpeed"); // the host parameter's step nearest 4 Hz
    ASSERT_NEAR (rate, 4.0f, 0.01f);
    auto* vibrato = findChild<juce::Slider> (block (VibratoSpeed));
    ASSERT_NE (vibrato, nullptr);
    rightClick (*window, *vibrato);
    auto& overlay = *e.controlEditorOverlay;
    ASSERT_TRUE (overlay.isVisible());
    auto& panel = *overlay.panels[0];
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (overlay.panels[1]->isVisible());
    EXPECT_EQ (panel.nameLabel->getText(), "VIBRATO");
    EXPECT_NEAR (panel.valueEditor->getText().getFloatValue(), 250.0f, 1.0f);
    EXPECT_EQ (panel.valueEditor->getText(), juce::String::formatted ("%g", 1000.0 / (double) rate));
    EXPECT_EQ (panel.unitLabel->getText(), "ms");
    EXPECT_EQ (plain ("VibratoSpeed"), rate) << "the right click changed nothing";
    panel.valueEditor->insertTextAtCaret ("500"); // replaces the selected text, as typing does
    window->clickCentre (*panel.okButton);
    EXPECT_NEAR (plain ("VibratoSpeed"), 2.0f, 0.01f);
    EXPECT_FALSE (overlay.isVisible());

    // The preset name opens the browser over the pages; pressing it again closes it.
    window->clickCentre (*e.header->presetNameButton);
    EXPECT_TRUE (e.header->presetBrowser->isVisible());
    window->clickCentre (*e.header->presetNameButton);
    EXPECT_FALSE (e.header->presetBrowser->isVisible());
}

namespace
{
// What JUCE's VST3 wrapper does with a block's automation, on the audio thread: every changed
// parameter is set and announced (no gesture), then the block renders.
struct HostBlocks
{
    void play (juce::AudioProcessor& processor, const std::vector<juce::AudioProcessorParameter*>& automated, float phase)
    {
        for (std::size_t i = 0; i < automated.size(); ++i)
            automated[i]->setValueNotifyingHost (0.5f + 0.4f * std::sin (phase + (float) i));
        processor.processBlock (buffer, midi);
    }

    juce::AudioBuffer<float> buffer { 2, 128 };
    juce::MidiBuffer midi;
};
} // namespace

// Undo takes back what the user did in the editor, never what the host did: a knob turned, then
// four other parameters automated as the VST3 wrapper delivers automation, while the parameter
// state flushes and the editor ticks. One undo puts the knob back and leaves the automation where
// the host left it, and the history does not grow with the automation.
TEST_F (Window, UndoTakesBackTheKnobTurnedAndNeverTheHostsAutomation)
{
    auto& e = openAtDesignSize (2);
    showInAWindow();
    auto& history = processor->undoManager;

    const float driveBefore = plain ("PreFilterDrive");
    auto* knob = findChild<juce::Slider> (block (PreFilterDrive));
    ASSERT_NE (knob, nullptr);
    drag (*window, *knob, knob->getLocalBounds().getCentre(), { 0, -60 });
    const float turned = plain ("PreFilterDrive");
    ASSERT_GT (turned, driveBefore + 1.0f);
    processor->parameters.copyState();
    const int units = history.getNumberOfUnitsTakenUpByStoredCommands();
    ASSERT_EQ (history.getUndoDescriptions().size(), 1);

    std::vector<juce::AudioProcessorParameter*> automated;
    for (const char* id : { "FilterCutoff", "FilterResonance", "LfoAmount1", "Volume" })
        automated.push_back (&parameter (id));
    for (int block = 0; block < 200; ++block)
    {
        std::thread audio ([&] { HostBlocks().play (*processor, automated, 0.1f * (float) block); });
        audio.join();
        processor->parameters.copyState(); // the state flushes its tree, as on its timer
        e.timerCallback();
    }
    EXPECT_EQ (history.getNumberOfUnitsTakenUpByStoredCommands(), units) << "the automation entered the history";
    EXPECT_EQ (history.getUndoDescriptions().size(), 1);

    std::vector<float> hostLeft;
    for (auto* p : automated)
        hostLeft.push_back (p->getValue());
    window->clickCentre (*e.header->undoButton);
    EXPECT_FLOAT_EQ (plain ("PreFilterDrive"), driveBefore);
    for (std::size_t i = 0; i < automated.size(); ++i)
        EXPECT_EQ (automated[i]->getValue(), hostLeft[i]) << automated[i]->getName (32) << " was undone";
    e.timerCallback();
    EXPECT_NEAR (knob->getValue(), driveBefore, 0.01) << "the knob shows the value undone at the next tick";

    ASSERT_TRUE (history.canRedo());
    history.redo();
    EXPECT_FLOAT_EQ (plain ("PreFilterDrive"), turned);

    // A preset load starts the history afresh, as a host's restore of its state does.
    e.presetSelected (processor->getPresetManager().getFilteredPresets()[1]);
    EXPECT_FALSE (history.canUndo() || history.canRedo());
}

// With the editor open, host automation only stores values on the audio thread: setting and
// announcing every parameter and rendering the block allocate nothing and write nothing (posting
// a message is a write to JUCE's queue on Linux). The knobs show the values at the editor's tick.
TEST_F (Window, AutomationWithTheEditorOpenAllocatesAndPostsNothingOnTheAudioThread)
{
    auto& e = openAtDesignSize();
    e.timerCallback();
    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* p : processor->getParameters())
        automated.push_back (p);

    // Blocks paced as a device paces them, while the message thread serves its queue and the
    // editor ticks.
    std::size_t allocations = 0;
    long writes = 0;
    bool counted = false;
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        HostBlocks host;
        host.play (*processor, automated, 0.0f); // the first block's own work
        WriteCallCounter writeCalls;
        AllocationCounter counter;
        for (int block = 1; block <= 50; ++block)
        {
            host.play (*processor, automated, 0.3f * (float) block);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        allocations = counter.count();
        writes = writeCalls.count();
        counted = writeCalls.available();
        done = true;
    });
    runMessageLoopUntil ([&] { return done.load(); });
    audio.join();
    EXPECT_EQ (allocations, 0u);
    ASSERT_TRUE (counted) << "this system does not account a thread's write calls";
    EXPECT_EQ (writes, 0) << "the audio thread posted messages";

    auto* volume = findChild<juce::Slider> (block (Volume));
    ASSERT_NE (volume, nullptr);
    e.timerCallback();
    EXPECT_NEAR (volume->getValue(), plain ("Volume"), 0.01);
}

// The header's buttons and the page buttons act on a click only: none keeps the keyboard focus, so
// a Return pressed later clicks nothing again (the About page does not open once more).
TEST_F (Window, HeaderAndPageButtonsLeaveTheKeyboardFocusAlone)
{
    auto& e = openAtDesignSize (1);
    showInAWindow();
    auto& h = *e.header;
    auto& manager = processor->getPresetManager();
    e.presetSelected (manager.getFilteredPresets()[1]);

    const auto state = [&] {
        return std::make_tuple (h.overlaysManager->aboutOverlay->isVisible(), manager.getCurrentPreset(), processor->currentPage);
    };
    juce::Button* const buttons[] = { h.logoDrawableButton.get(), h.previousButton.get(), h.nextButton.get(),
                                      e.pageSelector->buttons[0].get() };
    for (auto* button : buttons)
    {
        window->clickCentre (*button);
        runMessageLoop (20);
        const auto afterClick = state();
        EXPECT_FALSE (button->hasKeyboardFocus (true)) << button->getName();

        window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        runMessageLoop (20); // a button clicks itself on Return through a posted message
        EXPECT_TRUE (state() == afterClick) << button->getName() << ": Return clicked it again";

        if (h.overlaysManager->aboutOverlay->isVisible())
            window->clickCentre (*button);
    }
}

namespace
{
// A design of one page and one section with one knob, refreshed `rate` times a second.
class OnePageDesign : public PluginDesign
{
public:
    explicit OnePageDesign (int refreshRate) : PluginDesign (600, 300, 1.0f, 2.0f), rate (refreshRate)
    {
        section = std::make_unique<Section> (std::vector<SectionColumn> { { { { Volume, 1.0f, 0.0f, 1.0f, {} } }, 1.0f } }, "Out", 0xff54bd61);
        page = std::make_unique<Page> (std::vector<PagePlacement> { { section.get(), 1.0f, 0, 1.0f, 0 } }, "ONLY");
    }

    int getRefreshRate() override { return rate; }
    std::vector<Page*> createPages() override { return { page.get() }; }
    std::map<int, ControlDescriptor> createControls() override
    {
        // A record of no kind and one for a display value without a block of its own.
        return { { Volume, ControlDescriptor ("LEVEL", (int) ContainerType::Knob, {}, {}, { false, false }, {}) },
                 { Glide, ControlDescriptor() } };
    }

    int rate;
    std::unique_ptr<Section> section;
    std::unique_ptr<Page> page;
};
} // namespace

// The generic window with a design of one page: no page selector, the page right under the
// header; without a refresh rate no timer runs.
TEST_F (Window, AOnePageDesignHasNoSelectorAndARateOfZeroNoTimer)
{
    processor->editorSizeSaved = false;
    processor->currentPage = 0;
    Editor e (*processor, new OnePageDesign (0), new ContainerBuilder());
    EXPECT_EQ (e.containers.size(), 1u);
    EXPECT_EQ (e.pageSelector->getParentComponent(), nullptr);
    EXPECT_TRUE (e.pageSelector->buttons.empty());
    EXPECT_EQ (e.metrics.selectorHeight, 0.0f);
    EXPECT_FALSE (e.isTimerRunning());

    const auto& page = *e.design->pages[0];
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.getY(), e.header->getBottom());
    EXPECT_EQ (e.getWidth(), 600);
    EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 600);
    EXPECT_EQ (e.getConstrainer()->getMaximumWidth(), 1200);

    // A right click on a block of a display value opens nothing.
    e.showControlEditor ({ ControlEditorEntry ("PEAK", nullptr) });
    EXPECT_FALSE (e.controlEditorOverlay->isVisible());
}
