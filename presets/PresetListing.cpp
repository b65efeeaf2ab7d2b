/*
 * Tells whether a file is a preset and reads its categories without building a tree. ListingReader
 * is a handler of the strict reader that tracks depth: it finds the dictionary at depth 2, its
 * entries at depth 3 and category texts at depth 4. fromBytes drives it over raw bytes, and
 * fromFile adds the regular-file checks and records the bytes read. fromDocument replays a tree
 * already read through the same handler, so both routes give the same listing.
 */
#include "presets/PresetListing.h"

#include "presets/LetterCase.h"
#include "presets/PresetDocument.h"
#include "presets/RegularFile.h"
#include "presets/StrictXmlReader.h"

#include <string>
#include <string_view>

namespace
{
// A category's text is gathered no further than this: longer, it has too many characters.
constexpr size_t longestCategoryBytes = 4 * (size_t) PresetListing::maximumCategoryLength;

// Skips UTF-8 continuation bytes (10xxxxxx): "é" is the two bytes 0xC3 0xA9 and counts as one.
int characterCount (std::string_view utf8)
{
    int count = 0;
    for (const char c : utf8)
        if (((unsigned char) c & 0xc0) != 0x80)
            ++count;
    return count;
}

// Walks a document as readCategories does: the dictionary is the root's first child element; a
// "key" (all the text inside it) sets the current key, and the first "array" met while the key is
// "Categories" gives one category for each of its child elements that holds text.
class ListingReader : public StrictXmlReader::Handler
{
public:
    PresetListing listing;

    void startElement (std::string_view name) override
    {
        ++depth;
        // Only the root's first child element is the dictionary; once dictionarySeen is set, later
        // siblings at depth 2 are passed over.
        if (depth == dictionaryDepth && ! dictionarySeen)
        {
            dictionarySeen = true;
            inDictionary = true;
        }
        else if (depth == entryDepth && inDictionary)
        {
            entry = Entry::other;
            if (name == "key")
            {
                entry = Entry::key;
                keyText.clear();
                // Any key element marks the document as a preset, even an empty one.
                listing.isPreset = true;
            }
            else if (name == "array" && key == "Categories" && ! categoriesRead)
            {
                entry = Entry::categories;
            }
        }
        else if (depth == categoryDepth && entry == Entry::categories)
        {
            categoryText.clear();
        }
    }

    void attribute (std::string_view, std::string_view) override {}

    void text (std::string_view content) override
    {
        if (entry == Entry::key)
            keyText += content;
        else if (entry == Entry::categories && depth >= categoryDepth && categoryText.size() <= longestCategoryBytes)
            categoryText += content;
    }

    void endElement() override
    {
        // Only a direct child of the array ends a category; deeper elements add their text to it.
        if (depth == categoryDepth && entry == Entry::categories)
        {
            addCategory();
        }
        else if (depth == entryDepth && inDictionary)
        {
            if (entry == Entry::key)
                key = std::move (keyText);
            if (entry == Entry::categories)
                categoriesRead = true;
            entry = Entry::other;
        }
        else if (depth == dictionaryDepth)
        {
            inDictionary = false;
        }
        // Decremented last, because every check above compares the depth of the element being
        // closed.
        --depth;
    }

private:
    enum class Entry
    {
        other,
        key,
        categories
    };

    static constexpr int dictionaryDepth = 2, entryDepth = 3, categoryDepth = 4;

    void addCategory()
    {
        // Skips empty texts, anything past the 32nd category and texts over 64 characters; a kept
        // category is lower-cased.
        if (categoryText.empty() || listing.categories.size() >= PresetListing::maximumCategories
            || characterCount (categoryText) > PresetListing::maximumCategoryLength)
            return;
        listing.categories.push_back (lowerCase (juce::String::fromUTF8 (categoryText.data(), (int) categoryText.size())));
    }

    int depth = 0;
    bool dictionarySeen = false, inDictionary = false, categoriesRead = false;
    Entry entry = Entry::other;
    std::string key, keyText, categoryText;
};

// A tree told as the reader tells a text (attributes left out: the listing reads none).
void tell (const juce::XmlElement& element, StrictXmlReader::Handler& handler)
{
    if (element.isTextElement())
    {
        // A text node passes its text, and attributes are never told.
        handler.text (element.getText().toStdString());
        return;
    }
    handler.startElement (element.getTagName().toStdString());
    for (const auto* child : element.getChildIterator())
        tell (*child, handler);
    handler.endElement();
}
} // namespace

PresetListing PresetListing::fromBytes (const void* data, size_t size)
{
    ListingReader reader;
    const auto error = StrictXmlReader::read (data, size, StrictXmlReader::DocumentType::skippedWhenExternal,
                                              StrictXmlReader::Text::kept, StrictXmlReader::Limits(), reader);
    // Any reader error, even after categories were gathered, gives an empty listing: no preset and
    // no categories.
    if (error.isNotEmpty())
        return {};
    return std::move (reader.listing);
}

PresetListing PresetListing::fromFile (const juce::File& file)
{
    const auto read = RegularFile::read (file, (size_t) PresetDocument::maximumBytes);
    if (read.status != RegularFile::Status::loaded)
        return {};
    auto listing = fromBytes (read.data.getData(), read.data.getSize());
    // Set only here, where the file's bytes are known; fromBytes and fromDocument leave it at
    // zero.
    listing.bytesRead = read.data.getSize();
    return listing;
}

PresetListing PresetListing::fromDocument (const juce::XmlElement* document)
{
    ListingReader reader;
    if (document != nullptr)
        tell (*document, reader);
    return std::move (reader.listing);
}
