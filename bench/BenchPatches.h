#pragma once

// The patches the benchmarks play, described once for the in-process and the hosted runs:
// parameter values to set before the first block, the MIDI of the first block, and the host
// automation of every block (normalised values, as a host sends them).
//
//   default - the default patch holding note 57;
//   heavy   - seven-voice unison on both oscillators, every waveform of oscillator 1 at 0 dB,
//             oscillator 2 at 0 dB, full FM, the double filter with 12 dB of drive, ten
//             modulation routes at 50 %, the tempo-locked LFO, the arpeggiator at 1/64 over five
//             octaves on the chord 60 64 67 with mod wheel, pressure and slide at 64, and the
//             filter cutoff automated by the host in every block (a 2 s sine sweep over the
//             normalised range 0.3 .. 0.9).
// The host transport plays at 120 beats per minute in 4/4.

#include "engine/parameters/ParameterList.h"

#include <cstdint>
#include <vector>

struct BenchMidi
{
    uint8_t status, data1, data2;
    int length() const noexcept { return (status & 0xF0) == 0xD0 ? 2 : 3; }
};

struct BenchAutomation
{
    int32_t index;
    float normalised;
};

struct BenchPatch
{
    std::vector<std::pair<int32_t, float>> settings; // plain values
    std::vector<BenchMidi> start;
    bool automatesCutoff = false;

    // The automation a host sends with block number `block` of `blockSize` samples, if any
    // (without allocating: the benchmarks time it).
    bool automation (uint64_t block, std::size_t blockSize, double sampleRate, BenchAutomation& change) const;
};

namespace BenchPatches
{
constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;

// Played before measuring: a held note has settled on its sustain level by then (a decay of
// 100 ms comes to rest within a second), so the figures are those of a note held for long.
constexpr double warmUpSeconds = 2.0;

BenchPatch defaultPatch();
BenchPatch heavyPatch (const ParameterList& parameters);
} // namespace BenchPatches
