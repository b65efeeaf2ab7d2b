// The builder: every code of this library made from a record of the instrument's parameters, and
// null (with nothing built) for records it cannot build.

#include "ControlsTestSupport.h"

#include "ui/controls/ADSRContainer.h"
#include "ui/controls/BitFlagsGroupContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/HalvardXYControlContainer.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/WaveformKnobContainer.h"
#include "ui/controls/XYMidiContainer.h"
#include "ui/views/XYControlView.h"

#include <typeinfo>

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
// Drives ContainerBuilder through the rig and checks three things. Each listed container code,
// given a record of the instrument's parameters, must yield the expected concrete class bound to
// its primary parameter. The record's linked parameters and labels must reach the block as its
// kind uses them. Codes or records the builder cannot use must give null together with one JUCE
// assertion, caught by ExpectedAssertions. BuildCase pairs one record with the type_info of the
// class it must produce, and that type_info is compared with the result's dynamic type.
struct BuildCase
{
    ContainerType type;
    int primary;
    std::vector<int> linked;
    std::vector<std::string> labels;
    const std::type_info& made;
};

using ContainerBuilderTest = ControlsTest;
} // namespace

TEST_F (ContainerBuilderTest, EveryCodeMakesItsBlockBoundToTheParameterState)
{
    const BuildCase cases[] = {
        { ContainerType::Slider, Osc1SquareGain, {}, {}, typeid (SliderContainer) },
        { ContainerType::Knob, Volume, {}, {}, typeid (KnobContainer) },
        { ContainerType::WaveformKnob, Osc2Waveform, {}, { "waveform|sin|tri|saw|sqr|duty" }, typeid (WaveformKnobContainer) },
        { ContainerType::OnOff, Retrigger, {}, {}, typeid (OnOffContainer) },
        { ContainerType::OnOffGroup, Retrigger, { ArpeggiatorState }, { "RETRIG", "ARP" }, typeid (OnOffGroupContainer) },
        { ContainerType::BitFlagsGroup, UnisonVoiceCount, {}, { "1", "2", "4" }, typeid (BitFlagsGroupContainer) },
        { ContainerType::SimpleButton, Retrigger, {}, {}, typeid (SimpleButtonContainer) },
        { ContainerType::XYControl, Osc1PulseWidth, { Osc2Waveform }, {}, typeid (XYControlContainer<XYControlView>) },
        { ContainerType::HalvardXYControl, Osc1PulseWidth, { Osc2Waveform, ArpeggiatorGate }, {}, typeid (HalvardXYControlContainer) },
        { ContainerType::XYMidi, Osc1PulseWidth, { Osc2Waveform, DoubleFilter }, {}, typeid (XYMidiContainer) },
        { ContainerType::Filter, FilterCutoff, { FilterResonance }, {}, typeid (FilterContainer) },
        { ContainerType::Radio, FilterType, {}, { "lowpass", "hipass", "bandpass", "notch" }, typeid (RadioContainer) },
        { ContainerType::PeakMeter, Peak, {}, {}, typeid (PeakMeterContainer) },
        { ContainerType::LED, LfoMeter, {}, {}, typeid (LEDContainer) },
        { ContainerType::DropdownList, UnisonTarget, {}, {}, typeid (DropdownListContainer) },
        { ContainerType::ADSR, AmpAttack, { AmpDecay, AmpSustain, AmpRelease, VelocityAmpLevel }, {}, typeid (ADSRContainer) },
    };
    // The parameter indices in the cases are only meaningful against this list of 75 host
    // parameters.
    ASSERT_EQ (rig.processor->getParameters().size(), 75);

    for (const auto& c : cases)
    {
        // Each block is built at 160 x 120, then coloured and attached by the rig before the
        // checks.
        auto block = rig.make (c.primary, "Title", c.type, c.linked, c.labels, { 0, 0, 160, 120 });
        ASSERT_NE (block, nullptr) << (int) c.type;
        // typeid on the dereferenced block gives its dynamic class, so this is an exact match: a
        // subclass would fail.
        EXPECT_EQ (typeid (*block), c.made) << (int) c.type;
        // The block holds the same engine entry the rig passed to the builder for the primary
        // index.
        EXPECT_EQ (block->parameter, rig.entry (c.primary)) << (int) c.type;
        // The tick recolours the dirty title and, where the block refreshes on the timer, runs
        // refresh on the freshly attached block.
        tick (*block);
    }
}

TEST_F (ContainerBuilderTest, KindsAndLinkedParametersAsTheRecordSays)
{
    // The first linked entry becomes the knob's light, and the two labels become its
    // look-and-feel's value labels.
    auto knob = rig.make<KnobContainer> (Volume, "", ContainerType::Knob, { Peak, LfoMeter }, { "a", "b" });
    EXPECT_EQ (knob->ledParameter, rig.entry (Peak)) << "one light, further linked parameters ignored";
    EXPECT_EQ (knob->lookAndFeel.valueLabels, (std::vector<std::string> { "a", "b" }));

    auto onOff = rig.make<OnOffContainer> (Retrigger, "", ContainerType::OnOff, {}, { "a", "b", "c" });
    EXPECT_EQ (onOff->lookAndFeel.onText, "ON") << "three labels keep the default texts";

    // A host parameter where a display value is expected converts to null, and the block copes.
    auto meter = rig.make<PeakMeterContainer> (Glide, "", ContainerType::PeakMeter);
    EXPECT_EQ (meter->parameter, nullptr);
    // The tick must get through a refresh with a null parameter.
    tick (*meter);

    // An XY MIDI pad with no linked parameter is refused; with exactly one, it is built without a
    // HOLD block.
    auto midi = rig.make<XYMidiContainer> (Osc1PulseWidth, "", ContainerType::XYMidi, { Osc2Waveform });
    EXPECT_EQ (midi->holdContainer, nullptr) << "one linked parameter: no HOLD";
}

TEST_F (ContainerBuilderTest, RecordsItCannotBuildGiveNull)
{
    struct Refused
    {
        // A raw code, so values outside ContainerType, such as 33 and 1000, can be tried.
        uint32_t type;
        std::vector<int> linked;
        std::vector<std::string> labels;
    };
    // Each record is refused for its code or for what it lacks: the filter and pads have no linked
    // parameters, the three-parameter pad has one, the waveform knob has no labels, and the
    // envelope has two of the four.
    const Refused refused[] = {
        { 33, {}, {} },
        { 1000, {}, {} },
        { (uint32_t) ContainerType::Filter, {}, {} },
        { (uint32_t) ContainerType::XYControl, {}, {} },
        { (uint32_t) ContainerType::XYMidi, {}, {} },
        { (uint32_t) ContainerType::HalvardXYControl, { Osc2Waveform }, {} },
        { (uint32_t) ContainerType::WaveformKnob, {}, {} },
        { (uint32_t) ContainerType::ADSR, { AmpDecay, AmpSustain }, {} },
    };
    // One builder serves every record, and the primary is always the filter cutoff entry, so only
    // the code, linked entries and labels vary.
    ContainerBuilder builder;
    for (const auto& r : refused)
    {
        std::vector<ParameterBase*> linked;
        for (int i : r.linked)
            linked.push_back (rig.entry (i));

        // Scoped to one record, so each refusal must log exactly one assertion by itself.
        ExpectedAssertions assertions;
        EXPECT_EQ (builder.build (rig.entry (FilterCutoff), "X", r.type, linked, r.labels, {}), nullptr) << r.type;
        EXPECT_EQ (assertions.count(), 1) << r.type;
    }

    // The library's further kinds are made too (their own tests build each over parameters made
    // for them); from the instrument's filter a crossover is made, and a double filter is refused,
    // as its second filter gets no frequency and resonance.
    {
        ExpectedAssertions assertions;
        // Code 1 over the cutoff and resonance builds; the unique_ptr deletes the block at the end
        // of the scope.
        std::unique_ptr<UIContainer> crossover (builder.build (rig.entry (FilterCutoff), "X", 1u, { rig.entry (FilterResonance) }, {}, {}));
        EXPECT_NE (crossover, nullptr);
        // Code 12 over the same pair returns null, and this refusal must account for the single
        // assertion counted, so the crossover build logs none.
        EXPECT_EQ (builder.build (rig.entry (FilterCutoff), "X", 12u, { rig.entry (FilterResonance) }, {}, {}), nullptr);
        EXPECT_EQ (assertions.count(), 1);
    }
}
