#pragma once

// Bytes that no juce::String may be made of, for the tests of the readers that refuse them: the
// overlong forms that made JUCE write past a string's buffer, and state chunks (JUCE's binary XML
// block: magic "VC2!", the text's length, the text, a 0) around any bytes.

#include <juce_core/juce_core.h>

#include <string>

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
