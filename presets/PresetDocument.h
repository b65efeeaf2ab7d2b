#pragma once

// Opens preset files, pack information and archive entries as XML documents, refusing what no
// preset file ever is before the XML parser sees it: more than 1 MiB, binary data, text that is
// not strict UTF-8 (checked before any juce::String is made of it, see Utf8Validator), entity
// declarations (which the parser would expand without limit), processing instructions after the
// declaration (on which it can loop forever) and element nesting deeper than any property list
// needs (which would exhaust the stack), and a character reference cut off by the end of the
// text or an "&" right before a "<" (either way the parser would read past the end of a string).
// The host state reader opens its XML text here too.

#include <juce_core/juce_core.h>

#include <memory>

struct PresetDocument
{
    static constexpr juce::int64 maximumBytes = 1 << 20;
    static constexpr int maximumDepth = 32;

    std::unique_ptr<juce::XmlDocument> document; // null when refused
    juce::String error;                           // why it was refused; empty when opened

    static PresetDocument fromFile (const juce::File& file);
    static PresetDocument fromStream (juce::InputStream& stream);
    static PresetDocument fromBytes (const void* data, size_t size);
    static PresetDocument fromText (const juce::String& text);
};
