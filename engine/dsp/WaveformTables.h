#pragma once

// The band-limited saw and triangle tables that the oscillators read: 735 rows of 1024 samples
// per cycle, row k holding the first k harmonics of the wave, each row scaled so that its
// largest absolute sample is exactly 1 (row 0 is silent).
//
//   saw row k:      sum over h = 1..k of sin (2 pi h p) / h          (falls from +1 after p = 0)
//   triangle row k: sum over odd h <= k of (-1)^((h - 1) / 2) sin (2 pi h p) / h^2
//
// The tables are built from these sums on first use (6 MB, about 20 ms; see instance()) and
// are read-only afterwards, so any number of threads may read them. Each table is followed by
// one zero sample, the first sample of every row, so the last row's final interpolation wraps
// as every other row's does. Read by linear interpolation, a row keeps every error (images of
// the interpolation, rounding) about 85 dB below the fundamental: a 440 Hz saw at 48 kHz has
// its 50 partials and nothing else above -85 dB. A row of 1024 samples holds at most 511
// harmonics; the fuller rows, read only below about 43 Hz, fold the rest onto lower harmonics.

#include <cmath>
#include <cstdint>
#include <memory>

class WaveformTables
{
public:
    static constexpr int rowCount = 735;
    static constexpr int rowLength = 1024;
    static constexpr int tableSize = rowCount * rowLength; // without the trailing zero

    // Harmonics are counted up to this frequency whatever the sample rate.
    static constexpr float bandLimit = 22050.0f;

    // The process-wide tables, built by the first caller (thread-safe). Oscillators call it in
    // their constructor so that the audio thread never builds them.
    static const WaveformTables& instance();

    const float* saw() const noexcept { return sawTable.get(); }
    const float* triangle() const noexcept { return triangleTable.get(); }

    // The row an oscillator at this frequency reads: the number of harmonics below the band
    // limit, rounded down to an even count, 0..734. A frequency at or below 30 Hz, and one that
    // is 0, negative or NaN, reads the fullest row; the value is clamped before it becomes an
    // integer, so no input gives an infinite or undefined conversion.
    static int rowFor (float frequency) noexcept
    {
        constexpr float lowest = bandLimit / (float) rowCount; // 30 Hz: 735 harmonics
        const float safe = frequency > lowest ? frequency : lowest;
        const auto harmonics = (int32_t) (bandLimit / safe); // 0 .. 735: truncation is the floor
        const int32_t row = harmonics & ~1;
        return row < rowCount - 1 ? row : rowCount - 1;
    }

    // rowFor() of n frequencies, in a loop the compiler vectorises.
    static void rowsFor (const float* frequencies, int32_t* rows, unsigned n) noexcept;

    // Linear interpolation in one row at phase p (-1 < p < 1). Reads one sample ahead of the
    // phase (a 1/1024-cycle shift); a negative phase reads the end of the row before, the same
    // wave with two harmonics fewer. A NaN phase reads silence.
    static float read (const float* table, int row, float phase) noexcept
    {
        const float position = phase * (float) rowLength + 1.0f;
        if (! (position > -(float) rowLength && position < (float) (2 * rowLength)))
            return position < 0.0f ? table[0] : table[tableSize];

        // The floor of a position inside +-2048, by truncation and a step down below 0.
        auto truncated = (int32_t) position;
        truncated -= (float) truncated > position ? 1 : 0;
        const auto whole = (float) truncated;
        const float fraction = position - whole;
        const long index = (long) row * rowLength + (long) truncated;
        if (index < 0)
            return table[0];
        if (index >= tableSize)
            return table[tableSize];
        return (float) ((double) table[index] * (double) (1.0f - fraction) + (double) (fraction * table[index + 1]));
    }

    // read() of n phases, phase i in row rows[i], into out (which may be phases): the same
    // values, worked out in passes the compiler vectorises around the table look-ups.
    static void readBlock (const float* table, const int32_t* rows, const float* phases, float* out, unsigned n) noexcept;

    // read (table, rows[i], wrap (phases[i] + offset)) - read (table, rows[i], phases[i]), where
    // wrap is vec::wrapPhase, into out (which may be phases): two saws half a cycle apart make a
    // square. Both phases are located and read in one pass.
    static void readOffsetDifference (const float* table, const int32_t* rows, const float* phases, float offset, float* out, unsigned n) noexcept;

    // The reads above scaled and added into a mix, as an oscillator bank sums its waveforms:
    // each value times its factor (rounded to float), added to out. mixBlock() reads `count`
    // tables (1 or 2) at the same phases, locating each phase once for all of them:
    //   out[i] = (out[i] + read (tables[0], rows[i], phases[i]) * factors[0][i]) + read (tables[1], ...) * factors[1][i]
    // mixOffsetDifference() adds readOffsetDifference() times factors[i].
    static void mixBlock (const float* const* tables, const float* const* factors, unsigned count, const int32_t* rows, const float* phases,
                          float* out, unsigned n) noexcept;
    static void mixOffsetDifference (const float* table, const float* factors, const int32_t* rows, const float* phases, float offset,
                                     float* out, unsigned n) noexcept;

private:
    WaveformTables();

    std::unique_ptr<float[]> sawTable;
    std::unique_ptr<float[]> triangleTable;
};
