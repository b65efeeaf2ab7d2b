/*
 * Defines a parameter table for exercising control blocks without audio. LibraryIndex names each
 * slot, and LibraryParameterList fills the slots with a range, unit, default and number of live
 * values. LibraryKernel carries that list and ignores resets and discrete changes, and
 * LibraryTestProcessor puts the kernel and a preset manager under the generic processor. Since
 * render does nothing, live values change only when tests store them.
 */
#pragma once

// A plug-in processor for the library's control blocks: the generic processor layer (parameter
// state, undo manager, settings, presets) over an engine kernel whose parameter table holds what
// these blocks bind (sixteen step values and shapes, crossover and filter frequencies, band
// thresholds and ratios, table positions, sample cursors...) and the display values they read,
// some with blocks of several live values. It renders nothing; tests write the live values.

#include "juce/TemporaryHome.h"

#include "engine/kernel/DSPKernel.h"
#include "engine/parameters/ParameterList.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "processor/PluginProcessor.h"

#include <memory>
#include <string>

namespace LibraryIndex
{
// Steps and shapes fill 0 to 31, and every later name follows the one before it, so Count comes to
// 105, the size of the parameter table.
enum : int32_t
{
    Step1 = 0, // Step1 .. Step16
    Shape1 = 16, // Shape1 .. Shape16, integers 0..4
    Transpose = 32, Gate,
    CrossoverLow, CrossoverHigh,
    LowPassFrequency, LowPassResonance, LowPassGain, LowPassOn,
    HighPassFrequency, HighPassResonance, HighPassGain, HighPassOn,
    Bend, BendMarkers, BendMode,
    ShaperType, ShaperDrive, ShaperBias,
    PhaserMix, PhaserFrequency,
    TablePosition, TableWarp, TableSymmetry,
    CompressorDisplay, CompressorThreshold, CompressorRatio,
    DynamicsLevel, UpperThreshold, LowerThreshold,
    BandLevels,
    // Each band's four stay in this order, lower and upper threshold and then lower and upper
    // ratio, because the constructor adds them at first to first + 3, where first =
    // LowLowerThreshold + 4 × band.
    LowLowerThreshold, LowUpperThreshold, LowLowerRatio, LowUpperRatio,
    MidLowerThreshold, MidUpperThreshold, MidLowerRatio, MidUpperRatio,
    HighLowerThreshold, HighUpperThreshold, HighLowerRatio, HighUpperRatio,
    OstrelLevel, OstrelScale, OstrelAmount,
    WingDisplay, GrainsDisplay, ScopeDisplay,
    SampleDisplay, SampleReverse, SampleGain, SampleStart, SampleEnd, LoopStart, LoopMode, LoopOn, LoopCrossfade,
    Level, Cutoff, Resonance, Waveform, Mode, Switch, Bits, PadX, PadY, PadZ, Hold,
    Attack, Decay, Sustain, Release, Meter,
    Count
};
} // namespace LibraryIndex

class LibraryParameterList : public ParameterList
{
public:
    LibraryParameterList()
    {
        using namespace LibraryIndex;
        // Sized to Count before anything is added, so every index in the enum has a slot.
        resizeTable (Count);

        // Continuous parameter over a range with a unit; live is the number of live values the
        // engine publishes for it, none unless given.
        const auto add = [this] (int32_t index, std::string id, float minimum, float maximum, int32_t unit, float def, int32_t live = 0) {
            addParameter (new Parameter (index, std::move (id), ParameterSpec (minimum, maximum, unit), def, live));
        };
        // Discrete parameter given only a range and a default, without a unit.
        const auto addInteger = [this] (int32_t index, std::string id, float minimum, float maximum, float def) {
            addParameter (new Parameter (index, std::move (id), minimum, maximum, def, { flagDiscrete }));
        };
        // Discrete 0 to 1 switch with the on/off unit and no live values.
        const auto addOnOff = [this] (int32_t index, std::string id, float def) {
            addParameter (new Parameter (index, std::move (id), ParameterSpec (0.0f, 1.0f, unitOnOff, { flagDiscrete }), def, 0));
        };

        // A step pattern that reads as one in pictures: rising, falling, a rest.
        const float steps[16] = { 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.875f, 0.625f, 0.375f, 0.5f, 0.5f, 1.0f, 0.125f, 0.0f, 0.33f, 0.66f, 1.0f };
        // The first step's live values are the curve sequencer's playhead: the position in steps,
        // then the output.
        for (int i = 0; i < 16; ++i)
            add (Step1 + i, "Step" + std::to_string (i + 1), 0.0f, 1.0f, unitPlain, steps[i], i == 0 ? 2 : 0);
        // Shapes cycle through 0 to 4: Shape1 is 0, Shape5 is 4, Shape6 is 0 again.
        for (int i = 0; i < 16; ++i)
            addInteger (Shape1 + i, "Shape" + std::to_string (i + 1), 0.0f, 4.0f, (float) (i % 5));
        addInteger (Transpose, "Transpose", -12.0f, 12.0f, 0.0f);
        addOnOff (Gate, "Gate", 1.0f);

        add (CrossoverLow, "CrossoverLow", 20.0f, 20000.0f, unitHertz, 200.0f);
        add (CrossoverHigh, "CrossoverHigh", 20.0f, 20000.0f, unitHertz, 2000.0f);
        // Each filter publishes one live value for frequency, resonance and gain; the contact
        // sheet writes the frequencies there as notes.
        add (LowPassFrequency, "LowPassFrequency", 20.0f, 20000.0f, unitHertz, 6000.0f, 1);
        add (LowPassResonance, "LowPassResonance", -24.0f, 24.0f, unitDecibels, 6.0f, 1);
        add (LowPassGain, "LowPassGain", -24.0f, 24.0f, unitDecibels, 0.0f, 1);
        addOnOff (LowPassOn, "LowPassOn", 1.0f);
        add (HighPassFrequency, "HighPassFrequency", 20.0f, 20000.0f, unitHertz, 150.0f, 1);
        add (HighPassResonance, "HighPassResonance", -24.0f, 24.0f, unitDecibels, 3.0f, 1);
        add (HighPassGain, "HighPassGain", -24.0f, 24.0f, unitDecibels, 0.0f, 1);
        addOnOff (HighPassOn, "HighPassOn", 1.0f);

        // One live value, which the contact sheet sets to 0.9 while the parameter is at 0.5.
        add (Bend, "Bend", -1.0f, 1.0f, unitPlain, 0.4f, 1);
        addDisplayValue (BendMarkers, "BendMarkers");
        {
            // Integer 0 or 1, shown as Unipolar for 0 and as Bipolar for any other value.
            ParameterSpec mode (0.0f, 1.0f, unitInteger, { flagDiscrete });
            mode.textFunction = [] (int value) { return std::string (value == 0 ? "Unipolar" : "Bipolar"); };
            addParameter (new Parameter (BendMode, "BendMode", mode, 0.0f, 0));
        }

        // Twelve shaper types, 0 to 11, starting at 3.
        addInteger (ShaperType, "ShaperType", 0.0f, 11.0f, 3.0f);
        add (ShaperDrive, "ShaperDrive", 0.0f, 400.0f, unitPercent, 100.0f);
        add (ShaperBias, "ShaperBias", -2.0f, 2.0f, unitPlain, 0.0f);
        add (PhaserMix, "PhaserMix", 0.0f, 100.0f, unitPercent, 50.0f);
        add (PhaserFrequency, "PhaserFrequency", 20.0f, 20000.0f, unitHertz, 440.0f);
        add (TablePosition, "TablePosition", 0.0f, 100.0f, unitPercent, 30.0f, 1);
        add (TableWarp, "TableWarp", -100.0f, 100.0f, unitPercent, 0.0f, 1);
        addOnOff (TableSymmetry, "TableSymmetry", 0.0f);

        // Five live values, as many as the contact sheet writes for the compressor display;
        // BandLevels takes six and WingDisplay four.
        addDisplayValue (CompressorDisplay, "CompressorDisplay", 5);
        add (CompressorThreshold, "CompressorThreshold", -60.0f, 0.0f, unitDecibels, -20.0f);
        add (CompressorRatio, "CompressorRatio", 1.0f, 20.0f, unitPlain, 4.0f);
        addDisplayValue (DynamicsLevel, "DynamicsLevel");
        add (UpperThreshold, "UpperThreshold", -60.0f, 0.0f, unitDecibels, -10.0f);
        add (LowerThreshold, "LowerThreshold", -60.0f, 0.0f, unitDecibels, -40.0f);
        addDisplayValue (BandLevels, "BandLevels", 6);
        const char* const bands[] = { "Low", "Mid", "High" };
        // Adds three groups of four. For Mid, b = 1, so first is 66 and the thresholds default to
        // −40 and −15 dB.
        for (int b = 0; b < 3; ++b)
        {
            const std::string band = bands[b];
            const int first = LowLowerThreshold + 4 * b;
            add (first, band + "LowerThreshold", -60.0f, 0.0f, unitDecibels, -45.0f + 5.0f * (float) b);
            add (first + 1, band + "UpperThreshold", -60.0f, 0.0f, unitDecibels, -20.0f + 5.0f * (float) b);
            add (first + 2, band + "LowerRatio", 0.0f, 20.0f, unitPlain, 2.0f);
            add (first + 3, band + "UpperRatio", 0.0f, 20.0f, unitPlain, 4.0f);
        }

        // OstrelLevel starts at 0.5, the first value the contact sheet sets it to on each tile.
        add (OstrelLevel, "OstrelLevel", 0.0f, 1.0f, unitPlain, 0.5f);
        add (OstrelScale, "OstrelScale", 0.0f, 1.0f, unitPlain, 0.5f);
        add (OstrelAmount, "OstrelAmount", 0.0f, 1.0f, unitPlain, 0.25f);
        addDisplayValue (WingDisplay, "WingDisplay", 4);
        addDisplayValue (GrainsDisplay, "GrainsDisplay");
        addDisplayValue (ScopeDisplay, "ScopeDisplay");

        addDisplayValue (SampleDisplay, "SampleDisplay");
        addOnOff (SampleReverse, "SampleReverse", 0.0f);
        add (SampleGain, "SampleGain", -24.0f, 24.0f, unitDecibels, 0.0f);
        add (SampleStart, "SampleStart", 0.0f, 100.0f, unitPercent, 10.0f);
        add (SampleEnd, "SampleEnd", 0.0f, 100.0f, unitPercent, 80.0f);
        add (LoopStart, "LoopStart", 0.0f, 100.0f, unitPercent, 40.0f);
        addInteger (LoopMode, "LoopMode", 0.0f, 2.0f, 0.0f);
        addOnOff (LoopOn, "LoopOn", 1.0f);
        add (LoopCrossfade, "LoopCrossfade", 0.0f, 100.0f, unitPercent, 30.0f);

        // One live value, which the slider's tile sets to 0.45.
        add (Level, "Level", 0.0f, 100.0f, unitPercent, 70.0f, 1);
        add (Cutoff, "Cutoff", 20.0f, 20000.0f, unitHertz, 1000.0f);
        add (Resonance, "Resonance", -24.0f, 24.0f, unitDecibels, 6.0f);
        add (Waveform, "Waveform", 0.0f, 1.0f, unitPlain, 0.3f);
        {
            // Four labelled choices, 0 to 3; the default 1 selects tri.
            ParameterSpec mode (0.0f, 3.0f, unitInteger, { flagDiscrete });
            mode.labels = { "sin", "tri", "saw", "sqr" };
            addParameter (new Parameter (Mode, "Mode", mode, 1.0f, 0));
        }
        addOnOff (Switch, "Switch", 1.0f);
        // Seven is the largest value three bits hold; the default 5 has bits 1 and 4 set.
        addInteger (Bits, "Bits", 0.0f, 7.0f, 5.0f);
        add (PadX, "PadX", 0.0f, 1.0f, unitPlain, 0.3f);
        add (PadY, "PadY", 0.0f, 1.0f, unitPlain, 0.6f);
        add (PadZ, "PadZ", 0.0f, 1.0f, unitPlain, 0.5f);
        addOnOff (Hold, "Hold", 1.0f);
        add (Attack, "Attack", 0.0f, 10.0f, unitSeconds, 0.1f);
        add (Decay, "Decay", 0.0f, 10.0f, unitSeconds, 0.6f);
        add (Sustain, "Sustain", 0.0f, 100.0f, unitPercent, 60.0f);
        add (Release, "Release", 0.0f, 10.0f, unitSeconds, 1.2f);
        addDisplayValue (Meter, "Meter");
    }

    std::vector<int32_t> getParameterIndices() const override { return { 0 }; }
};

class LibraryKernel : public DSPKernel
{
public:
    // Hands the kernel a new parameter list built as above.
    LibraryKernel() { setParameterList (new LibraryParameterList()); }

    // Nothing is rendered, so there is no state to reset and nothing to do on discrete changes.
    void reset() override {}
    void discreteParameterChanged (int32_t, float) override {}
};

class LibraryTestProcessor final : public PluginProcessor
{
public:
    // An enabled stereo output bus, the library kernel and a preset manager with its own parser.
    LibraryTestProcessor()
        : PluginProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true), new LibraryKernel(),
                           new PresetManager ("nbprs", nullptr, 0, std::string(), new PresetParser()))
    {
        startUpkeep();
    }

    // Leaves the buffer as given; live values hold whatever the tests store.
    void render (juce::AudioBuffer<float>&, uint64_t, uint64_t) override {}
    // No editor: tests build blocks themselves and attach them to the processor's state.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
};
