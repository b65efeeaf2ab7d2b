// Prints the engine's parameter table so the whole of it can be read at once.

#include "engine/parameters/NimboParameterList.h"
#include "engine/parameters/SyncRateParameter.h"

#include <cstdio>
#include <string>

namespace
{
// Unit codes not listed here print as "?".
const char* unitName (int32_t unit)
{
    switch (unit)
    {
        case unitPlain: return "plain";
        case unitInteger: return "int";
        case unitOnOff: return "on/off";
        case unitPercent: return "%";
        case unitSeconds: return "s";
        case unitMilliseconds: return "ms";
        case unitDegrees: return "deg";
        case unitRate: return "rate";
        case unitHertz: return "Hz";
        case unitDecibels: return "dB";
        default: return "?";
    }
}

// Recognises the curve by comparing the toPlain function pointer with the known converters; any
// other pointer, including a null one, prints as "linear".
const char* curveName (const Parameter& p)
{
    using namespace ParameterCurves;
    if (p.toPlain == squareToPlain) return "square";
    if (p.toPlain == cubeToPlain) return "cube";
    if (p.toPlain == squareRootToPlain) return "sqrt";
    if (p.toPlain == frequencyToPlain) return "freq";
    return "linear";
}

std::string flagText (int32_t flags)
{
    std::string text;
    // Adds the name when its bit is set, with a comma only before the second and later names.
    auto add = [&] (int32_t bit, const char* name) {
        if ((flags & bit) != 0)
            text += text.empty() ? name : std::string (",") + name;
    };
    add (flagDiscrete, "discrete");
    add (flagHertzRamp, "hz-ramp");
    add (flagDestinationChoice, "destination");
    add (flagRateInHertz, "rate-hz");
    add (flagStoredAsText, "as-text");
    add (flagLiveValuePlain, "live-plain");
    add (flagShowsModulated, "modulated");
    return text.empty() ? "-" : text;
}
} // namespace

int main()
{
    NimboParameterList list;
    std::printf ("%-3s %-24s %-8s %-22s %-10s %-22s %-7s %-6s %s\n",
                 "#", "ID", "unit", "range", "default", "flags", "curve", "live", "default text");

    for (const auto& entry : list.byIndex)
    {
        // Entries that are not Parameter objects get a "display" row showing only index, ID and
        // live value count.
        const auto* p = dynamic_cast<const Parameter*> (entry.get());
        if (p == nullptr)
        {
            std::printf ("%-3d %-24s %-8s %-22s %-10s %-22s %-7s %-6d %s\n", entry->index, entry->id.c_str(),
                         "display", "-", "-", "-", "-", entry->liveValueCount, "-");
            continue;
        }

        char range[64], def[32];
        std::snprintf (range, sizeof (range), "%g..%g", p->minimum, p->maximum);
        std::snprintf (def, sizeof (def), "%g", p->defaultValue);
        std::string unit = unitName (p->unit);
        // A scale other than 1 is shown as " x" plus the first five characters of std::to_string,
        // e.g. 0.001f gives "0.001000" and prints " x0.001".
        if (p->scale != 1.0f)
            unit += " x" + std::to_string (p->scale).substr (0, 5);

        std::printf ("%-3d %-24s %-8s %-22s %-10s %-22s %-7s %-6d %s\n", p->index, p->id.c_str(), unit.c_str(), range, def,
                     flagText (p->flags).c_str(), curveName (*p), p->liveValueCount, p->getText (p->defaultValue).c_str());
    }

    // The two totals come from separate lists: byIndex holds every entry, parameters only the
    // automatable ones.
    std::printf ("\n%zu entries, %zu automatable parameters\n", list.byIndex.size(), list.parameters.size());
    return 0;
}
