#include "engine/parameters/ParameterBase.h"

#include <cstdio>
#include <cstdlib>

ParameterBase::ParameterBase (int32_t i, std::string identifier, int32_t liveCount)
    : index (i), id (std::move (identifier)), liveValueCount (liveCount)
{
    // IDs are keys in the host state and in preset files; a colon would break both.
    if (id.find (':') != std::string::npos)
    {
        std::fprintf (stderr, "Parameter ID with a colon: %s\n", id.c_str());
        std::abort();
    }
}
