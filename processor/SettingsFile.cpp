#include "processor/SettingsFile.h"

#include "processor/SettingsFileLock.h"

#include "presets/AtomicFile.h"
#include "presets/LetterCase.h"
#include "presets/RegularFile.h"
#include "presets/StrictXmlReader.h"
#include "presets/Utf8Validator.h"

namespace
{
// The magic numbers of juce::PropertiesFile's binary forms, read as little-endian ints.
const int plainMagic = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
const int compressedMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

using Condition = SettingsFile::Condition;

SettingsFile::Contents refused (Condition condition, const juce::String& reason)
{
    SettingsFile::Contents contents;
    contents.condition = condition;
    contents.error = reason;
    return contents;
}

SettingsFile::Contents damaged (const juce::String& reason)
{
    return refused (Condition::damaged, reason);
}

const juce::String tooManyValues ("holds more than " + juce::String (SettingsFile::maximumValues) + " values");

// The binary form: the number of values, then each key and value as text ended by a 0 byte.
// UTF-8 allows the 0 bytes, so everything after the count is checked as one text before any
// string is made of it. The count and the values must match exactly: a file cut short, or one
// whose count was damaged, is not read as a shorter one.
SettingsFile::Contents readBinaryValues (const char* bytes, size_t size)
{
    if (size < 4)
        return damaged ("ends before its number of values");
    const auto count = (juce::int32) juce::ByteOrder::littleEndianInt (bytes);
    if (count < 0)
        return damaged ("gives a negative number of values");
    if (count > SettingsFile::maximumValues)
        return damaged (tooManyValues);
    if (! Utf8Validator::isValid (bytes + 4, size - 4))
        return damaged ("is not UTF-8 text");

    SettingsFile::Contents contents;
    contents.condition = Condition::readable;
    const auto* p = bytes + 4;
    const auto* const end = bytes + size;
    auto nextString = [&p, end] (juce::String& text) {
        const auto* start = p;
        while (p < end && *p != 0)
            ++p;
        if (p == end)
            return false;
        text = juce::String::fromUTF8 (start, (int) (p - start));
        ++p;
        return true;
    };

    for (juce::int32 i = 0; i < count; ++i)
    {
        juce::String key, value;
        if (! nextString (key) || ! nextString (value))
            return damaged ("holds fewer values than it says");
        // As juce::PropertiesFile reads it: a value without a key is left out.
        if (key.isNotEmpty())
            contents.values.set (key, value);
    }
    if (p != end)
        return damaged ("holds more than its values");
    return contents;
}

// Adler-32, the checksum a zlib stream ends with.
juce::uint32 adler32 (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    auto size = block.getSize();
    juce::uint32 a = 1, b = 0;
    while (size > 0)
    {
        // The most bytes the sums take before they must be reduced.
        const auto n = std::min<size_t> (size, 5552);
        for (size_t i = 0; i < n; ++i)
        {
            a += p[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        p += n;
        size -= n;
    }
    return (b << 16) | a;
}

// A zlib stream: a header, the deflated values, and the checksum of the values in its last four
// bytes. JUCE's reader stops without a word where the stream breaks or ends early, and ignores
// what follows its end; so the stream counts as whole, with nothing after it, only when its last
// four bytes are the checksum of everything it gave.
SettingsFile::Contents readCompressedValues (const char* bytes, size_t size)
{
    juce::MemoryInputStream compressed (bytes, size, false);
    juce::GZIPDecompressorInputStream values (compressed);
    juce::MemoryBlock block;
    values.readIntoMemoryBlock (block, (ssize_t) SettingsFile::maximumBytes + 1);
    if (block.getSize() > SettingsFile::maximumBytes)
        return damaged ("holds more than 1 MiB of values");
    if (size < 6 || juce::ByteOrder::bigEndianInt (bytes + size - 4) != adler32 (block))
        return damaged ("holds a compressed stream that is broken, cut short or followed by other bytes");
    return readBinaryValues (static_cast<const char*> (block.getData()), block.getSize());
}

// The XML form: <PROPERTIES><VALUE name="key" val="value"/>...; a value that is XML itself is
// the element inside VALUE.
SettingsFile::Contents readXmlValues (const char* bytes, size_t size)
{
    const auto xml = StrictXmlReader::read (bytes, size, StrictXmlReader::DocumentType::refused);
    if (xml.root == nullptr)
        return damaged (xml.error);
    if (! equalsIgnoringCase (xml.root->getTagName(), "PROPERTIES"))
        return damaged ("holds no settings");

    SettingsFile::Contents contents;
    contents.condition = Condition::readable;
    int pairs = 0;
    for (auto* element : xml.root->getChildWithTagNameIterator ("VALUE"))
    {
        if (++pairs > SettingsFile::maximumValues)
            return damaged (tooManyValues);
        const auto key = element->getStringAttribute ("name");
        if (key.isEmpty())
            continue;
        const auto* inner = element->getFirstChildElement();
        contents.values.set (key, inner != nullptr ? inner->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                   : element->getStringAttribute ("val"));
    }
    return contents;
}

// What juce::PropertiesFile writes: the magic, then (compressed or not) the number of values and
// each key and value as text ended by a 0 byte.
juce::MemoryBlock binaryForm (const juce::StringPairArray& values, bool compressed)
{
    juce::MemoryOutputStream out;
    out.writeInt (compressed ? compressedMagic : plainMagic);
    {
        std::unique_ptr<juce::GZIPCompressorOutputStream> zipped;
        if (compressed)
            zipped = std::make_unique<juce::GZIPCompressorOutputStream> (out, 9);
        juce::OutputStream& stream = zipped != nullptr ? static_cast<juce::OutputStream&> (*zipped) : out;

        stream.writeInt (values.size());
        for (int i = 0; i < values.size(); ++i)
        {
            stream.writeString (values.getAllKeys()[i]);
            stream.writeString (values.getAllValues()[i]);
        }
    }
    return out.getMemoryBlock();
}

// The most copies kept aside of one kind: past them a save fails rather than fill the folder.
constexpr int maximumKeptCopies = 100;

const char* asideName (Condition condition)
{
    switch (condition)
    {
        case Condition::damaged: return "damaged";
        case Condition::unreadable: return "unreadable";
        case Condition::notAFile: return "not-a-file";
        case Condition::readable:
        case Condition::missing:
        case Condition::notNow: break;
    }
    return "kept";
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
        case RegularFile::Status::missing: return {};
        case RegularFile::Status::unreadable: return refused (Condition::unreadable, "cannot be read");
        case RegularFile::Status::notRegular: return refused (Condition::notAFile, "is not a regular file");
        case RegularFile::Status::tooLarge: return damaged ("is larger than 1 MiB");
        case RegularFile::Status::notNow: return refused (Condition::notNow, "cannot be read just now");
    }
    return read (source.data.getData(), source.data.getSize());
}

SettingsFile::Contents SettingsFile::read (const void* data, size_t size)
{
    if (size == 0)
        return {};
    if (size > maximumBytes)
        return damaged ("is larger than 1 MiB");

    const auto* bytes = static_cast<const char*> (data);
    const int magic = size >= 4 ? (int) juce::ByteOrder::littleEndianInt (bytes) : 0;
    if (magic == compressedMagic)
        return readCompressedValues (bytes + 4, size - 4);
    if (magic == plainMagic)
        return readBinaryValues (bytes + 4, size - 4);
    return readXmlValues (bytes, size);
}

//==============================================================================
SettingsFile::SettingsFile (const juce::File& fileToUse, const juce::PropertiesFile::Options& optionsToUse, juce::StringArray keys)
    : juce::PropertySet (optionsToUse.ignoreCaseOfKeyNames), file (fileToUse), options (optionsToUse), ownKeys (std::move (keys))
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
    // Without the lock: a writer replaces the file whole, so it reads as it was or as it is.
    const auto contents = read (file);
    if (contents.condition != Condition::readable)
        return false;

    // In place of what is held, not merged with it: two files read over time would otherwise
    // gather more values than one file may hold. Only what was changed here stays.
    const juce::ScopedLock lock (getLock());
    auto values = contents.values;
    applyChangesTo (values);
    getAllProperties() = values;
    valuesOnDisk = contents.values;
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
    // The values' lock is not held while the file's is waited for.
    return ! needsToBeSaved() || save();
}

std::optional<SettingsFile::WrittenForm> SettingsFile::writtenForm (const juce::StringPairArray& all) const
{
    const bool compressed = options.storageFormat == juce::PropertiesFile::storeAsCompressedBinary;

    // The owner's keys first, in their order, then the others as they stand; a value goes in
    // while the file's limits leave room for it.
    juce::StringArray keys;
    for (const auto& key : ownKeys)
        if (all.containsKey (key))
            keys.add (key);
    for (const auto& key : all.getAllKeys())
        if (! keys.contains (key, options.ignoreCaseOfKeyNames))
            keys.add (key);

    juce::StringPairArray values (options.ignoreCaseOfKeyNames), own (options.ignoreCaseOfKeyNames);
    size_t bytes = 4;
    for (const auto& key : keys)
    {
        const auto value = all[key];
        const auto size = key.getNumBytesAsUTF8() + value.getNumBytesAsUTF8() + 2;
        const bool fits = values.size() < maximumValues && bytes + size <= maximumBytes;
        const bool owners = ownKeys.contains (key, options.ignoreCaseOfKeyNames);
        if (owners && ! fits)
            return std::nullopt; // a file without it would lose it
        if (fits)
        {
            values.set (key, value);
            bytes += size;
        }
        if (owners)
            own.set (key, value);
    }

    // What is written must read back as it stands; the compressed form of values that hardly
    // compress may still pass the limit. Then only the owner's own values are written, and
    // nothing at all when even they would not read back.
    for (const auto* chosen : { &values, &own })
    {
        auto form = binaryForm (*chosen, compressed);
        const auto readBack = read (form.getData(), form.getSize());
        if (readBack.condition == Condition::readable && readBack.values == *chosen)
            return WrittenForm { std::move (form), *chosen };
    }
    return std::nullopt;
}

void SettingsFile::applyChangesTo (juce::StringPairArray& values)
{
    const auto& held = getAllProperties();
    for (int i = 0; i < held.size(); ++i)
    {
        const auto& key = held.getAllKeys()[i];
        const auto& value = held.getAllValues()[i];
        if (! valuesOnDisk.containsKey (key) || valuesOnDisk[key] != value)
            values.set (key, value);
    }
    for (const auto& key : valuesOnDisk.getAllKeys())
        if (! held.containsKey (key))
            values.remove (juce::StringRef (key));
}

SettingsFile::SetAside SettingsFile::keepWhatCannotBeRead (Condition condition) const
{
    const auto stem = file.getFileName() + "." + asideName (condition);
    auto keptCopy = [this, &stem] (int n) { return file.getSiblingFile (n == 1 ? stem : stem + "-" + juce::String (n)); };

    for (int n = 1; n <= maximumKeptCopies; ++n)
    {
        const auto aside = keptCopy (n);
        if (! AtomicFile::moveWithoutReplacing (file, aside))
        {
            if (! file.exists() && ! file.isSymbolicLink())
                return SetAside::readable; // gone meanwhile: there is something new to read
            if (! aside.exists() && ! aside.isSymbolicLink())
                return SetAside::failed; // nothing bears that name: no right to rename here
            continue;
        }

        // What was moved is judged, not what was read before: another writer may have put a
        // whole file in its place meanwhile, and that one is never kept aside. Nor is one that
        // cannot be judged just now.
        const auto moved = read (aside).condition;
        if (moved == Condition::readable || moved == Condition::missing || moved == Condition::notNow)
        {
            // A still newer file in its place has taken over, as a save would have.
            if (! AtomicFile::moveWithoutReplacing (aside, file))
                aside.deleteFile();
            return moved == Condition::notNow ? SetAside::notNow : SetAside::readable;
        }

        // Damaged bytes that are kept already, whatever their size, are not kept twice. Only a
        // file of the folder's own counts, never a link that leads out of it.
        if (moved == Condition::damaged)
            for (int k = 1; k <= maximumKeptCopies; ++k)
                if (k != n && RegularFile::holdSameBytes (keptCopy (k), aside))
                    return aside.deleteFile() ? SetAside::done : SetAside::failed;
        return SetAside::done;
    }
    return SetAside::failed;
}

SettingsFile::Outcome SettingsFile::store (const std::function<void (juce::StringPairArray&)>& change)
{
    stopTimer();
    if (options.doNotSave || file == juce::File() || ! file.getParentDirectory().createDirectory())
        return Outcome::refused;

    // One writer at a time, in this process and in every other: the file read here is the one
    // written over.
    const SettingsFileLock fileLock (file);
    switch (fileLock.getState())
    {
        case SettingsFileLock::State::held: break;
        case SettingsFileLock::State::busy: return Outcome::busy;
        case SettingsFileLock::State::notNow: return Outcome::notNow;
        case SettingsFileLock::State::refused: return Outcome::refused;
    }

    const juce::ScopedLock lock (getLock());
    // A whole file put in place of an unreadable one while it is set aside is read again: only
    // a writer without the lock (an older version) can do that, so once more is plenty.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto contents = read (file);
        if (contents.condition == Condition::notNow)
            return Outcome::notNow;

        // What cannot be read is replaced by what is held here.
        auto values = contents.condition == Condition::readable ? contents.values : valuesOnDisk;
        applyChangesTo (values);
        if (change != nullptr)
            change (values);

        const auto form = writtenForm (values);
        if (! form.has_value())
            return Outcome::tooLarge;

        if (contents.condition != Condition::readable && contents.condition != Condition::missing)
        {
            switch (keepWhatCannotBeRead (contents.condition))
            {
                case SetAside::done: break;
                case SetAside::readable: continue;
                case SetAside::notNow: return Outcome::notNow;
                case SetAside::failed: return Outcome::refused;
            }
        }

        auto failure = AtomicFile::Failure::passing;
        if (! AtomicFile::replace (file, form->bytes.getData(), form->bytes.getSize(), nullptr, &failure))
            return failure == AtomicFile::Failure::refused ? Outcome::readOnly : Outcome::notNow;

        getAllProperties() = form->values;
        valuesOnDisk = form->values;
        needsWriting = false;
        return Outcome::stored;
    }
    return Outcome::notNow;
}

bool SettingsFile::save()
{
    return update (nullptr);
}
