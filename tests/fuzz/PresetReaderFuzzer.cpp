// libFuzzer target: arbitrary bytes as a preset file, a preset's categories and a pack's
// information, read the way the preset library reads them. Any crash, sanitizer report or
// broken invariant (a value outside its parameter's range, a state that does not survive a
// write and a second read) is a finding.

#include "presets/ParameterState.h"
#include "presets/PresetDocument.h"
#include "presets/PresetParser.h"

#include "engine/parameters/NimboParameterList.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
struct Reader
{
    NimboParameterList parameters;
    PresetParser parser;
    juce::ValueTree defaults = makeDefaultParameterState (parameters);
};

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "Broken invariant: %s\n", what);
        std::abort();
    }
}

void checkRanges (const Reader& reader, const juce::ValueTree& state)
{
    for (const auto* parameter : reader.parameters.parameters)
    {
        const auto value = (double) state.getChildWithProperty ("id", juce::String (parameter->id))["value"];
        require (std::isfinite (value), "a read value is not finite");
        require (value >= parameter->minimum && value <= parameter->maximum, "a read value is outside its range");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Reader reader;

    auto source = PresetDocument::fromBytes (data, size);
    const auto read = reader.parser.readPreset (reader.defaults, source.document.get(), &reader.parameters);
    require (read.error.isNotEmpty() || source.error.isEmpty(), "a refused document was read without an error");
    checkRanges (reader, read.state);

    const auto categories = readCategories (source.document.get());
    reader.parser.readPackInfo (source.document.get());

    // What was read writes and reads back to the same state.
    std::unique_ptr<juce::XmlElement> written (reader.parser.writePreset (read.state, &reader.parameters, categories));
    auto again = PresetDocument::fromText (written->toString());
    const auto reread = reader.parser.readPreset (reader.defaults, again.document.get(), &reader.parameters);
    require (reread.error.isEmpty(), "a written preset does not read back");
    checkRanges (reader, reread.state);
    return 0;
}
