#pragma once

// Opens preset files, pack information and archive entries as XML element trees through the
// strict reader (StrictXmlReader), refusing what no preset file ever is: more than 1 MiB, binary
// data, text that is not strict UTF-8, anything but a regular file, and XML beyond what preset
// files hold (entities, processing instructions, deep nesting, ...). A document type that names
// an outside definition is skipped: files of the product line carry one.

#include <juce_core/juce_core.h>

#include <memory>

struct PresetDocument
{
    static constexpr juce::int64 maximumBytes = 1 << 20;

    std::unique_ptr<juce::XmlElement> document; // the root element; null when refused
    juce::String error;                          // why it was refused; empty when opened

    static PresetDocument fromFile (const juce::File& file);
    static PresetDocument fromStream (juce::InputStream& stream);
    static PresetDocument fromBytes (const void* data, size_t size);
    static PresetDocument fromText (const juce::String& text);
};
