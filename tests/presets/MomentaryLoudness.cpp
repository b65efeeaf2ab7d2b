/*
 * Measures the loudest 400 ms window of one channel: samples pass the shelf, then the high-pass,
 * and are squared; a running total sums each full window, and the largest sum, averaged and
 * multiplied by the channel count, becomes LUFS.
 */
#include "MomentaryLoudness.h"

#include <algorithm>
#include <cmath>

namespace
{
// A second-order section with the coefficients BS.1770 gives for 48 kHz (a0 = 1).
struct Section
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    // Transposed direct form II: z1 and z2 persist between calls, so samples must arrive in order.
    double process (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace

double MomentaryLoudness::maximum (const std::vector<float>& signal, int channels)
{
    Section shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
    Section highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

    const auto window = (std::size_t) (0.4 * sampleRate);
    std::vector<double> squares (signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const double y = highPass.process (shelf.process (signal[i]));
        squares[i] = y * y;
    }

    // Every window's sum from a running total; the loudest window decides.
    double sum = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < squares.size(); ++i)
    {
        sum += squares[i];
        if (i >= window)
            sum -= squares[i - window];
        // Only full windows count: the first ends at i = 19199, so a shorter signal keeps largest
        // at 0 and reads -200.
        if (i + 1 >= window)
            largest = std::max (largest, sum);
    }

    const double meanSquare = largest / (double) window * (double) channels;
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10 (meanSquare) : -200.0;
}
