#pragma once

// Counts the write system calls the current thread makes while a scope is open, as Linux accounts
// them for the thread (/proc/thread-self/io, "syscw"). JUCE posts a message on Linux by writing to
// its queue's socket, so a test can show that a thread posted nothing:
//
//     WriteCallCounter writes;
//     processor.processBlock (...);
//     EXPECT_EQ (writes.count(), 0);
//
// Reading the count is a read call: it allocates nothing and is not counted. Without that file
// (another system, a kernel without task accounting) `available` is false.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

class WriteCallCounter
{
public:
    WriteCallCounter() : start (read()) {}

    bool available() const { return start >= 0; }
    long count() const { return read() - start; }

    WriteCallCounter (const WriteCallCounter&) = delete;
    WriteCallCounter& operator= (const WriteCallCounter&) = delete;

private:
    static long read()
    {
        const int fd = ::open ("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        char text[512] = {};
        const auto length = ::read (fd, text, sizeof (text) - 1);
        ::close (fd);
        if (length <= 0)
            return -1;
        const char* field = std::strstr (text, "syscw:");
        return field != nullptr ? std::strtol (field + 6, nullptr, 10) : -1;
    }

    const long start;
};
