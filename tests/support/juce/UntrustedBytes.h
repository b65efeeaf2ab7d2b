#pragma once

// Bytes that no juce::String may be made of, for the tests of the readers that refuse them: the
// overlong forms that made JUCE write past a string's buffer, state chunks (JUCE's binary XML
// block: magic "VC2!", the text's length, the text, a 0) around any bytes, and XML shaped to
// crash or stall a reader.

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// "J" (4A) as the overlong two-byte form C1 8A, `count` times.
inline std::string overlongForms (int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "\xc1\x8a";
    return bytes;
}

inline juce::MemoryBlock rawStateChunk (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The text of a binary XML block.
inline std::string textOfStateChunk (const juce::MemoryBlock& chunk)
{
    return chunk.getSize() > 9 ? std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9) : std::string();
}

// `text` with `bytes` put in right after the first `after`.
inline std::string withBytesAfter (std::string text, const std::string& after, const std::string& bytes)
{
    text.insert (text.find (after) + after.size(), bytes);
    return text;
}

inline std::string repeated (const std::string& piece, size_t count)
{
    std::string text;
    text.reserve (piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct HostileXml
{
    const char* what;
    std::string text;
};

// The shapes that crashed or stalled JUCE's XML reader behind the checks that once guarded it,
// in a document of the given root: nesting that overflows a recursive parser, in every form that
// slipped past a count of tags; closed nesting that was kept and then written back too deep; and
// text that took quadratic time (runs of "&", a document type of many tokens with as many
// references, attributes by the ten thousand). Each is less than 1 MiB.
inline std::vector<HostileXml> hostileXml (const std::string& root)
{
    const auto open = "<" + root + ">";
    const auto close = "</" + root + ">";
    std::string attributes = "<" + root;
    for (int i = 0; attributes.size() < 500000; ++i)
        attributes += " a" + std::to_string (i) + "=\"\"";

    return {
        { "30,000 open elements", open + repeated ("<a>", 30000) },
        { "30,000 elements named by a digit", open + repeated ("<1>", 30000) },
        { "30,000 elements with a space before the name", open + repeated ("< a>", 30000) },
        { "30,000 elements with \"/>\" in their text", open + repeated ("<a>/>", 30000) },
        { "30,000 elements with \"/>\" in a value", open + repeated ("<a b=\"/>\">", 30000) },
        { "30,000 elements with \"</\" in a comment", open + repeated ("<a><!--</-->", 30000) },
        { "20,000 closed levels with \"/>\" in a value", open + repeated ("<a b=\"/>\">", 20000) + repeated ("</a>", 20000) + close },
        { "a megabyte of \"&\"", open + repeated ("&", 1000000) + " " + close },
        { "a document type of 100,000 tokens and 100,000 references",
          "<!DOCTYPE " + root + " [" + repeated (" a", 100000) + " ]>" + open + repeated ("&a;", 100000) + close },
        { "attributes filling half a megabyte", attributes + "/>" },
    };
}
