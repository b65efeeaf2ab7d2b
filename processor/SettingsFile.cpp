#include "processor/SettingsFile.h"

#include "presets/RegularFile.h"
#include "presets/StrictXmlReader.h"
#include "presets/Utf8Validator.h"

namespace
{
// The magic numbers of juce::PropertiesFile's binary forms, read as little-endian ints.
const int plainMagic = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
const int compressedMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

SettingsFile::Contents refused (const juce::String& reason)
{
    SettingsFile::Contents contents;
    contents.error = reason;
    return contents;
}

const juce::String tooManyValues ("holds more than " + juce::String (SettingsFile::maximumValues) + " values");

// The binary form: the number of values, then each key and value as text ended by a 0 byte (the
// last may lack it). UTF-8 allows the 0 bytes, so everything after the count is checked as one
// text before any string is made of it. Read as juce::PropertiesFile reads it: up to the
// number given or the end, whichever comes first; a value without a key is left out.
SettingsFile::Contents readBinaryValues (const char* bytes, size_t size)
{
    if (size < 4)
        return {};
    if (! Utf8Validator::isValid (bytes + 4, size - 4))
        return refused ("is not UTF-8 text");

    SettingsFile::Contents contents;
    const auto* p = bytes + 4;
    const auto* const end = bytes + size;
    auto nextString = [&p, end] {
        const auto* start = p;
        while (p < end && *p != 0)
            ++p;
        const auto text = juce::String::fromUTF8 (start, (int) (p - start));
        if (p < end)
            ++p;
        return text;
    };

    int pairs = 0;
    for (auto count = (juce::int64) (juce::int32) juce::ByteOrder::littleEndianInt (bytes); --count >= 0 && p < end;)
    {
        if (++pairs > SettingsFile::maximumValues)
            return refused (tooManyValues);
        const auto key = nextString();
        const auto value = nextString();
        if (key.isNotEmpty())
            contents.values.set (key, value);
    }
    return contents;
}

SettingsFile::Contents readCompressedValues (const char* bytes, size_t size)
{
    juce::MemoryInputStream compressed (bytes + 4, size - 4, false);
    juce::GZIPDecompressorInputStream values (compressed);
    juce::MemoryBlock block;
    values.readIntoMemoryBlock (block, (ssize_t) SettingsFile::maximumBytes + 1);
    if (block.getSize() > SettingsFile::maximumBytes)
        return refused ("holds more than 1 MiB of values");
    return readBinaryValues (static_cast<const char*> (block.getData()), block.getSize());
}

// The XML form: <PROPERTIES><VALUE name="key" val="value"/>...; a value that is XML itself is
// the element inside VALUE.
SettingsFile::Contents readXmlValues (const char* bytes, size_t size)
{
    const auto xml = StrictXmlReader::read (bytes, size, StrictXmlReader::DocumentType::refused);
    if (xml.root == nullptr)
        return refused (xml.error);
    if (! xml.root->hasTagName ("PROPERTIES"))
        return refused ("holds no settings");

    SettingsFile::Contents contents;
    int pairs = 0;
    for (auto* element : xml.root->getChildWithTagNameIterator ("VALUE"))
    {
        if (++pairs > SettingsFile::maximumValues)
            return refused (tooManyValues);
        const auto key = element->getStringAttribute ("name");
        if (key.isEmpty())
            continue;
        const auto* inner = element->getFirstChildElement();
        contents.values.set (key, inner != nullptr ? inner->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                   : element->getStringAttribute ("val"));
    }
    return contents;
}
} // namespace

SettingsFile::Contents SettingsFile::read (const juce::File& file)
{
    if (file == juce::File())
        return {};

    const auto source = RegularFile::read (file, maximumBytes);
    switch (source.status)
    {
        case RegularFile::Status::loaded: break;
        case RegularFile::Status::missing:
        case RegularFile::Status::unreadable: return {}; // nothing to read, and nothing to keep
        case RegularFile::Status::notRegular: return refused ("is not a regular file");
        case RegularFile::Status::tooLarge: return refused ("is larger than 1 MiB");
    }

    const auto* bytes = static_cast<const char*> (source.data.getData());
    const auto size = source.data.getSize();
    if (size == 0)
        return {};

    const int magic = size >= 4 ? (int) juce::ByteOrder::littleEndianInt (bytes) : 0;
    if (magic == compressedMagic)
        return readCompressedValues (bytes, size);
    if (magic == plainMagic)
        return readBinaryValues (bytes + 4, size - 4);
    return readXmlValues (bytes, size);
}

juce::String checkSettingsFile (const juce::File& file)
{
    const auto error = SettingsFile::read (file).error;
    return error.isEmpty() ? error : "The settings file " + error + ".";
}

bool setAsideSettingsFile (const juce::File& file)
{
    return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false));
}

//==============================================================================
SettingsFile::SettingsFile (const juce::File& fileToUse, const juce::PropertiesFile::Options& optionsToUse)
    : juce::PropertySet (optionsToUse.ignoreCaseOfKeyNames), file (fileToUse), options (optionsToUse)
{
    // Only the binary forms are written: the XML one would hand values back to JUCE's parser.
    jassert (options.storageFormat != juce::PropertiesFile::storeAsXML);
    reload();
}

SettingsFile::~SettingsFile()
{
    stopTimer();
    saveIfNeeded();
}

bool SettingsFile::reload()
{
    const auto contents = read (file);
    if (contents.error.isNotEmpty())
        return false;

    const juce::ScopedLock lock (getLock());
    getAllProperties().addArray (contents.values);
    return true;
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;
    if (options.millisecondsBeforeSaving > 0)
        startTimer (options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock lock (getLock());
    return needsWriting;
}

void SettingsFile::setNeedsToBeSaved (bool shouldBeSaved)
{
    const juce::ScopedLock lock (getLock());
    needsWriting = shouldBeSaved;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock lock (getLock());
    return ! needsWriting || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock lock (getLock());
    stopTimer();

    if (options.doNotSave || file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    // What juce::PropertiesFile writes: the magic, then (compressed or not) the number of values
    // and each key and value as text ended by a 0 byte.
    const bool compressed = options.storageFormat == juce::PropertiesFile::storeAsCompressedBinary;
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        out.writeInt (compressed ? compressedMagic : plainMagic);
        out.flush();

        std::unique_ptr<juce::GZIPCompressorOutputStream> zipped;
        if (compressed)
            zipped = std::make_unique<juce::GZIPCompressorOutputStream> (out, 9);
        juce::OutputStream& values = zipped != nullptr ? static_cast<juce::OutputStream&> (*zipped) : out;

        const auto& properties = getAllProperties();
        if (! values.writeInt (properties.size()))
            return false;
        for (int i = 0; i < properties.size(); ++i)
            if (! values.writeString (properties.getAllKeys()[i]) || ! values.writeString (properties.getAllValues()[i]))
                return false;
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        return false;

    needsWriting = false;
    return true;
}
