/*
 * Turns bytes, text, streams and files into a PresetDocument. Every route ends in fromBytes, which
 * applies the size limit and hands the bytes to the strict reader. The other routes refuse early
 * where they can tell without reading, from a stream's declared length or a file's status.
 */
#include "presets/PresetDocument.h"

#include "presets/RegularFile.h"
#include "presets/StrictXmlReader.h"

// If these two limits differed, the check here and the reader's own would refuse different files.
static_assert (PresetDocument::maximumBytes == (juce::int64) StrictXmlReader::maximumBytes);

namespace
{
PresetDocument refused (juce::String reason)
{
    PresetDocument result;
    result.error = std::move (reason);
    return result;
}

const juce::String tooLarge ("The file is larger than 1 MiB, too large to be a preset file.");
} // namespace

PresetDocument PresetDocument::fromBytes (const void* data, size_t size)
{
    if (size > (size_t) maximumBytes)
        return refused (tooLarge);

    auto read = StrictXmlReader::read (data, size, StrictXmlReader::DocumentType::skippedWhenExternal);
    PresetDocument result;
    result.document = std::move (read.root);
    // The reader's error is phrased to follow "The file", so the message becomes one sentence.
    if (read.error.isNotEmpty())
        result.error = "The file " + read.error + ".";
    return result;
}

PresetDocument PresetDocument::fromText (const juce::String& text)
{
    return fromBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

PresetDocument PresetDocument::fromStream (juce::InputStream& stream)
{
    if (stream.getTotalLength() > maximumBytes)
        return refused (tooLarge);

    juce::MemoryBlock block;
    // Reading one byte past the limit means a stream whose declared length was wrong or unknown
    // still arrives oversized, and fromBytes refuses it.
    stream.readIntoMemoryBlock (block, maximumBytes + 1);
    return fromBytes (block.getData(), block.getSize());
}

PresetDocument PresetDocument::fromFile (const juce::File& file)
{
    const auto read = RegularFile::read (file, (size_t) maximumBytes);
    switch (read.status)
    {
        case RegularFile::Status::loaded: return fromBytes (read.data.getData(), read.data.getSize());
        case RegularFile::Status::missing: return refused ("The file " + file.getFullPathName() + " does not exist.");
        case RegularFile::Status::notRegular: return refused (file.getFullPathName() + " is not a regular file.");
        case RegularFile::Status::tooLarge: return refused (tooLarge);
        case RegularFile::Status::notNow: return refused ("The file " + file.getFullPathName() + " cannot be read just now: too many files are open or memory is short.");
        // Falls through to the general message below the switch.
        case RegularFile::Status::unreadable: break;
    }
    return refused ("The file " + file.getFullPathName() + " cannot be read.");
}
