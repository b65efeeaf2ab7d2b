/*
 * Numbers each row of the instrument's parameter table and declares the list that builds it. The
 * unnamed enum numbers the rows from 0 to 76, and Count (77) is the table size the constructor
 * reserves. Peak (1) and LfoMeter (72) are the display rows.
 */
#pragma once

// The instrument's parameter table: 77 entries, 75 automatable parameters and two display-only
// values ("Peak" and "LfoMeter").

#include "engine/parameters/ParameterList.h"

namespace ParameterIndex
{
// These values are row indices; the constructor adds some rows in a different order from this one
// (ModWheelAmount1 before ModWheelDestination1, for example).
enum : int32_t
{
    Volume = 0, Peak, PitchBendRange, MasterDetune, Glide, Retrigger, VibratoSpeed, VibratoAmount,
    UnisonVoiceCount, UnisonDetune, UnisonTarget,
    ModWheelDestination1, ModWheelAmount1, ModWheelDestination2, ModWheelAmount2,
    PressureDestination1, PressureAmount1, PressureDestination2, PressureAmount2,
    SlideDestination1, SlideAmount1, SlideDestination2, SlideAmount2,
    ArpeggiatorState, ArpeggiatorSyncMode, ArpeggiatorSyncRate, ArpeggiatorFreeRate, ArpeggiatorPlayMode,
    ArpeggiatorGate, ArpeggiatorOctaveRange, ArpeggiatorRepeat,
    Osc1SquareGain, Osc1TriangleGain, Osc1SawtoothGain, Osc1NoiseGain, Osc1Octave, Osc1Fine, Osc1PulseWidth,
    Osc2Waveform, Osc2Octave, Osc2Fine, Osc2Gain,
    FmWaveform, FmOctave, FmDestination, FmAmount,
    AmpAttack, AmpDecay, AmpSustain, AmpRelease,
    EnvelopeAttack, EnvelopeDecay, EnvelopeSustain, EnvelopeRelease,
    EnvelopeDestination1, EnvelopeAmount1, EnvelopeDestination2, EnvelopeAmount2,
    VelocityEnvelopeLevel, VelocityAmpLevel,
    FilterState, PreFilterDrive, FilterType, FilterCutoff, FilterResonance, FilterKeyboard, DoubleFilter,
    LfoSyncMode, LfoSyncRate, LfoFreeRate, LfoWaveform, LfoSyncOffset, LfoMeter,
    LfoDestination1, LfoAmount1, LfoDestination2, LfoAmount2,
    Count
};
}

class NimboParameterList : public ParameterList
{
public:
    NimboParameterList();

    // The list holds the single index 0, Volume's row.
    std::vector<int32_t> getParameterIndices() const override { return { 0 }; }
    std::vector<uint64_t> getRandomiseExclusions() const override;
};

// The value text of "UnisonTarget" and "FmDestination": "Osc 1 & 2", "Osc 1", "Osc 2".
std::string oscillatorTargetText (int index);
