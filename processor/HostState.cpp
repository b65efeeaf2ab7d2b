#include "processor/HostState.h"

#include "presets/PresetDocument.h"

#include <cstring>
#include <set>

namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356; // "VC2!"

const juce::Identifier parametersType ("Parameters");
const juce::Identifier presetNameAttribute ("PresetName");
const juce::Identifier modifiedAttribute ("HasPresetBeenModified");

// An attribute given twice would become a property held twice, of which removing the preset
// attributes or setting a value reaches only the first.
bool repeatsAnAttribute (const juce::XmlElement& element)
{
    std::set<juce::String> names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! names.insert (element.getAttributeName (i)).second)
            return true;
    for (const auto* child : element.getChildIterator())
        if (repeatsAnAttribute (*child))
            return true;
    return false;
}

// A value tree has no text: JUCE's fromXml would assert on every text element it meets.
void dropText (juce::XmlElement& element)
{
    element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        dropText (*child);
}

HostState refused (const juce::String& reason)
{
    HostState result;
    result.error = reason;
    return result;
}
} // namespace

HostState HostState::read (const void* data, int size)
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

    auto source = PresetDocument::fromBytes (text, textSize);
    if (source.document == nullptr)
        return refused ("The saved state cannot be read. " + source.error);

    const auto xml = source.document->getDocumentElement();
    if (xml == nullptr)
        return refused ("The saved state is not readable XML: " + source.document->getLastParseError());
    // Compared by code point: JUCE's hasTagName would also take "PARAMETERS".
    if (xml->getTagName() != parametersType.toString())
        return refused ("The saved state holds no parameters.");

    if (repeatsAnAttribute (*xml))
        return refused ("The saved state is not well-formed XML: an element repeats an attribute.");

    dropText (*xml);
    HostState result;
    result.parameters = juce::ValueTree::fromXml (*xml);
    if (! result.parameters.isValid())
        return refused ("The saved state holds no parameters.");

    result.presetName = xml->getStringAttribute (presetNameAttribute.toString());
    result.presetModified = xml->getBoolAttribute (modifiedAttribute.toString(), false);
    result.parameters.removeProperty (presetNameAttribute, nullptr);
    result.parameters.removeProperty (modifiedAttribute, nullptr);
    return result;
}

std::unique_ptr<juce::XmlElement> HostState::toXml (juce::ValueTree parameters, const juce::String& presetName,
                                                  bool presetModified)
{
    parameters.setProperty (presetNameAttribute, presetName, nullptr);
    parameters.setProperty (modifiedAttribute, presetModified, nullptr);
    return parameters.createXml();
}
