// The instrument's design description: window size and limits, pages, sections and control
// records, the rules between parameters, and what the header shows.

#include "EditorTestSupport.h"

#include "engine/parameters/NimboParameterList.h"
#include "ui/controls/ContainerType.h"
#include "ui/editor/NimboDesign.h"

#include <map>
#include <set>

using namespace editortest;
using namespace ParameterIndex;

namespace
{
// Every parameter index the design's sections show, with how often.
std::map<int, int> placedIndices (NimboDesign& design)
{
    // Pages come from createPages and sections from their placements, so an index placed in two
    // cells or alternates counts 2 here; linked parameters are not listed, since only the
    // sections' own indices are walked.
    std::map<int, int> placed;
    for (auto* page : design.createPages())
        for (const auto& placement : page->placements)
            for (const int index : placement.section->getParameterIndices())
                ++placed[index];
    return placed;
}
} // namespace

TEST (NimboDesign, DescribesAWindowOfThreePagesAndTwelveSections)
{
    NimboDesign design;
    EXPECT_EQ (design.width, 1200);
    EXPECT_EQ (design.height, 540);
    // With the 1200 width these scales give the 600 to 1440 width limits that the editor's
    // constrainer reports.
    EXPECT_EQ (design.minScale, 0.5f);
    EXPECT_EQ (design.maxScale, 1.2f);
    // Integer division makes this hold for any refresh rate from 59 to 62; for example, 1000 / 60
    // and 1000 / 62 both give 16.
    EXPECT_EQ (1000 / design.getRefreshRate(), 16);
    EXPECT_TRUE (design.showsPackInfo());
    EXPECT_EQ (design.getPresetCategories(), (std::vector<juce::String> { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Lead", "Mpe" }));

    struct PageCase
    {
        const char* name;
        std::vector<std::pair<const char*, juce::uint32>> sections;
        float widthUnits;
    };
    // Pages and their sections are listed in the order createPages and the placements return them,
    // each section with its title and ARGB colour.
    const PageCase expected[] = {
        { "GENERAL", { { "OUTPUT", 0xff54bd61 }, { "VOICE", 0xffffa600 }, { "UNISON", 0xffff6759 }, { "MODULATION", 0xffffcc00 }, { "ARPEGGIATOR", 0xff00b8f8 } }, 10.5f },
        { "OSCILLATORS", { { "OSC 1", 0xff00b8f8 }, { "OSC 2", 0xff54bd61 }, { "FM", 0xffff6759 }, { "ADSR", 0xffffa600 } }, 15.5f },
        { "FILTER / MOD", { { "FILTER", 0xff00b8f8 }, { "LFO", 0xff54bd61 }, { "ENVELOPE", 0xffffa600 } }, 11.3f },
    };

    const auto pages = design.createPages();
    ASSERT_EQ (pages.size(), 3u);
    // Comparing the vectors compares pointers, so a second call must hand back the same Page
    // objects, not fresh ones.
    EXPECT_EQ (design.createPages(), pages) << "the same pages on every call";
    for (size_t i = 0; i < pages.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (pages[i]->name, expected[i].name);
        // Widths are fractional sums such as 11.3, so they are compared with a tolerance instead
        // of exactly.
        EXPECT_NEAR (pages[i]->totalWidthUnits, expected[i].widthUnits, 1.0e-5f);
        EXPECT_EQ (pages[i]->totalHeightUnits, 1.0f);
        ASSERT_EQ (pages[i]->placements.size(), expected[i].sections.size());
        for (size_t j = 0; j < expected[i].sections.size(); ++j)
        {
            const auto* section = pages[i]->placements[j].section;
            EXPECT_EQ (section->title, expected[i].sections[j].first);
            EXPECT_EQ (section->colour, expected[i].sections[j].second);
            EXPECT_EQ (section->titleLabel->getText(), expected[i].sections[j].first);
            // No section carries a dimming rule of its own; dimming comes from getDimmingRules,
            // and each section is already a child of its page.
            EXPECT_EQ (section->dimmingRule, nullptr);
            EXPECT_EQ (section->getParentComponent(), pages[i]);
        }
    }
}

// Each host parameter is edited by exactly one block: as a block's own parameter or as one the
// block binds besides (the envelopes and the filter pad).
TEST (NimboDesign, ReachesEveryHostParameterFromExactlyOneBlock)
{
    NimboDesign design;
    NimboParameterList list;
    const auto controls = design.createControls();
    // 68 records, one per block; host parameters bound by a block besides its own have no record.
    ASSERT_EQ (controls.size(), 68u);

    std::map<int, int> reached;
    std::map<int, int> kinds;
    for (const auto& [index, descriptor] : controls)
    {
        // A record whose kind was never set keeps the default of -1, as the blank record below
        // shows, so every described block must name a kind.
        ASSERT_GE (descriptor.containerType, 0) << index;
        ++kinds[descriptor.containerType];
        ++reached[index];
        for (const int linked : descriptor.linkedParameters)
            ++reached[linked];
        // Every record carries exactly two design flags, and none sets colours, a prebuilt
        // container or a colour other than opaque black; the editor fills in colours from
        // sections.
        EXPECT_EQ (descriptor.designFlags.size(), 2u);
        EXPECT_TRUE (descriptor.colours.empty());
        EXPECT_EQ (descriptor.prebuiltContainer, nullptr);
        EXPECT_EQ (descriptor.colour, 0xff000000u);
    }

    ASSERT_EQ (list.parameters.size(), 75u);
    for (const auto* parameter : list.parameters)
        EXPECT_EQ (reached[parameter->index], 1) << parameter->id;
    // The two display values have blocks too: the output and LFO meters.
    EXPECT_EQ (reached[Peak], 1);
    EXPECT_EQ (reached[LfoMeter], 1);
    // 75 host parameters plus the two display values Peak and LfoMeter give 77 distinct indices,
    // so nothing outside these is reached.
    EXPECT_EQ (reached.size(), 77u);

    const std::map<ContainerType, int> expectedKinds {
        { ContainerType::Slider, 6 },  { ContainerType::Knob, 34 },      { ContainerType::WaveformKnob, 2 },  { ContainerType::OnOff, 4 },
        { ContainerType::Filter, 1 },  { ContainerType::Radio, 5 },      { ContainerType::PeakMeter, 2 },     { ContainerType::DropdownList, 12 },
        { ContainerType::ADSR, 2 },
    };
    // The nine counts add up to 6+34+2+4+1+5+2+12+2 = 68, one per record.
    for (const auto& [kind, count] : expectedKinds)
        EXPECT_EQ (kinds[(int) kind], count) << "container type " << (int) kind;
    // Equal sizes mean no record uses a kind outside these nine.
    EXPECT_EQ (kinds.size(), expectedKinds.size());

    // Every block has exactly one place: a cell or an alternate of one section.
    const auto placed = placedIndices (design);
    // Exactly the 68 record indices are placed, each once, so a linked parameter such as AmpDecay
    // never gets a cell of its own.
    EXPECT_EQ (placed.size(), 68u);
    for (const auto& [index, descriptor] : controls)
    {
        const auto found = placed.find (index);
        ASSERT_NE (found, placed.end()) << index;
        EXPECT_EQ (found->second, 1) << index;
    }
}

TEST (NimboDesign, RecordsTitlesLabelsLinksAndConnectors)
{
    NimboDesign design;
    const auto controls = design.createControls();
    // Two flags per record: `left` sets only the first and `right` only the second, as in the
    // VibratoSpeed and VibratoAmount pair.
    const std::vector<bool> none { false, false }, left { true, false }, right { false, true };

    struct Case
    {
        int index;
        std::string title;
        std::vector<int> linked;
        std::vector<std::string> labels;
        std::vector<bool> flags;
    };
    // The waveform knobs take their names as one pipe-separated label, while lists and radios take
    // one label per choice.
    const Case cases[] = {
        { Peak, "", {}, {}, none },
        { PitchBendRange, "PITCH BEND", {}, {}, none },
        { VibratoSpeed, "VIBRATO", {}, {}, right },
        { VibratoAmount, "AMOUNT", {}, {}, left },
        { ModWheelDestination2, "MOD. WHEEL", {}, {}, right },
        { PressureAmount2, "AMOUNT", {}, {}, left },
        { ArpeggiatorPlayMode, "MODE", {}, { "Normal", "Up", "Down", "Up/Down", "Random" }, none },
        { ArpeggiatorSyncRate, "RATE", {}, {}, none },
        { Osc2Waveform, "WAVE", {}, { "waveform|sin|tri|saw|sqr|duty" }, none },
        { FmWaveform, "WAVE", {}, { "waveform|sin|tri|saw|sqr|duty" }, none },
        { AmpAttack, "AMPLITUDE", { AmpDecay, AmpSustain, AmpRelease, VelocityAmpLevel }, {}, none },
        { EnvelopeAttack, "ASSIGNABLE EG", { EnvelopeDecay, EnvelopeSustain, EnvelopeRelease, VelocityEnvelopeLevel }, {}, none },
        { FilterCutoff, "", { FilterResonance }, {}, none },
        { FilterType, "", {}, { "lowpass", "hipass", "bandpass", "notch" }, none },
        { DoubleFilter, "", {}, { "x2", "x2" }, none },
        { LfoWaveform, "SHAPE", {}, { "sin", "tri", "saw", "isaw", "sqr", "rand" }, none },
        { LfoSyncMode, "MODE", {}, { "Free", "Beat", "Trig" }, none },
        { LfoDestination2, "TARGET", {}, {}, right },
        { EnvelopeAmount2, "AMOUNT", {}, {}, left },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto& d = controls.at (c.index);
        EXPECT_EQ (d.title, c.title);
        EXPECT_EQ (d.linkedParameters, c.linked);
        EXPECT_EQ (d.labels, c.labels);
        EXPECT_EQ (d.designFlags, c.flags);
    }

    // A record the design does not describe gets every default.
    const ControlDescriptor blank;
    EXPECT_TRUE (blank.title.empty());
    EXPECT_EQ (blank.containerType, -1);
    EXPECT_EQ (blank.colour, 0xff000000u);
    EXPECT_EQ (blank.prebuiltContainer, nullptr);
    EXPECT_EQ (blank.designFlags, none);
    EXPECT_TRUE (blank.linkedParameters.empty() && blank.labels.empty() && blank.colours.empty());
}

TEST (NimboDesign, KeepsItsRulesAndLogo)
{
    NimboDesign design;

    const auto dimming = design.getDimmingRules();
    ASSERT_EQ (dimming.size(), 4u);
    EXPECT_EQ (design.getDimmingRules(), dimming) << "the same rules on every call";
    EXPECT_EQ (dimming[0]->conditions[0].parameterIndex, UnisonVoiceCount);
    // The unison rule holds for 2 to 7 voices, so a count of 1 dims detune and target.
    EXPECT_EQ (dimming[0]->conditions[0].acceptedValues, (std::vector<int> { 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (dimming[0]->targets, (std::vector<int> { UnisonDetune, UnisonTarget }));
    EXPECT_EQ (dimming[1]->targets, (std::vector<int> { ArpeggiatorPlayMode, ArpeggiatorSyncMode, ArpeggiatorFreeRate, ArpeggiatorSyncRate,
                                                        ArpeggiatorGate, ArpeggiatorRepeat, ArpeggiatorOctaveRange }));
    EXPECT_EQ (dimming[2]->targets, (std::vector<int> { PreFilterDrive, FilterKeyboard, FilterCutoff, FilterType, DoubleFilter }));
    EXPECT_EQ (dimming[3]->conditions[0].acceptedValues, (std::vector<int> { 1 }));
    // All four rules use all-mode, with one condition each.
    for (auto* rule : dimming)
    {
        EXPECT_FALSE (rule->anyMode);
        EXPECT_EQ (rule->conditions.size(), 1u);
    }

    const auto switches = design.getSwitchRules();
    ASSERT_EQ (switches.size(), 2u);
    EXPECT_EQ (design.getSwitchRules(), switches);
    EXPECT_EQ (switches[0]->parameterIndex, ArpeggiatorSyncMode);
    // Each group belongs to one switch value in turn: arpeggiator sync mode 0 shows the free rate,
    // while 1 and 2 show the sync rate; LFO sync mode 2 goes back to the free rate.
    EXPECT_EQ (switches[0]->groups, (std::vector<std::vector<int>> { { ArpeggiatorFreeRate }, { ArpeggiatorSyncRate }, { ArpeggiatorSyncRate } }));
    EXPECT_EQ (switches[1]->parameterIndex, LfoSyncMode);
    EXPECT_EQ (switches[1]->groups, (std::vector<std::vector<int>> { { LfoFreeRate }, { LfoSyncRate }, { LfoFreeRate } }));

    // The logo document: a 400 x 400 drawing that JUCE turns into a drawable.
    const auto* logo = design.getLogoDrawable();
    ASSERT_NE (logo, nullptr);
    EXPECT_TRUE (logo->hasTagName ("svg"));
    EXPECT_EQ (logo->getStringAttribute ("viewBox"), "0 0 400 400");
    EXPECT_NE (juce::Drawable::createFromSVG (*logo), nullptr);
    // The header draws only the drawable logo, with no bitmap logo or about image.
    EXPECT_FALSE (design.getLogoImage().isValid());
    EXPECT_FALSE (design.getAboutImage().isValid());
}

TEST (NimboDesign, ColoursListItemsThatNameNoParameter)
{
    NimboDesign design;
    const struct
    {
        std::string name;
        juce::uint32 colour;
    } cases[] = { { "None", 0xff1d1d1d }, { "", 0xffeee2df }, { "VibratoAmount", 0xffeee2df }, { "none", 0xffeee2df }, { "None ", 0xffeee2df } };
    for (const auto& c : cases)
        EXPECT_EQ (design.getItemColour (c.name).getARGB(), c.colour) << "'" << c.name << "'";
}

// When the rules' conditions hold: a table over both modes, empty and listed accepted values.
TEST (DesignRules, ConditionsHoldByTheirModeAndAcceptedValues)
{
    const struct
    {
        std::vector<int> accepted;
        bool anyMode;
        int value;
        bool holds;
    } cases[] = {
        { {}, false, 1, true }, { {}, false, 0, false }, { {}, false, -1, true },
        { {}, true, 1, true },  { {}, true, 0, false },  { {}, true, -1, false },
        { { 1, 2 }, false, 0, false }, { { 1, 2 }, false, 1, true }, { { 1, 2 }, true, 2, true }, { { 1, 2 }, true, 3, false },
    };
    for (const auto& c : cases)
    {
        // The parameter index 3 plays no part in holds; only the accepted list, the mode and
        // currentValue decide.
        DimmingCondition condition (3, c.accepted);
        condition.currentValue = c.value;
        EXPECT_EQ (condition.holds (c.anyMode), c.holds) << "value " << c.value << (c.anyMode ? ", any" : ", all");
    }

    // Two conditions: with anyMode one that holds keeps the targets active.
    DimmingRule rule ({ DimmingCondition (1), DimmingCondition (2) }, { 7 });
    rule.conditions[0].currentValue = 0;
    rule.conditions[1].currentValue = 1;
    EXPECT_TRUE (rule.targetsDimmed());
    rule.anyMode = true;
    EXPECT_FALSE (rule.targetsDimmed());
    rule.conditions[1].currentValue = 0;
    EXPECT_TRUE (rule.targetsDimmed());
}
