#include "processor/HostState.h"

#include "presets/ParameterState.h"
#include "presets/StrictXmlReader.h"

#include <cstring>

namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356; // "VC2!"

const juce::Identifier parametersType ("Parameters");
const juce::Identifier presetNameAttribute ("PresetName");
const juce::Identifier modifiedAttribute ("HasPresetBeenModified");
const juce::Identifier presetFileAttribute ("PresetFile");

HostState refused (const juce::String& reason)
{
    HostState result;
    result.error = reason;
    return result;
}

// Room for what the plug-in saves beyond what is checked here: a longer preset name (of a preset
// in its list), values written with more digits.
constexpr size_t roomForSaving = 16 << 10;

// The chunk's XML read into a state, without the preset attributes; `parameters` invalid when
// refused.
HostState parse (const char* text, size_t size)
{
    // The plug-in never writes a document type: one here would only name files to load.
    auto source = StrictXmlReader::read (text, size, StrictXmlReader::DocumentType::refused, StrictXmlReader::Text::dropped);
    if (source.root == nullptr)
        return refused ("The saved state " + source.error + ".");

    auto& xml = *source.root;
    // Compared by code point: JUCE's hasTagName would also take "PARAMETERS".
    if (xml.getTagName() != parametersType.toString())
        return refused ("The saved state holds no parameters.");

    HostState result;
    result.presetName = xml.getStringAttribute (presetNameAttribute);
    result.presetModified = xml.getBoolAttribute (modifiedAttribute, false);
    result.presetFile = xml.getStringAttribute (presetFileAttribute);
    xml.removeAttribute (presetNameAttribute);
    xml.removeAttribute (modifiedAttribute);
    xml.removeAttribute (presetFileAttribute);

    result.parameters = juce::ValueTree::fromXml (xml);
    if (! result.parameters.isValid())
        return refused ("The saved state holds no parameters.");
    return result;
}
} // namespace

HostState HostState::read (const void* data, int size, const ParameterList* parameters)
{
    if (data == nullptr || size <= 8)
        return refused ("The saved state is too short to hold anything.");

    const auto* bytes = static_cast<const char*> (data);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic || length == 0 || length > 0x7fffffffu)
        return refused ("The saved state is not binary XML.");

    const auto* text = bytes + 8;
    auto textSize = juce::jmin ((size_t) (size - 8), (size_t) length);
    if (const auto* end = static_cast<const char*> (std::memchr (text, 0, textSize)))
        textSize = (size_t) (end - text);

    auto result = parse (text, textSize);
    if (result.error.isNotEmpty())
        return result;
    if (parameters != nullptr)
        sanitiseParameterState (result.parameters, *parameters);

    // What the plug-in will save from it, read again (with a name of its list in place of this one).
    const auto xml = result.parameters.createXml();
    xml->setAttribute (presetNameAttribute, "Default");
    xml->setAttribute (modifiedAttribute, result.presetModified);
    juce::MemoryOutputStream saved;
    xml->writeTo (saved, juce::XmlElement::TextFormat().singleLine());
    if (saved.getDataSize() + roomForSaving > StrictXmlReader::maximumBytes)
        return refused ("The saved state would be saved again larger than 1 MiB.");
    const auto again = parse (static_cast<const char*> (saved.getData()), saved.getDataSize());
    if (again.error.isNotEmpty())
        return refused (again.error.replace ("The saved state ", "The saved state, as it would be saved again, "));
    return result;
}

std::unique_ptr<juce::XmlElement> HostState::toXml (juce::ValueTree parameters, const juce::String& presetName,
                                                  bool presetModified, const juce::String& presetFile)
{
    parameters.setProperty (presetNameAttribute, presetName, nullptr);
    parameters.setProperty (modifiedAttribute, presetModified, nullptr);
    if (presetFile.isNotEmpty())
        parameters.setProperty (presetFileAttribute, presetFile, nullptr);
    return parameters.createXml();
}
