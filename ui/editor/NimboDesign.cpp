/*
 * Describes the instrument's window: twelve coloured sections of columns and cells, three pages
 * that place them, four dimming rules, two switch rules, and a control descriptor for every
 * parameter the cells name, alternates included. The constructor builds the sections first, then
 * the pages that point at them, then the rules, and the design owns all of them. The getters hand
 * out raw pointers into that storage, which stay valid while the design lives. createControls
 * builds a new map on each call. The destructor takes the pages down before the sections they
 * point at.
 */
#include "ui/editor/NimboDesign.h"

#include "engine/parameters/NimboParameterList.h"
#include "ui/controls/ContainerType.h"
#include "ui/editor/ProductLogo.h"
#include "ui/graphics/Palette.h"

namespace
{
using namespace ParameterIndex;

// A cell `height` units high after `gap` units of space, `widthFactor` columns wide.
SectionCell cell (int parameter, float height = 1.0f, float gap = 0.0f, float widthFactor = 1.0f, std::vector<int> alternates = {})
{
    // For example, cell (FilterCutoff, 2.5f, 0, 1.5f) is 2.5 units high, has no space above it and
    // is 1.5 columns wide. alternates names other parameters for the same cell, such as the synced
    // rates beside the free ones, and the switch rules choose between them.
    return { parameter, height, gap, widthFactor, std::move (alternates) };
}

SectionColumn column (float widthUnits, std::vector<SectionCell> cells)
{
    return { std::move (cells), widthUnits };
}

PagePlacement place (Section* section, float widthUnits)
{
    // Only the section and its width units vary. The other three fields take the same values for
    // every placement.
    return { section, widthUnits, 0, 1.0f, 0 };
}

constexpr juce::uint32 green = 0xff54bd61, orange = 0xffffa600, coral = 0xffff6759, yellow = 0xffffcc00, accent = 0xff00b8f8;

// The connector strokes: towards the amount knob on the right, or back to its destination list.
const std::vector<bool> none { false, false }, left { true, false }, right { false, true };

// The descriptors store the control type as a plain int, so each ContainerType is cast here once.
int code (ContainerType type)
{
    return (int) type;
}

// This string is handed to each waveform knob as its single, pipe-separated label.
const std::string waveformKeywords = "waveform|sin|tri|saw|sqr|duty";
} // namespace

NimboDesign::NimboDesign()
    : PluginDesign (1200, 540, 0.5f, 1.2f),
      logoSvg (parseProductLogo())
{
    // Each Section sits in its own unique_ptr, so the returned raw pointer stays valid when later
    // push_backs reallocate the vector.
    auto section = [this] (std::vector<SectionColumn> columns, std::string title, juce::uint32 colour) {
        sections.push_back (std::make_unique<Section> (std::move (columns), std::move (title), colour));
        return sections.back().get();
    };

    // Most columns add up to three units of height, as here with Peak's 2 plus Volume's 1. ADSR's
    // single cell is the exception, at one unit.
    outputSection = section ({ column (1, { cell (Peak, 2), cell (Volume) }) }, "OUTPUT", green);
    voiceSection = section ({ column (1, { cell (MasterDetune), cell (VibratoSpeed), cell (PitchBendRange) }),
                              column (1, { cell (Retrigger), cell (VibratoAmount), cell (Glide) }) },
                            "VOICE", orange);
    unisonSection = section ({ column (1, { cell (UnisonVoiceCount), cell (UnisonDetune), cell (UnisonTarget) }) }, "UNISON", coral);
    modulationSection = section ({ column (1, { cell (ModWheelDestination1), cell (SlideDestination1), cell (PressureDestination1) }),
                                   column (1, { cell (ModWheelAmount1), cell (SlideAmount1), cell (PressureAmount1) }),
                                   column (1, { cell (ModWheelDestination2), cell (SlideDestination2), cell (PressureDestination2) }),
                                   column (1, { cell (ModWheelAmount2), cell (SlideAmount2), cell (PressureAmount2) }) },
                                 "MODULATION", yellow);
    // The free-rate cell lists the synced rate as its alternate, and arpeggiatorRateSwitch picks
    // between them. The play-mode radio fills all three units of its own column.
    arpeggiatorSection = section ({ column (1, { cell (ArpeggiatorState), cell (ArpeggiatorSyncMode),
                                                 cell (ArpeggiatorFreeRate, 1, 0, 1, { ArpeggiatorSyncRate }) }),
                                    column (1, { cell (ArpeggiatorPlayMode, 3) }),
                                    column (1, { cell (ArpeggiatorOctaveRange), cell (ArpeggiatorGate), cell (ArpeggiatorRepeat) }) },
                                  "ARPEGGIATOR", accent);
    osc1Section = section ({ column (1, { cell (Osc1SquareGain, 3) }),
                             column (1, { cell (Osc1TriangleGain, 3) }),
                             column (1, { cell (Osc1SawtoothGain, 3) }),
                             column (1, { cell (Osc1NoiseGain, 3) }),
                             column (1.5f, { cell (Osc1PulseWidth), cell (Osc1Octave), cell (Osc1Fine) }) },
                           "OSC 1", accent);
    osc2Section = section ({ column (1.5f, { cell (Osc2Waveform), cell (Osc2Octave), cell (Osc2Fine) }),
                             column (1, { cell (Osc2Gain, 3) }) },
                           "OSC 2", green);
    fmSection = section ({ column (1.5f, { cell (FmWaveform), cell (FmOctave), cell (FmDestination) }),
                           column (1, { cell (FmAmount, 3) }) },
                         "FM", coral);
    adsrSection = section ({ column (1, { cell (AmpAttack) }) }, "ADSR", orange);
    // The cutoff pad (2.5 high) plus the type radio (0.5) makes 3. DoubleFilter's 2.5-unit gap
    // starts it at the same height as the type radio, in the third column.
    filterSection = section ({ column (1, { cell (FilterState), cell (PreFilterDrive), cell (FilterKeyboard) }),
                               column (2, { cell (FilterCutoff, 2.5f, 0, 1.5f), cell (FilterType, 0.5f) }),
                               column (1, { cell (DoubleFilter, 0.5f, 2.5f) }) },
                             "FILTER", accent);
    // The envelope block is 2 high and 4 columns wide, spanning the top of all four columns. So
    // the first cell of each of the other three columns starts after a gap of 2, level with
    // EnvelopeDestination1.
    envelopeSection = section ({ column (1, { cell (EnvelopeAttack, 2, 0, 4), cell (EnvelopeDestination1) }),
                                 column (1, { cell (EnvelopeAmount1, 1, 2) }),
                                 column (1, { cell (EnvelopeDestination2, 1, 2) }),
                                 column (1, { cell (EnvelopeAmount2, 1, 2) }) },
                               "ENVELOPE", orange);
    // The meter fills its column's three units. The free-rate cell carries the synced rate as its
    // alternate, which lfoRateSwitch chooses between.
    lfoSection = section ({ column (1, { cell (LfoMeter, 3) }),
                            column (4, { cell (LfoWaveform, 2), cell (LfoSyncOffset) }),
                            column (4, { cell (LfoSyncMode), cell (LfoDestination1), cell (LfoDestination2) }),
                            column (4, { cell (LfoFreeRate, 1, 0, 1, { LfoSyncRate }), cell (LfoAmount1), cell (LfoAmount2) }) },
                          "LFO", green);

    // This works the same way as the section lambda: the unique_ptr keeps each Page in place while
    // ownedPages grows.
    auto page = [this] (std::vector<PagePlacement> placements, std::string name) {
        ownedPages.push_back (std::make_unique<Page> (std::move (placements), std::move (name)));
        return ownedPages.back().get();
    };
    // GENERAL places five sections, 10.5 width units in all (1 + 2 + 1 + 3.5 + 3).
    generalPage = page ({ place (outputSection, 1), place (voiceSection, 2), place (unisonSection, 1),
                          place (modulationSection, 3.5f), place (arpeggiatorSection, 3) },
                        "GENERAL");
    oscillatorsPage = page ({ place (osc1Section, 5.5f), place (osc2Section, 2.5f), place (fmSection, 2.5f), place (adsrSection, 5) },
                            "OSCILLATORS");
    filterModPage = page ({ place (filterSection, 4), place (lfoSection, 3.3f), place (envelopeSection, 4) }, "FILTER / MOD");

    // The controls that need another parameter before they mean anything are active only then.
    unisonRule = std::make_unique<DimmingRule> (std::vector<DimmingCondition> { DimmingCondition (UnisonVoiceCount, { 2, 3, 4, 5, 6, 7 }) },
                                                std::vector<int> { UnisonDetune, UnisonTarget });
    arpeggiatorRule = std::make_unique<DimmingRule> (std::vector<DimmingCondition> { DimmingCondition (ArpeggiatorState) },
                                                     std::vector<int> { ArpeggiatorPlayMode, ArpeggiatorSyncMode, ArpeggiatorFreeRate, ArpeggiatorSyncRate,
                                                                        ArpeggiatorGate, ArpeggiatorRepeat, ArpeggiatorOctaveRange });
    filterRule = std::make_unique<DimmingRule> (std::vector<DimmingCondition> { DimmingCondition (FilterState) },
                                                std::vector<int> { PreFilterDrive, FilterKeyboard, FilterCutoff, FilterType, DoubleFilter });
    // The offset knob is active only while LfoSyncMode holds 1.
    lfoOffsetRule = std::make_unique<DimmingRule> (std::vector<DimmingCondition> { DimmingCondition (LfoSyncMode, { 1 }) },
                                                   std::vector<int> { LfoSyncOffset });

    // The rate knob shown in a rate cell follows the sync mode: free ("Free"; the LFO's "Trig"
    // too) or synced to the host's tempo.
    arpeggiatorRateSwitch = std::make_unique<SwitchRule> (ArpeggiatorSyncMode,
                                                          std::vector<std::vector<int>> { { ArpeggiatorFreeRate }, { ArpeggiatorSyncRate }, { ArpeggiatorSyncRate } });
    // The inner lists go in the order of the mode radio's labels. For the LFO, Free, Beat and Trig
    // show the free, synced and free rate. For the arpeggiator, Free, Sync and Beat show free,
    // synced and synced.
    lfoRateSwitch = std::make_unique<SwitchRule> (LfoSyncMode, std::vector<std::vector<int>> { { LfoFreeRate }, { LfoSyncRate }, { LfoFreeRate } });
}

NimboDesign::~NimboDesign()
{
    // Pages before the sections they show, each last made first.
    while (! ownedPages.empty())
        ownedPages.pop_back();
    // Popping one at a time makes the reverse order certain, which the standard does not promise
    // for a vector's own destruction. The pages, built with pointers to these sections, are
    // already gone by this point.
    while (! sections.empty())
        sections.pop_back();
}

std::vector<DimmingRule*> NimboDesign::getDimmingRules()
{
    // These are raw pointers to rules the design keeps, so they are usable only while the design
    // lives.
    return { unisonRule.get(), arpeggiatorRule.get(), filterRule.get(), lfoOffsetRule.get() };
}

std::vector<SwitchRule*> NimboDesign::getSwitchRules()
{
    return { arpeggiatorRateSwitch.get(), lfoRateSwitch.get() };
}

std::vector<Page*> NimboDesign::createPages()
{
    // Hands back the pages the constructor made; no page is created here, and the design keeps
    // ownership.
    return { generalPage, oscillatorsPage, filterModPage };
}

const juce::XmlElement* NimboDesign::getLogoDrawable()
{
    return logoSvg.get();
}

std::vector<juce::String> NimboDesign::getPresetCategories()
{
    return { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Lead", "Mpe" };
}

std::map<int, ControlDescriptor> NimboDesign::createControls()
{
    // These are the int codes that the descriptors' type argument expects, one per ContainerType
    // this design uses.
    const int slider = code (ContainerType::Slider), knob = code (ContainerType::Knob), waveformKnob = code (ContainerType::WaveformKnob),
              onOff = code (ContainerType::OnOff), filterPad = code (ContainerType::Filter), radio = code (ContainerType::Radio),
              meter = code (ContainerType::PeakMeter), list = code (ContainerType::DropdownList), envelope = code (ContainerType::ADSR);

    std::map<int, ControlDescriptor> controls;
    // operator[] means a second add for the same parameter replaces the first. The descriptor's
    // last argument is always passed empty here.
    auto add = [&controls] (int parameter, std::string title, int type, std::vector<int> linked = {}, std::vector<std::string> labels = {},
                            std::vector<bool> connectors = none) {
        controls[parameter] = ControlDescriptor (std::move (title), type, std::move (linked), std::move (labels), std::move (connectors), {});
    };

    // GENERAL
    add (Peak, "", meter);
    add (Volume, "VOLUME", knob);
    add (MasterDetune, "DETUNE", knob);
    add (VibratoSpeed, "VIBRATO", knob, {}, {}, right);
    add (PitchBendRange, "PITCH BEND", knob);
    add (Retrigger, "RETRIG", onOff);
    add (VibratoAmount, "AMOUNT", knob, {}, {}, left);
    add (Glide, "GLIDE", knob);
    add (UnisonVoiceCount, "VOICES", knob);
    add (UnisonDetune, "DETUNE", knob);
    add (UnisonTarget, "TARGET", list);
    // Each destination list draws its connector to the right and each amount knob to the left,
    // joining the pair. The second set reuses the first set's titles.
    for (const auto& [destination, amount, title] : { std::tuple { ModWheelDestination1, ModWheelAmount1, "MOD. WHEEL" },
                                                      std::tuple { SlideDestination1, SlideAmount1, "SLIDE" },
                                                      std::tuple { PressureDestination1, PressureAmount1, "PRESSURE" },
                                                      std::tuple { ModWheelDestination2, ModWheelAmount2, "MOD. WHEEL" },
                                                      std::tuple { SlideDestination2, SlideAmount2, "SLIDE" },
                                                      std::tuple { PressureDestination2, PressureAmount2, "PRESSURE" } })
    {
        add (destination, title, list, {}, {}, right);
        add (amount, "AMOUNT", knob, {}, {}, left);
    }
    add (ArpeggiatorState, "STATE", onOff);
    // For radios, the labels are the option names in order; the switch rule for this parameter
    // relies on the same order.
    add (ArpeggiatorSyncMode, "MODE", radio, {}, { "Free", "Sync", "Beat" });
    add (ArpeggiatorFreeRate, "RATE", knob);
    add (ArpeggiatorSyncRate, "RATE", knob);
    add (ArpeggiatorPlayMode, "MODE", radio, {}, { "Normal", "Up", "Down", "Up/Down", "Random" });
    add (ArpeggiatorOctaveRange, "OCTAVE", knob);
    add (ArpeggiatorGate, "GATE", knob);
    add (ArpeggiatorRepeat, "REPEAT", knob);

    // OSCILLATORS
    add (Osc1SquareGain, "SQUARE", slider);
    add (Osc1TriangleGain, "TRIANGLE", slider);
    add (Osc1SawtoothGain, "SAWTOOTH", slider);
    add (Osc1NoiseGain, "NOISE", slider);
    add (Osc1PulseWidth, "PW", knob);
    add (Osc1Octave, "OCTAVE", knob);
    add (Osc1Fine, "FINE", knob);
    add (Osc2Waveform, "WAVE", waveformKnob, {}, { waveformKeywords });
    add (Osc2Octave, "OCTAVE", knob);
    add (Osc2Fine, "FINE", knob);
    add (Osc2Gain, "GAIN", slider);
    add (FmWaveform, "WAVE", waveformKnob, {}, { waveformKeywords });
    add (FmOctave, "OCTAVE", knob);
    add (FmDestination, "TARGET", list);
    add (FmAmount, "AMOUNT", slider);
    // The envelope block is keyed by its attack parameter and takes decay, sustain, release and
    // velocity level as linked parameters. The filter pad does the same with resonance below.
    add (AmpAttack, "AMPLITUDE", envelope, { AmpDecay, AmpSustain, AmpRelease, VelocityAmpLevel });

    // FILTER / MOD
    add (FilterState, "STATE", onOff);
    add (PreFilterDrive, "DRIVE", knob);
    add (FilterKeyboard, "KEYBOARD", knob);
    add (FilterCutoff, "", filterPad, { FilterResonance });
    add (FilterType, "", radio, {}, { "lowpass", "hipass", "bandpass", "notch" });
    // The on/off gets two labels, both "x2".
    add (DoubleFilter, "", onOff, {}, { "x2", "x2" });
    add (LfoMeter, "METER", meter);
    add (LfoWaveform, "SHAPE", radio, {}, { "sin", "tri", "saw", "isaw", "sqr", "rand" });
    add (LfoSyncOffset, "OFFSET", knob);
    add (LfoSyncMode, "MODE", radio, {}, { "Free", "Beat", "Trig" });
    add (LfoDestination1, "TARGET", list, {}, {}, right);
    add (LfoDestination2, "TARGET", list, {}, {}, right);
    add (LfoFreeRate, "RATE", knob);
    add (LfoSyncRate, "RATE", knob);
    add (LfoAmount1, "AMOUNT", knob, {}, {}, left);
    add (LfoAmount2, "AMOUNT", knob, {}, {}, left);
    add (EnvelopeAttack, "ASSIGNABLE EG", envelope, { EnvelopeDecay, EnvelopeSustain, EnvelopeRelease, VelocityEnvelopeLevel });
    add (EnvelopeDestination1, "TARGET", list, {}, {}, right);
    add (EnvelopeAmount1, "AMOUNT", knob, {}, {}, left);
    add (EnvelopeDestination2, "TARGET", list, {}, {}, right);
    add (EnvelopeAmount2, "AMOUNT", knob, {}, {}, left);

    return controls;
}
