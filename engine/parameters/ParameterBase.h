#pragma once

// An engine parameter's identity: its index in the parameter table (how the engine, the design
// and the editor address it), its ID string (how the host, the parameter state and preset files
// address it) and the number of floats the kernel publishes for it as live values.

#include <cstdint>
#include <string>

class ParameterBase
{
public:
    ParameterBase (int32_t index, std::string id, int32_t liveValueCount);
    virtual ~ParameterBase() = default;

    ParameterBase (const ParameterBase&) = delete;
    ParameterBase& operator= (const ParameterBase&) = delete;

    const int32_t index;
    const std::string id;
    const int32_t liveValueCount;
};

// A display-only value ("Peak", "LfoMeter"): no range, text or state; not a host parameter. Most
// publish one float; a display that shows several readings of one processor (a compressor's
// threshold, ratio, knee, level and makeup) publishes them as one block of consecutive floats.
class ParameterUI : public ParameterBase
{
public:
    ParameterUI (int32_t index, std::string id, int32_t liveValueCount = 1)
        : ParameterBase (index, std::move (id), liveValueCount)
    {
    }
};
