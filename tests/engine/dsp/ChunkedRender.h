#pragma once

// Renders a passage through a block in calls of a given size, so a test can show that the
// output does not depend on how the host cuts its blocks.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

constexpr unsigned chunkSizes[] = { 1, 7, 64, 4096 };

// render (offset, n) renders samples offset .. offset + n - 1.
template <typename Render>
void renderInChunks (unsigned total, unsigned chunk, Render&& render)
{
    for (unsigned offset = 0; offset < total; offset += chunk)
        render (offset, std::min (chunk, total - offset));
}

inline void expectSameSignal (const std::vector<float>& expected, const std::vector<float>& actual, float tolerance, unsigned chunk)
{
    ASSERT_EQ (expected.size(), actual.size());
    std::size_t worst = 0;
    float worstError = 0.0f;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const float error = std::abs (expected[i] - actual[i]);
        if (! (error <= worstError)) // also catches NaN
        {
            worstError = error;
            worst = i;
        }
    }
    EXPECT_LE (worstError, tolerance) << "chunk size " << chunk << ", sample " << worst;
}
