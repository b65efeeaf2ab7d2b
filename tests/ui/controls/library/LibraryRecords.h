/*
 * Lists the blocks the contact sheet draws. everyCode returns one Record per container type, and
 * the test treats each record's position in that list as its code when it captions and colours the
 * tile. Each Record carries what LibraryRig::make passes to the builder (type, title, primary
 * index, linked indices and labels), plus the design size the tile is laid out and drawn at. Every
 * index comes from LibraryIndex, so the records follow that enum's layout.
 */
#pragma once

// One design record for every container type code, 0 to 32, over the fixture's parameters: what
// the builder is asked to make, the class it makes, and the size the block is shown at in the
// contact sheet (at the design size).

#include "LibraryTestProcessor.h"

#include "ui/controls/ContainerType.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace librarytest
{
// Builder input for one block: the primary parameter index, the linked indices in the order the
// block expects them, and labels passed through as plain strings.
struct Record
{
    ContainerType type;
    const char* title;
    int primary;
    std::vector<int> linked;
    std::vector<std::string> labels;
    // Design size in pixels; the contact sheet also draws each block at half of it, halved by
    // integer division.
    int width, height;
};

// Consecutive indices from first; a count of zero or less gives an empty list. indices (Step1 + 1,
// 15) gives 1 to 15.
inline std::vector<int> indices (int first, int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back (first + i);
    return result;
}

inline std::vector<Record> everyCode()
{
    using namespace LibraryIndex;
    // The curve sequencer links the other fifteen steps and then the sixteen shapes: indices 1 to
    // 15, then 16 to 31, 31 in all, with Step1 as the primary.
    auto curveSequence = indices (Step1 + 1, 15);
    for (int i : indices (Shape1, 16))
        curveSequence.push_back (i);

    // One entry per code, each over parameters whose ranges and live counts the test processor
    // declares.
    return {
        { ContainerType::Slider, "Level", Level, {}, {}, 70, 200 },
        { ContainerType::DoubleSlider, "Crossover", CrossoverLow, { CrossoverHigh }, {}, 300, 70 },
        { ContainerType::Knob, "Level", Level, {}, {}, 110, 95 },
        { ContainerType::WaveformKnob, "Wave", Waveform, {}, { "waveform|sin|tri|saw|sqr|duty" }, 165, 95 },
        { ContainerType::OnOff, "Switch", Switch, {}, {}, 110, 95 },
        { ContainerType::OnOffGroup, "Switches", Switch, { Gate, Hold }, { "SWITCH", "GATE", "HOLD" }, 190, 130 },
        { ContainerType::BitFlagsGroup, "Bits", Bits, {}, { "1", "2", "4" }, 190, 110 },
        { ContainerType::SimpleButton, "Button", Switch, {}, {}, 110, 80 },
        { ContainerType::XYControl, "Pad", PadX, { PadY }, {}, 200, 160 },
        { ContainerType::HalvardXYControl, "Stop pad", PadX, { PadY, PadZ }, {}, 200, 160 },
        { ContainerType::XYMidi, "MIDI pad", PadX, { PadY, Hold }, {}, 200, 160 },
        { ContainerType::Filter, "Filter", Cutoff, { Resonance }, {}, 260, 160 },
        { ContainerType::DoubleFilter, "Double filter", LowPassFrequency,
          { LowPassResonance, LowPassGain, LowPassOn, HighPassFrequency, HighPassResonance, HighPassGain, HighPassOn }, {}, 400, 200 },
        { ContainerType::Radio, "Mode", Mode, {}, { "sin", "tri", "saw", "sqr" }, 110, 150 },
        { ContainerType::PeakMeter, "Meter", Meter, {}, {}, 70, 200 },
        { ContainerType::LED, "Lamp", Meter, {}, {}, 70, 95 },
        { ContainerType::DropdownList, "Mode", Mode, {}, { "sin", "tri", "saw", "sqr" }, 150, 70 },
        { ContainerType::MultiOscilloscope, "Scope", ScopeDisplay, {}, {}, 300, 160 },
        { ContainerType::PlovexaView, "Grains", GrainsDisplay, {}, {}, 300, 160 },
        { ContainerType::StepSequencer, "Steps", Step1, indices (Step1 + 1, 15), {}, 400, 160 },
        { ContainerType::CurveSequencer, "Curves", Step1, curveSequence, {}, 400, 200 },
        { ContainerType::WaveshaperView, "Shaper", ShaperType, { ShaperDrive, ShaperBias }, {}, 220, 180 },
        { ContainerType::PhaserView, "Phaser", PhaserMix, { PhaserFrequency }, {}, 300, 120 },
        { ContainerType::Ostrel, "Panel", OstrelLevel, { OstrelScale, OstrelAmount }, {}, 160, 200 },
        { ContainerType::ADSR, "Envelope", Attack, { Decay, Sustain, Release }, {}, 300, 160 },
        { ContainerType::QuintelView, "Wings", WingDisplay, {}, {}, 400, 200 },
        { ContainerType::WavetableView, "Wavetable", TablePosition, { TableWarp }, {}, 360, 240 },
        { ContainerType::TableWaveshaperView, "Table shaper", TablePosition, { TableWarp, TableSymmetry }, {}, 360, 240 },
        { ContainerType::SimpleCurve, "Bend", Bend, { BendMarkers, BendMode }, {}, 200, 200 },
        { ContainerType::CompressorView, "Compressor", CompressorDisplay, { CompressorThreshold, CompressorRatio }, {}, 200, 200 },
        { ContainerType::MultibandCompressor, "Multiband", BandLevels, indices (LowLowerThreshold, 12), {}, 360, 200 },
        { ContainerType::DoubleCompressorView, "Dynamics", DynamicsLevel, { UpperThreshold, LowerThreshold }, {}, 200, 200 },
        { ContainerType::SampleView, "Sample", SampleDisplay, indices (SampleReverse, 8), {}, 400, 160 },
    };
}
} // namespace librarytest
