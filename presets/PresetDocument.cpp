#include "presets/PresetDocument.h"

#include "presets/Utf8Validator.h"

namespace
{
PresetDocument refused (juce::String reason)
{
    PresetDocument result;
    result.error = std::move (reason);
    return result;
}

bool isNameStart (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetter (c) || c == '_' || c == ':' || c > 127;
}

// An upper bound of the element nesting: every "<name" opens, every "</" and "/>" closes. Tags
// inside comments or CDATA are counted too, which only overestimates.
int maximumNesting (const juce::String& text)
{
    int depth = 0, deepest = 0;
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0;

    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
        if (c == '<')
        {
            const auto next = *p;
            if (next == '/')
                --depth;
            else if (isNameStart (next))
                deepest = juce::jmax (deepest, ++depth);
        }
        else if (c == '>' && previous == '/')
        {
            --depth;
        }
        previous = c;
    }
    return deepest;
}
// Anything of the form "<?...?>" but the XML declaration at the start. (The XML parser can loop
// forever on one that is followed by text inside an element.)
bool holdsProcessingInstructions (const juce::String& text)
{
    const auto start = text.trimStart();
    auto rest = start;
    if (start.startsWith ("<?xml"))
    {
        const int end = start.indexOf ("?>");
        if (end < 0)
            return true;
        rest = start.substring (end + 2);
    }
    return rest.contains ("<?");
}

// "&#x" and up to eight hex digits at the very end: the XML parser looks for the ";" past the end
// of the text and reads on beyond it.
bool endsInsideCharacterReference (const juce::String& text)
{
    const int start = text.lastIndexOf ("&#");
    if (start < 0)
        return false;
    const auto rest = text.substring (start + 2);
    return (rest.startsWithChar ('x') || rest.startsWithChar ('X')) && rest.length() <= 9
        && rest.substring (1).containsOnly ("0123456789abcdefABCDEF");
}

// "&<": JUCE takes the text from the "<" up to the next ";" for an entity's name, and as no such
// entity exists, parses that name again as elements; a character reference cut off by the end of
// the name makes it read past the name's buffer. Well-formed XML holds "&<" only inside a comment
// or CDATA, which neither preset files nor saved states have.
bool holdsAmpersandBeforeTag (const juce::String& text)
{
    return text.contains ("&<");
}
} // namespace

PresetDocument PresetDocument::fromText (const juce::String& text)
{
    if (text.trim().isEmpty())
        return refused ("The file is empty.");
    if (holdsProcessingInstructions (text))
        return refused ("The file holds XML processing instructions, which preset files never use.");
    if (text.containsIgnoreCase ("<!ENTITY"))
        return refused ("The file declares XML entities, which preset files never use.");
    if (maximumNesting (text) > maximumDepth)
        return refused ("The file nests its elements too deeply to be a preset file.");
    if (endsInsideCharacterReference (text))
        return refused ("The file ends inside a character reference.");
    if (holdsAmpersandBeforeTag (text))
        return refused ("The file holds an \"&\" right before a \"<\", which is not XML.");

    PresetDocument result;
    result.document = std::make_unique<juce::XmlDocument> (text);
    return result;
}

PresetDocument PresetDocument::fromBytes (const void* data, size_t size)
{
    if (size > (size_t) maximumBytes)
        return refused ("The file is larger than 1 MiB, too large to be a preset file.");

    const auto* bytes = static_cast<const char*> (data);
    if (size > 0 && std::memchr (bytes, 0, size) != nullptr)
        return refused ("The file holds binary data, not preset text.");
    if (! Utf8Validator::isValid (bytes, size))
        return refused ("The file is not UTF-8 text.");

    // A byte-order mark is allowed before the declaration.
    size_t start = 0;
    if (size >= 3 && (juce::uint8) bytes[0] == 0xEF && (juce::uint8) bytes[1] == 0xBB && (juce::uint8) bytes[2] == 0xBF)
        start = 3;

    return fromText (juce::String (juce::CharPointer_UTF8 (bytes + start), juce::CharPointer_UTF8 (bytes + size)));
}

PresetDocument PresetDocument::fromStream (juce::InputStream& stream)
{
    const auto declared = stream.getTotalLength();
    if (declared > maximumBytes)
        return refused ("The file is larger than 1 MiB, too large to be a preset file.");

    juce::MemoryBlock block;
    stream.readIntoMemoryBlock (block, maximumBytes + 1);
    return fromBytes (block.getData(), block.getSize());
}

PresetDocument PresetDocument::fromFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return refused ("The file " + file.getFullPathName() + " does not exist.");
    if (file.getSize() > maximumBytes)
        return refused ("The file is larger than 1 MiB, too large to be a preset file.");

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return refused ("The file " + file.getFullPathName() + " cannot be read.");
    return fromStream (stream);
}
