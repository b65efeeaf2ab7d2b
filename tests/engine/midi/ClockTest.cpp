#include "engine/midi/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The free-running clock counts samples between its triggers and skips ahead over them; the
// triggers must fall where a count sample by sample puts them: long and short steps alternating
// under swing, whatever the call sizes, and a step cut short when the step length shrinks.
TEST (Clock, FreeRunningTriggersFallEveryStepWhateverTheCallSize)
{
    constexpr std::size_t total = 48000;
    for (double swing : { 0.0, 0.3 })
    {
        // Counted the plain way: the step length at 25 ms, then 10 ms from sample 20000 on.
        std::vector<float> expected (total, 0.0f);
        {
            int64_t counter = 0;
            bool shortStep = false;
            for (std::size_t i = 0; i < total; ++i)
            {
                const double samples = (double) ((i < 20000 ? 25.0f : 10.0f) / 1000.0f) * 48000.0;
                const auto length = (int64_t) ((shortStep ? 1.0 - swing : 1.0 + swing) * samples);
                if (counter == 0)
                    expected[i] = 1.0f;
                if (++counter >= length)
                {
                    counter = 0;
                    shortStep = ! shortStep;
                }
            }
        }

        for (std::size_t call : { 1u, 7u, 64u, 4096u })
        {
            Clock clock;
            clock.prepare (1, 48000.0);
            clock.synced = false;
            clock.swing = swing;
            std::vector<float> triggers (total, 0.0f);
            for (std::size_t start = 0; start < total; start += call)
            {
                // The new length takes over at the first call that starts at or after sample 20000.
                const std::size_t n = std::min (call, total - start);
                const std::size_t split = start < 20000 && start + n > 20000 ? 20000 - start : n;
                clock.stepMs = start < 20000 ? 25.0f : 10.0f;
                clock.processFree (triggers.data() + start, split);
                clock.stepMs = start + split >= 20000 ? 10.0f : 25.0f;
                if (split < n)
                    clock.processFree (triggers.data() + start + split, n - split);
            }
            EXPECT_EQ (triggers, expected) << "swing " << swing << ", calls of " << call;
        }
    }
}
