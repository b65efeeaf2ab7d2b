#include "engine/dsp/WaveformTables.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586476925;

// Row k differs from row k - 1 by one harmonic, so the rows are built by adding one harmonic
// at a time to a running sum (in double precision) and scaling a copy of it: 735 x 1024 terms
// per table instead of the quarter-billion of summing every row from scratch.
template <typename HarmonicWeight>
void buildTable (float* table, const std::vector<double>& sine, HarmonicWeight weight)
{
    constexpr int length = WaveformTables::rowLength;
    std::vector<double> sum (length, 0.0);

    std::fill (table, table + length, 0.0f); // row 0: no harmonics

    for (int k = 1; k < WaveformTables::rowCount; ++k)
    {
        if (const double w = weight (k); w != 0.0)
            for (int i = 0; i < length; ++i)
                sum[(std::size_t) i] += w * sine[(std::size_t) ((k * i) % length)];

        double peak = 0.0;
        for (double v : sum)
            peak = std::max (peak, std::abs (v));

        float* row = table + (std::size_t) k * length;
        for (int i = 0; i < length; ++i)
            row[i] = peak > 0.0 ? (float) (sum[(std::size_t) i] / peak) : 0.0f;
    }

    table[WaveformTables::tableSize] = 0.0f;
}
} // namespace

const WaveformTables& WaveformTables::instance()
{
    static const WaveformTables tables;
    return tables;
}

WaveformTables::WaveformTables()
    : sawTable (new float[tableSize + 1]),
      triangleTable (new float[tableSize + 1])
{
    // sin (2 pi j / 1024) for every j, so harmonic h at sample i is sine[(h i) mod 1024].
    std::vector<double> sine (rowLength);
    for (int j = 0; j < rowLength; ++j)
        sine[(std::size_t) j] = std::sin (twoPi * j / rowLength);

    buildTable (sawTable.get(), sine, [] (int h) { return 1.0 / h; });
    buildTable (triangleTable.get(), sine, [] (int h) {
        if (h % 2 == 0)
            return 0.0;
        const double sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
        return sign / ((double) h * h);
    });
}
