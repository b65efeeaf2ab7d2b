/*
 * Replaces the program's global operator new and delete so each allocation made through new can be
 * counted per thread. A thread-local flag turns counting on; an AllocationCounter records the
 * thread's count when it opens and restores the flag it found when it closes, so nested counters
 * keep the outer one counting. count() is the difference since opening.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Per thread, so allocations on other threads never touch a test's count.
thread_local std::size_t allocations = 0;
thread_local bool counting = false;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    // malloc(0) may return null, and asking for 1 byte keeps a zero-size new from throwing
    // bad_alloc.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    const auto a = (std::size_t) alignment;
    // aligned_alloc needs a size that is a multiple of the alignment: 20 bytes at alignment 16
    // becomes 32.
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter() : start (allocations), wasCounting (counting) { counting = true; }
AllocationCounter::~AllocationCounter() { counting = wasCounting; }
std::size_t AllocationCounter::count() const { return allocations - start; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
// free releases memory from both malloc and aligned_alloc, so every form of delete can use it.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
