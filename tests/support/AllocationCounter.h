#pragma once

// Counts heap allocations made by the current thread while a scope is open, so a test can show
// that rendering allocates nothing:
//
//     AllocationCounter counter;
//     block.process (...);
//     EXPECT_EQ (counter.count(), 0u);

#include <cstddef>

class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    std::size_t start;
    bool wasCounting;
};
