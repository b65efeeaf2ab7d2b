#include "processor/SettingsFile.h"

#include "presets/PresetDocument.h"
#include "presets/Utf8Validator.h"

namespace
{
// The magic numbers of juce::PropertiesFile's binary forms, read as little-endian ints.
const int plainMagic = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
const int compressedMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

const juce::String notUtf8 ("The settings file is not UTF-8 text.");

// The binary form: the number of values, then each key and value as text ended by a 0 byte,
// which UTF-8 allows, so everything after the count is checked as one text.
juce::String checkBinaryValues (juce::InputStream& in)
{
    in.readInt(); // the number of values

    Utf8Validator text;
    char buffer[4096];
    for (;;)
    {
        const int n = in.read (buffer, (int) sizeof (buffer));
        if (n <= 0)
            break;
        if (! text.append (buffer, (size_t) n))
            return notUtf8;
    }
    return text.isComplete() ? juce::String() : notUtf8;
}
} // namespace

juce::String checkSettingsFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() == 0)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {}; // JUCE cannot read it either

    const int magic = in.readInt();
    if (magic == compressedMagic)
    {
        juce::SubregionStream compressed (&in, 4, -1, false);
        juce::GZIPDecompressorInputStream values (compressed);
        return checkBinaryValues (values);
    }
    if (magic == plainMagic)
        return checkBinaryValues (in);

    // Otherwise JUCE reads the file as XML text.
    in.setPosition (0);
    const auto source = PresetDocument::fromStream (in);
    return source.error.isEmpty() ? juce::String() : "The settings file cannot be read. " + source.error;
}

bool setAsideSettingsFile (const juce::File& file)
{
    return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false));
}
