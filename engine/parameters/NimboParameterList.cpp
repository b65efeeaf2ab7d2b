/*
 * Builds the instrument's parameter table. Specs are made first, one for each shared range, unit
 * and curve. Then each row is added with its enum index, ID, spec, default and live count.
 * Destination-choice parameters take a spec made from this list's own copy of a destination table,
 * so entries resolved later stay with one instance. The two display values are added in their
 * places among the parameters.
 */
#include "engine/parameters/NimboParameterList.h"

#include "engine/parameters/SyncRateParameter.h"

#include <algorithm>
#include <array>

std::string oscillatorTargetText (int index)
{
    static const std::array<std::string, 3> texts { "Osc 1 & 2", "Osc 1", "Osc 2" };
    // Out-of-range indices clamp to the nearest text: -1 gives "Osc 1 & 2" and 5 gives "Osc 2".
    return texts[(std::size_t) std::clamp (index, 0, 2)];
}

std::vector<uint64_t> NimboParameterList::getRandomiseExclusions() const
{
    // A new vector each call, in this order.
    return { 2, 58, 59, 12, 14, 11, 13, 16, 18, 15, 17, 20, 22, 19, 21 };
}

NimboParameterList::NimboParameterList()
{
    using namespace ParameterIndex;
    using namespace ParameterCurves;
    // The table gets Count (77) rows before any row is added.
    resizeTable (Count);

    // Specs shared by several rows (one per distinct range).
    ParameterSpec decibels60 (-60.0f, 12.0f, unitDecibels);
    // A squared curve between normalised and plain values over -60 to 12 dB.
    decibels60.toPlain = squareToPlain;
    decibels60.toNormalised = squareToNormalised;

    ParameterSpec detune (-50.0f, 50.0f, unitPercent, {}, 0.01f);
    ParameterSpec percent01 (0.0f, 100.0f, unitPercent, {}, 0.01f);
    ParameterSpec amount (-100.0f, 100.0f, unitPercent);
    ParameterSpec onOff (0.0f, 1.0f, unitOnOff, { flagDiscrete });
    ParameterSpec discretePercent (0.0f, 100.0f, unitPercent, { flagDiscrete });
    ParameterSpec unit01 (0.0f, 1.0f, unitPlain);
    ParameterSpec octave (-2.0f, 2.0f, unitInteger);

    // The spec is taken by value, so each call returns a changed copy and leaves its argument as
    // it was.
    auto cubed = [] (ParameterSpec s) {
        s.toPlain = cubeToPlain;
        s.toNormalised = cubeToNormalised;
        return s;
    };
    const auto glideTime = cubed (ParameterSpec (0.0f, 4000.0f, unitMilliseconds));
    const auto envelopeTime = cubed (ParameterSpec (0.0f, 16000.0f, unitMilliseconds));
    const auto arpFreeRate = cubed (ParameterSpec (20.0f, 4000.0f, unitMilliseconds));
    const auto lfoFreeRate = cubed (ParameterSpec (0.015625f, 40.0f, unitRate));

    ParameterSpec vibratoSpeed (0.25f, 20.0f, unitRate);
    vibratoSpeed.toPlain = squareToPlain;
    vibratoSpeed.toNormalised = squareToNormalised;

    ParameterSpec oscGain (-90.0f, 0.0f, unitDecibels);
    oscGain.toPlain = squareRootToPlain;
    oscGain.toNormalised = squareRootToNormalised;

    // The text function supplies the value text for this two-step integer range.
    ParameterSpec oscillatorTarget (0.0f, 2.0f, unitInteger, { flagDiscrete, flagStoredAsText });
    oscillatorTarget.textFunction = oscillatorTargetText;

    ParameterSpec cutoff (20.0f, 20000.0f, unitHertz, { flagLiveValuePlain });
    cutoff.toPlain = frequencyToPlain;
    cutoff.toNormalised = frequencyToNormalised;

    const ParameterSpec resonance (-24.0f, 24.0f, unitDecibels, { flagLiveValuePlain });
    const ParameterSpec drive (0.0f, 36.0f, unitDecibels);
    const ParameterSpec pulseWidth (0.01f, 0.99f, unitPlain);
    const ParameterSpec keyboard (-100.0f, 100.0f, unitPercent, {}, 0.008f);
    const ParameterSpec syncOffset (0.0f, 100.0f, unitPercent);
    const ParameterSpec fmAmount (0.0f, 100.0f, unitPercent, {}, 0.005f);
    const ParameterSpec filterType (0.0f, 3.0f, unitInteger, { flagDiscrete });
    const ParameterSpec playMode (0.0f, 4.0f, unitInteger, { flagDiscrete });

    // The range runs from 0 to entries - 1 with one label per entry in table order, so a stored k
    // selects entry k. That gives 0 to 21 for table 0 and 0 to 25 for tables 1 and 2.
    auto destinationSpec = [this] (int tableNumber) {
        auto* table = ownDestinationTable (tableNumber);
        ParameterSpec s (0.0f, (float) table->entries.size() - 1.0f, unitInteger, { flagDiscrete, flagDestinationChoice });
        for (const auto& e : table->entries)
            s.labels.push_back (e.id);
        s.destinations = table;
        return s;
    };
    const auto lfoDestinations = destinationSpec (0);
    const auto envelopeDestinations = destinationSpec (1);
    const auto controllerDestinations = destinationSpec (2);

    // The two non-zero destination defaults are found by ID in the base table.
    const auto& lookup = destinationTable (0);
    // Found in the base table, but valid in tables 1 and 2 as well, since those only append;
    // VibratoAmount is 3 and FilterCutoff is 20.
    const auto vibratoDestination = (float) lookup.indexOf ("VibratoAmount");
    const auto cutoffDestination = (float) lookup.indexOf ("FilterCutoff");

    // Sixteen arpeggiator rates and, below, twenty-one LFO rates, each given as a pair.
    const SyncRateSpec arpRates ({ { 4, 1 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 3, 8 }, { 1, 3 }, { 5, 16 }, { 1, 4 },
                                   { 3, 16 }, { 1, 6 }, { 1, 8 }, { 1, 12 }, { 1, 16 }, { 1, 24 }, { 1, 32 }, { 1, 64 } },
                                 true, { flagStoredAsText });
    const SyncRateSpec lfoRates ({ { 128, 1 }, { 64, 1 }, { 32, 1 }, { 16, 1 }, { 8, 1 }, { 4, 1 }, { 2, 1 }, { 1, 1 },
                                   { 1, 2 }, { 3, 8 }, { 1, 3 }, { 5, 16 }, { 1, 4 }, { 3, 16 }, { 1, 6 }, { 1, 8 },
                                   { 1, 12 }, { 1, 16 }, { 1, 24 }, { 1, 32 }, { 1, 64 } },
                                 false, { flagStoredAsText });

    // The row takes roundToInteger from its spec (integer unit and no value list); live defaults
    // to 0.
    auto add = [this] (int32_t index, const char* id, const ParameterSpec& source, float def, int32_t live = 0) {
        addParameter (new Parameter (index, id, source, def, live));
    };
    // This form always rounds and is always discrete.
    auto addInteger = [this] (int32_t index, const char* id, float mn, float mx, float def) {
        addParameter (new Parameter (index, id, mn, mx, def, { flagDiscrete }));
    };

    // Declaration order is the host's parameter order.
    add (Volume, "Volume", decibels60, -6.0f, 1);
    // A display-only row, placed between real parameters.
    addDisplayValue (Peak, "Peak");
    addInteger (PitchBendRange, "PitchBendRange", 1.0f, 12.0f, 2.0f);
    add (MasterDetune, "MasterDetune", detune, 0.0f);
    add (Glide, "Glide", glideTime, 0.0f);
    add (Retrigger, "Retrigger", onOff, 0.0f);
    add (VibratoSpeed, "VibratoSpeed", vibratoSpeed, 8.0f);
    add (VibratoAmount, "VibratoAmount", percent01, 0.0f, 1);
    addInteger (UnisonVoiceCount, "UnisonVoiceCount", 1.0f, 7.0f, 1.0f);
    add (UnisonDetune, "UnisonDetune", percent01, 20.0f, 1);
    add (UnisonTarget, "UnisonTarget", oscillatorTarget, 0.0f);
    add (VelocityEnvelopeLevel, "VelocityEnvelopeLevel", discretePercent, 20.0f);
    add (VelocityAmpLevel, "VelocityAmpLevel", discretePercent, 0.0f);
    add (ModWheelAmount1, "ModWheelAmount1", amount, 100.0f);
    // With amount 1 at 100, the mod wheel drives VibratoAmount by default.
    add (ModWheelDestination1, "ModWheelDestination1", controllerDestinations, vibratoDestination);
    add (ModWheelAmount2, "ModWheelAmount2", amount, 0.0f);
    add (ModWheelDestination2, "ModWheelDestination2", controllerDestinations, 0.0f);
    add (PressureAmount1, "PressureAmount1", amount, 0.0f);
    add (PressureDestination1, "PressureDestination1", controllerDestinations, 0.0f);
    add (PressureAmount2, "PressureAmount2", amount, 0.0f);
    add (PressureDestination2, "PressureDestination2", controllerDestinations, 0.0f);
    add (SlideAmount1, "SlideAmount1", amount, 0.0f);
    add (SlideDestination1, "SlideDestination1", controllerDestinations, 0.0f);
    add (SlideAmount2, "SlideAmount2", amount, 0.0f);
    add (SlideDestination2, "SlideDestination2", controllerDestinations, 0.0f);
    add (ArpeggiatorState, "ArpeggiatorState", onOff, 0.0f);
    add (ArpeggiatorPlayMode, "ArpeggiatorPlayMode", playMode, 0.0f);
    addInteger (ArpeggiatorSyncMode, "ArpeggiatorSyncMode", 0.0f, 2.0f, 0.0f);
    add (ArpeggiatorFreeRate, "ArpeggiatorFreeRate", arpFreeRate, 250.0f);
    // {1, 16} is the default rate pair.
    addParameter (new SyncRateParameter (ArpeggiatorSyncRate, "ArpeggiatorSyncRate", arpRates, { 1, 16 }, 0));
    add (ArpeggiatorGate, "ArpeggiatorGate", discretePercent, 50.0f);
    addInteger (ArpeggiatorOctaveRange, "ArpeggiatorOctaveRange", 0.0f, 5.0f, 0.0f);
    // Built directly with an inline integer spec from 1 to 8; with no value list, it rounds.
    addParameter (new Parameter (ArpeggiatorRepeat, "ArpeggiatorRepeat", ParameterSpec (1.0f, 8.0f, unitInteger, { flagDiscrete }), 1.0f, 0));

    // The square wave sounds at -5 dB by default; the other oscillator gains start at the range's
    // floor of -90 dB.
    add (Osc1SquareGain, "Osc1SquareGain", oscGain, -5.0f, 1);
    add (Osc1TriangleGain, "Osc1TriangleGain", oscGain, -90.0f, 1);
    add (Osc1SawtoothGain, "Osc1SawtoothGain", oscGain, -90.0f, 1);
    add (Osc1NoiseGain, "Osc1NoiseGain", oscGain, -90.0f, 1);
    add (Osc1Octave, "Osc1Octave", octave, 0.0f, 1);
    add (Osc1Fine, "Osc1Fine", detune, 0.0f, 1);
    add (Osc1PulseWidth, "Osc1PulseWidth", pulseWidth, 0.5f, 1);
    add (Osc2Waveform, "Osc2Waveform", unit01, 0.0f, 1);
    add (Osc2Octave, "Osc2Octave", octave, 0.0f, 1);
    add (Osc2Fine, "Osc2Fine", detune, 0.0f, 1);
    add (Osc2Gain, "Osc2Gain", oscGain, -90.0f, 1);
    add (FmWaveform, "FmWaveform", unit01, 0.0f, 1);
    // FM starts an octave down.
    add (FmOctave, "FmOctave", octave, -1.0f, 1);
    add (FmDestination, "FmDestination", oscillatorTarget, 0.0f);
    add (FmAmount, "FmAmount", fmAmount, 0.0f, 1);

    add (AmpAttack, "AmpAttack", envelopeTime, 4.0f);
    add (AmpDecay, "AmpDecay", envelopeTime, 100.0f);
    add (AmpSustain, "AmpSustain", unit01, 0.85f);
    add (AmpRelease, "AmpRelease", envelopeTime, 500.0f);
    add (EnvelopeAttack, "EnvelopeAttack", envelopeTime, 4.0f);
    add (EnvelopeDecay, "EnvelopeDecay", envelopeTime, 100.0f);
    add (EnvelopeSustain, "EnvelopeSustain", unit01, 0.85f);
    add (EnvelopeRelease, "EnvelopeRelease", envelopeTime, 500.0f);
    // Envelope 1 drives the filter cutoff by default; envelope 2 starts at "None".
    add (EnvelopeDestination1, "EnvelopeDestination1", envelopeDestinations, cutoffDestination);
    add (EnvelopeAmount1, "EnvelopeAmount1", amount, 0.0f);
    add (EnvelopeDestination2, "EnvelopeDestination2", envelopeDestinations, 0.0f);
    add (EnvelopeAmount2, "EnvelopeAmount2", amount, 0.0f);

    add (FilterState, "FilterState", onOff, 1.0f);
    add (PreFilterDrive, "PreFilterDrive", drive, 0.0f, 1);
    add (FilterType, "FilterType", filterType, 0.0f);
    // The cutoff runs on a frequency curve from 20 Hz to 20 kHz and defaults to 6000 Hz.
    add (FilterCutoff, "FilterCutoff", cutoff, 6000.0f, 1);
    add (FilterResonance, "FilterResonance", resonance, -6.0f, 1);
    add (FilterKeyboard, "FilterKeyboard", keyboard, 0.0f);
    add (DoubleFilter, "DoubleFilter", onOff, 0.0f);
    addInteger (LfoSyncMode, "LfoSyncMode", 0.0f, 2.0f, 0.0f);
    addParameter (new SyncRateParameter (LfoSyncRate, "LfoSyncRate", lfoRates, { 1, 2 }, 1));
    add (LfoFreeRate, "LfoFreeRate", lfoFreeRate, 1.0f, 1);
    addInteger (LfoWaveform, "LfoWaveform", 0.0f, 5.0f, 0.0f);
    add (LfoSyncOffset, "LfoSyncOffset", syncOffset, 0.0f);
    addDisplayValue (LfoMeter, "LfoMeter");
    add (LfoDestination1, "LfoDestination1", lfoDestinations, 0.0f);
    add (LfoAmount1, "LfoAmount1", amount, 0.0f, 1);
    add (LfoDestination2, "LfoDestination2", lfoDestinations, 0.0f);
    add (LfoAmount2, "LfoAmount2", amount, 0.0f, 1);
}
