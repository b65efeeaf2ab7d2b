// libFuzzer target: arbitrary bytes as the state chunk a host hands to setStateInformation, read
// and sanitised the way the processor does before it loads the state. Any crash, sanitizer
// report or broken invariant is a finding: a refused chunk that still yields a state, a value
// that would reach a host parameter as infinite or NaN, or an accepted state that does not write
// and read back to the same text (a host saves whatever was restored).

#include "presets/ParameterState.h"
#include "processor/HostState.h"

#include "engine/parameters/NimboParameterList.h"

#include "juce/UntrustedBytes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "Broken invariant: %s\n", what);
        std::abort();
    }
}

// The chunk JUCE's copyXmlToBinary writes: magic, length, the text on one line, a 0. The plug-in
// saves the name of a preset of its list, which a file name bounds: a longer one is not saved.
juce::MemoryBlock chunkOf (const HostState& state)
{
    const auto name = state.presetName.getNumBytesAsUTF8() <= 255 ? state.presetName : juce::String ("Default");
    const auto xml = HostState::toXml (state.parameters.createCopy(), name, state.presetModified);
    return rawStateChunk (xml->toString (juce::XmlElement::TextFormat().singleLine()).toStdString());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const NimboParameterList parameters;

    auto state = HostState::read (data, (int) std::min (size, (size_t) 0x7fffffff), &parameters);
    if (state.error.isNotEmpty())
    {
        require (! state.parameters.isValid(), "a refused chunk gave a state");
        return 0;
    }
    require (state.parameters.hasType ("Parameters"), "an accepted chunk is not a parameter state");

    sanitiseParameterState (state.parameters, parameters);
    for (const auto& child : state.parameters)
    {
        if (parameters.findParameter (child["id"].toString().toStdString()) == nullptr)
            continue;
        // What the parameter state reads when the state is loaded (as a float then, clamped to
        // the parameter's range, so only NaN and infinity here would reach a host parameter).
        require (std::isfinite ((double) child["value"]), "a parameter would take a value that is not finite");
    }

    const auto written = chunkOf (state);
    const auto again = HostState::read (written.getData(), (int) written.getSize(), &parameters);
    require (again.error.isEmpty(), "a restored state does not read back");
    require ((again.presetName == state.presetName || again.presetName == "Default") && again.presetModified == state.presetModified,
             "the preset attributes do not read back");
    require (chunkOf (again) == written, "a restored state does not write back the same");
    return 0;
}
