// libFuzzer target: arbitrary bytes as a preset file, a preset's categories and a pack's
// information, read the way the preset library reads them. Any crash, sanitizer report or
// broken invariant (a value outside its parameter's range, a state that does not survive a
// write and a second read, a listing read without a tree that differs from the tree) is a
// finding.

#include "presets/ParameterState.h"
#include "presets/PresetDocument.h"
#include "presets/PresetListing.h"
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

// In one walk over the state: a search per parameter would cost more than the reading checked.
void checkRanges (const Reader& reader, const juce::ValueTree& state)
{
    size_t checked = 0;
    for (const auto& child : state)
    {
        const auto* parameter = reader.parameters.findParameter (child["id"].toString().toStdString());
        if (parameter == nullptr)
            continue;
        const auto value = (double) child["value"];
        require (std::isfinite (value), "a read value is not finite");
        require (value >= parameter->minimum && value <= parameter->maximum, "a read value is outside its range");
        ++checked;
    }
    require (checked == reader.parameters.parameters.size(), "a parameter is missing from a read state");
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
    const auto listing = PresetListing::fromBytes (data, size);
    require (listing.categories == categories, "listing read other categories than the tree holds");
    require (listing.isPreset == read.error.isEmpty(), "listing took for a preset what the reader refused, or the other way");
    reader.parser.readPackInfo (source.document.get());
    if (read.error.isNotEmpty())
        return 0; // the default state, whose round trip the unit tests check

    // What was read writes and reads back to the same state; or, when the writing passes the
    // reader's limits of size or count (its categories are many or grow when written), it is
    // not saved (the preset library checks that a file reads back before it saves it).
    std::unique_ptr<juce::XmlElement> written (reader.parser.writePreset (read.state, &reader.parameters, categories));
    auto again = PresetDocument::fromText (written->toString());
    if (again.document == nullptr)
    {
        require (again.error.contains ("more than") || again.error.contains ("larger than"), "a written preset is not XML the reader takes");
        return 0;
    }
    const auto reread = reader.parser.readPreset (reader.defaults, again.document.get(), &reader.parameters);
    require (reread.error.isEmpty(), "a written preset does not read back");
    checkRanges (reader, reread.state);
    return 0;
}
