#pragma once

// The container type codes of the design description: which kind of control block a described
// parameter gets. Codes 0 to 32; ContainerBuilder makes those whose block exists.

#include <cstdint>

enum class ContainerType : uint32_t
{
    Slider = 0,
    DoubleSlider = 1,
    Knob = 2,
    WaveformKnob = 3,
    OnOff = 4,
    OnOffGroup = 5,
    BitFlagsGroup = 6,
    SimpleButton = 7,
    XYControl = 8,
    HalvardXYControl = 9,
    XYMidi = 10,
    Filter = 11,
    DoubleFilter = 12,
    Radio = 13,
    PeakMeter = 14,
    LED = 15,
    DropdownList = 16,
    MultiOscilloscope = 17,
    PlovexaView = 18,
    StepSequencer = 19,
    CurveSequencer = 20,
    WaveshaperView = 21,
    PhaserView = 22,
    Ostrel = 23,
    ADSR = 24,
    QuintelView = 25,
    WavetableView = 26,
    TableWaveshaperView = 27,
    SimpleCurve = 28,
    CompressorView = 29,
    MultibandCompressor = 30,
    DoubleCompressorView = 31,
    SampleView = 32
};
