// The builder for every container type code: each code of the fixture's records makes its block
// bound to the parameter state; records the block cannot be made from give null with one debug
// assertion; a double filter's parameters go to its two filters by unit and ID.

#include "LibraryControlsTestSupport.h"

#include "ui/controls/ADSRContainer.h"
#include "ui/controls/BitFlagsGroupContainer.h"
#include "ui/controls/CompressorViewContainer.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DoubleCompressorViewContainer.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/HalvardXYControlContainer.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/MultiOscilloscopeContainer.h"
#include "ui/controls/MultibandCompressorContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/OstrelContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/PlovexaViewContainer.h"
#include "ui/controls/QuintelViewContainer.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/SimpleButtonContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/TableWaveshaperViewContainer.h"
#include "ui/controls/WaveformKnobContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/controls/WavetableViewContainer.h"
#include "ui/controls/XYMidiContainer.h"
#include "ui/views/XYControlView.h"

#include <typeindex>

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
using LibraryBuilderTest = LibraryControlsTest;

// The class each code makes, in code order.
const std::vector<std::type_index>& madeClasses()
{
    // The index is the container type code: entry i is the class that code i builds. Keep this in
    // step with the ContainerType values.
    static const std::vector<std::type_index> classes {
        typeid (SliderContainer), typeid (DoubleSliderContainer), typeid (KnobContainer), typeid (WaveformKnobContainer),
        typeid (OnOffContainer), typeid (OnOffGroupContainer), typeid (BitFlagsGroupContainer), typeid (SimpleButtonContainer),
        typeid (XYControlContainer<XYControlView>), typeid (HalvardXYControlContainer), typeid (XYMidiContainer), typeid (FilterContainer),
        typeid (DoubleFilterContainer), typeid (RadioContainer), typeid (PeakMeterContainer), typeid (LEDContainer),
        typeid (DropdownListContainer), typeid (MultiOscilloscopeContainer), typeid (PlovexaViewContainer), typeid (StepSequencerContainer),
        typeid (CurveSequencerContainer), typeid (WaveshaperViewContainer), typeid (PhaserViewContainer), typeid (OstrelContainer),
        typeid (ADSRContainer), typeid (QuintelViewContainer), typeid (WavetableViewContainer), typeid (TableWaveshaperViewContainer),
        typeid (SimpleCurveContainer), typeid (CompressorViewContainer), typeid (MultibandCompressorContainer),
        typeid (DoubleCompressorViewContainer), typeid (SampleViewContainer),
    };
    return classes;
}

// Returns the four slots in the order frequency, resonance, gain, state, with "-" where a slot has
// no parameter, so sets can be compared as plain strings.
std::vector<std::string> ids (const FilterParameterSet& set)
{
    std::vector<std::string> result;
    for (auto* p : { set.frequency, set.resonance, set.gain, set.state })
        result.push_back (p != nullptr ? p->id : "-");
    return result;
}
} // namespace

TEST_F (LibraryBuilderTest, EveryCodeFrom0To32MakesItsBlockAndAttachesIt)
{
    // The fixture returns one record per code, with the record at index i having type i. The count
    // of 33 covers codes 0..32.
    const auto records = everyCode();
    ASSERT_EQ (records.size(), 33u);
    for (std::size_t code = 0; code < records.size(); ++code)
    {
        const auto& r = records[code];
        ASSERT_EQ ((std::size_t) r.type, code);
        // make builds the block from the record and attaches it to the parameter state. The block
        // must have exactly the class listed for its code and hold the primary parameter's entry.
        auto block = rig.make (r);
        ASSERT_NE (block, nullptr) << code;
        EXPECT_EQ (std::type_index (typeid (*block)), madeClasses()[code]) << code;
        EXPECT_EQ (block->parameter, rig.entry (r.primary)) << code;
        // Two ticks run the update path once with what attaching queued and once with nothing
        // changed.
        tick (*block);
        tick (*block);
    }
}

TEST_F (LibraryBuilderTest, RecordsTooShortForTheirBlockGiveNullWithOneAssertion)
{
    struct Refused
    {
        ContainerType type;
        int primary;
        std::vector<int> linked;
    };
    // Each record has too few linked parameters for its type. A sequencer given 15 parameters in
    // all, a multiband compressor given 5 thresholds and a sample view given 7 parameters are all
    // refused. Code 33 is past the last type.
    const Refused refused[] = {
        { ContainerType::DoubleSlider, CrossoverLow, {} },
        // The high-pass filter has no frequency and resonance; then no resonance.
        { ContainerType::DoubleFilter, LowPassFrequency, { LowPassResonance, LowPassGain, LowPassOn } },
        { ContainerType::DoubleFilter, LowPassFrequency, { LowPassResonance, HighPassFrequency, HighPassGain } },
        { ContainerType::StepSequencer, Step1, indices (Step1 + 1, 14) },
        { ContainerType::CurveSequencer, Step1, indices (Step1 + 1, 14) },
        { ContainerType::WaveshaperView, ShaperType, { ShaperDrive } },
        { ContainerType::PhaserView, PhaserMix, {} },
        { ContainerType::Ostrel, OstrelLevel, { OstrelScale } },
        { ContainerType::WavetableView, TablePosition, {} },
        { ContainerType::TableWaveshaperView, TablePosition, { TableWarp } },
        { ContainerType::SimpleCurve, Bend, { BendMarkers, BendMode, Level } },
        { ContainerType::CompressorView, CompressorDisplay, { CompressorThreshold } },
        { ContainerType::MultibandCompressor, BandLevels, indices (LowLowerThreshold, 5) },
        { ContainerType::DoubleCompressorView, DynamicsLevel, { UpperThreshold } },
        { ContainerType::SampleView, SampleDisplay, indices (SampleReverse, 7) },
        { (ContainerType) 33, Level, {} },
    };
    for (const auto& r : refused)
    {
        // The scope counts the debug assertions raised while it lives. Each refusal must raise
        // exactly one while returning null.
        ExpectedAssertions assertions;
        EXPECT_EQ (rig.build (r.primary, "Title", r.type, r.linked), nullptr) << (int) r.type;
        EXPECT_EQ (assertions.count(), 1) << (int) r.type;
    }
}

TEST_F (LibraryBuilderTest, LinkedParametersAsEachRecordSaysAndNoMore)
{
    // The bend curve with no, one and two linked parameters: markers, then the switch.
    auto alone = rig.make<SimpleCurveContainer> (ContainerType::SimpleCurve, Bend);
    EXPECT_EQ (alone->markerParameter, nullptr);
    EXPECT_EQ (alone->radio, nullptr);
    auto marked = rig.make<SimpleCurveContainer> (ContainerType::SimpleCurve, Bend, { BendMarkers });
    EXPECT_EQ (marked->markerParameter, rig.entry (BendMarkers));
    EXPECT_EQ (marked->radio, nullptr);
    auto switched = rig.make<SimpleCurveContainer> (ContainerType::SimpleCurve, Bend, { BendMarkers, BendMode });
    ASSERT_NE (switched->radio, nullptr);
    EXPECT_EQ (switched->radio->parameter, rig.entry (BendMode));

    // The waveshaper curve with no linked parameter edits nothing; with two it edits both.
    auto plain = rig.make<WaveshaperViewContainer> (ContainerType::WaveshaperView, ShaperType);
    EXPECT_EQ (plain->window->firstHostParameter, nullptr);
    EXPECT_EQ (plain->window->secondHostParameter, nullptr);
    auto shaper = rig.make<WaveshaperViewContainer> (ContainerType::WaveshaperView, ShaperType, { ShaperDrive, ShaperBias });
    EXPECT_EQ (shaper->window->firstHostParameter, &rig.host (ShaperDrive));
    EXPECT_EQ (shaper->window->secondHostParameter, &rig.host (ShaperBias));

    // The MIDI pad without a HOLD parameter holds and has no switch.
    auto midi = rig.make<XYMidiContainer> (ContainerType::XYMidi, PadX, { PadY });
    EXPECT_EQ (midi->holdContainer, nullptr);

    // Twelve linked parameters give each band its ratios, six only its thresholds.
    auto twelve = rig.make<MultibandCompressorContainer> (ContainerType::MultibandCompressor, BandLevels, indices (LowLowerThreshold, 12));
    auto six = rig.make<MultibandCompressorContainer> (ContainerType::MultibandCompressor, BandLevels,
                                                       { LowLowerThreshold, LowUpperThreshold, MidLowerThreshold, MidUpperThreshold,
                                                         HighLowerThreshold, HighUpperThreshold });
    EXPECT_TRUE (twelve->fourParametersPerBand);
    EXPECT_FALSE (six->fourParametersPerBand);
    for (std::size_t b = 0; b < 3; ++b)
    {
        EXPECT_TRUE (twelve->bands[b]->hasRatioParameters);
        EXPECT_EQ (twelve->bands[b]->bandParameters[2], rig.parameter (LowLowerRatio + 4 * (int) b));
        EXPECT_FALSE (six->bands[b]->hasRatioParameters);
        EXPECT_EQ (six->bands[b]->bandParameters[1], rig.parameter (LowUpperThreshold + 4 * (int) b));
        EXPECT_EQ (six->bands[b]->view->lowRatioParameter, nullptr);
    }
    EXPECT_EQ (twelve->bands[1]->title, "MID");

    // Sequencers take every parameter they are given; 32 give the curve sequencer its shapes.
    auto steps = rig.make<StepSequencerContainer> (ContainerType::StepSequencer, Step1, indices (Step1 + 1, 20));
    // The step count is the primary parameter plus the 20 linked ones.
    EXPECT_EQ (steps->steps.size(), 21u);
}

TEST_F (LibraryBuilderTest, DoubleFilterParametersGoToTheTwoFiltersByUnitAndId)
{
    struct Case
    {
        const char* what;
        std::vector<int> parameters;
        std::vector<std::string> first, second;
    };
    // Hertz parameters fill the first filter's frequency and then the second's, and a third
    // replaces the second. Decibel parameters fill resonance when the ID contains "Res" and gain
    // otherwise. On/off parameters fill the state slots in order. Parameters in any other unit,
    // and display values, are skipped.
    const Case cases[] = {
        { "two complete filters, in order",
          { LowPassFrequency, LowPassResonance, LowPassGain, LowPassOn, HighPassFrequency, HighPassResonance, HighPassGain, HighPassOn },
          { "LowPassFrequency", "LowPassResonance", "LowPassGain", "LowPassOn" },
          { "HighPassFrequency", "HighPassResonance", "HighPassGain", "HighPassOn" } },
        { "interleaved: the first of each kind goes to the first filter",
          { HighPassFrequency, LowPassFrequency, HighPassResonance, LowPassResonance },
          { "HighPassFrequency", "HighPassResonance", "-", "-" },
          { "LowPassFrequency", "LowPassResonance", "-", "-" } },
        { "a third of a kind replaces the second",
          { LowPassFrequency, HighPassFrequency, CrossoverLow, LowPassResonance, HighPassResonance },
          { "LowPassFrequency", "LowPassResonance", "-", "-" },
          { "CrossoverLow", "HighPassResonance", "-", "-" } },
        { "decibels are a resonance only with Res in the ID, else a gain",
          { Cutoff, Resonance, CompressorThreshold, CrossoverLow, LowPassResonance },
          { "Cutoff", "Resonance", "CompressorThreshold", "-" },
          { "CrossoverLow", "LowPassResonance", "-", "-" } },
        { "other units and display values are skipped",
          { Level, Bend, Meter, Mode, Cutoff, Resonance, Switch, Hold },
          { "Cutoff", "Resonance", "-", "Switch" },
          { "-", "-", "-", "Hold" } },
    };

    for (const auto& c : cases)
    {
        std::vector<Parameter*> parameters;
        for (int i : c.parameters)
            parameters.push_back (rig.parameter (i));
        // filterSets returns the two sets by value, so each is checked on its own against the
        // expected IDs.
        const auto [first, second] = ContainerBuilder::filterSets (parameters);
        EXPECT_EQ (ids (first), c.first) << c.what;
        EXPECT_EQ (ids (second), c.second) << c.what;
    }

    // The block built from a record gets exactly these sets.
    auto block = rig.make<DoubleFilterContainer> (ContainerType::DoubleFilter, HighPassFrequency, { LowPassFrequency, HighPassResonance, LowPassResonance });
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->view->descriptors[DoubleFilterView::firstFrequency], rig.parameter (HighPassFrequency));
    EXPECT_EQ (block->view->descriptors[DoubleFilterView::secondResonance], rig.parameter (LowPassResonance));
    EXPECT_EQ (block->view->lowPassSwitch, nullptr);
    EXPECT_EQ (block->view->highPassSwitch, nullptr);
}

TEST_F (LibraryBuilderTest, BlocksWhoseParametersTheStateDoesNotKnowStayInert)
{
    // Descriptors whose IDs the parameter state does not hold.
    std::vector<std::unique_ptr<Parameter>> orphans;
    std::vector<ParameterBase*> stranger;
    for (int i = 0; i < 16; ++i)
    {
        orphans.push_back (std::make_unique<Parameter> (200 + i, "Orphan" + std::to_string (i), ParameterSpec (20.0f, 20000.0f, unitHertz), 440.0f, 1));
        stranger.push_back (orphans.back().get());
    }
    ParameterUI display (300, "OrphanDisplay", 6);
    const std::vector<ParameterBase*> two { stranger[1], stranger[2] };

    // A builder of its own, so the parameters need no entry in the rig.
    ContainerBuilder builder;
    const struct
    {
        ContainerType type;
        ParameterBase* primary;
        std::vector<ParameterBase*> linked;
    } records[] = {
        { ContainerType::StepSequencer, stranger[0], { stranger.begin() + 1, stranger.end() } },
        { ContainerType::CurveSequencer, stranger[0], { stranger.begin() + 1, stranger.end() } },
        { ContainerType::PhaserView, stranger[0], { stranger[1] } },
        { ContainerType::SimpleCurve, stranger[0], { &display } },
        { ContainerType::DoubleSlider, stranger[0], { stranger[1] } },
        { ContainerType::WavetableView, stranger[0], { stranger[1] } },
        { ContainerType::TableWaveshaperView, stranger[0], two },
        { ContainerType::WaveshaperView, stranger[0], two },
        { ContainerType::CompressorView, &display, two },
        { ContainerType::DoubleCompressorView, &display, two },
        { ContainerType::MultibandCompressor, &display, { stranger.begin(), stranger.begin() + 6 } },
        { ContainerType::SampleView, &display, { stranger.begin(), stranger.begin() + 8 } },
        { ContainerType::Ostrel, stranger[0], two },
        // A display value where a parameter belongs converts to null.
        { ContainerType::PhaserView, rig.entry (PhaserMix), { rig.entry (Meter) } },
    };

    // The state is captured as XML before the blocks are exercised. Any write by them shows up as
    // a difference at the end.
    const auto before = rig.processor->copyState().toXmlString();
    for (const auto& r : records)
    {
        // The type code goes in as a uint32_t, the form build takes. Every record still yields a
        // block even though none of its parameters can be found in the state.
        std::unique_ptr<UIContainer> block (builder.build (r.primary, "X", (uint32_t) r.type, r.linked, {}, {}));
        ASSERT_NE (block, nullptr) << (int) r.type;
        block->setBounds (0, 0, 320, 160);
        block->attach (rig.state());
        tick (*block);
        editortest::render (*block);

        // Presses and drags everywhere in it, as far as its handlers go without a window.
        for (auto* target : block->getChildren())
            for (auto* c : { target, static_cast<juce::Component*> (block.get()) })
            {
                // Each child, and the block itself, gets a press at its centre, a drag 30 pixels
                // right and 30 up, and a release.
                const auto centre = c->getLocalBounds().getCentre().toFloat();
                c->mouseDown (editortest::mouseEvent (*c, centre, juce::ModifierKeys::leftButtonModifier));
                c->mouseDrag (editortest::mouseEvent (*c, centre + juce::Point<float> (30.0f, -30.0f), juce::ModifierKeys::leftButtonModifier));
                c->mouseUp (editortest::mouseEvent (*c, centre, {}));
            }
        tick (*block);
    }
    EXPECT_EQ (rig.processor->copyState().toXmlString(), before) << "an inert block wrote a parameter";

    // A step whose parameter is a display value is built, but neither drawn nor edited.
    std::vector<int> steps = indices (Step1 + 1, 15);
    // The primary parameter is the Meter display value. Step 0 is still made, but without a host
    // parameter.
    auto sequencer = rig.make<StepSequencerContainer> (ContainerType::StepSequencer, Meter, steps);
    ASSERT_NE (sequencer, nullptr);
    auto& first = *sequencer->steps[0];
    EXPECT_EQ (first.hostParameter, nullptr);
    first.mouseDown (editortest::mouseEvent (first, { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier));
    first.mouseUp (editortest::mouseEvent (first, { 5.0f, 5.0f }, {}));
    // A press and release on the step must not change the state, and its render must be uniformly
    // 0xff1d1d1d across its bounds, with nothing drawn for a value.
    EXPECT_EQ (editortest::pixelsDifferingFrom (editortest::render (first), first.getLocalBounds(), juce::Colour (0xff1d1d1d)), 0);
    EXPECT_EQ (rig.processor->copyState().toXmlString(), before);
}
