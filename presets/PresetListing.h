#pragma once

// What the preset list needs of a preset file: whether it is one (its dictionary holds a key)
// and its categories, as readCategories gives them.
//
// Files are read through the strict reader's Handler: no tree is built and no name a file holds
// goes into JUCE's string pool, so reading thousands of files costs time in proportion to their
// bytes, whatever names they use. What is kept is bounded too: a preset keeps its first
// `maximumCategories` categories, and a category longer than `maximumCategoryLength` characters
// (no category the browser offers) is left out.

#include <juce_core/juce_core.h>

#include <vector>

struct PresetListing
{
    static constexpr size_t maximumCategories = 32;
    static constexpr int maximumCategoryLength = 64;

    bool isPreset = false;                // XML whose dictionary holds a key
    std::vector<juce::String> categories; // lower-cased, in file order
    size_t bytesRead = 0;                 // of the file (none when it was not read)

    // A file that is not a regular file of at most 1 MiB is not read: no categories.
    static PresetListing fromFile (const juce::File& file);
    static PresetListing fromBytes (const void* data, size_t size);

    // The same of a document already read into a tree (a file's root element; may be null).
    static PresetListing fromDocument (const juce::XmlElement* document);
};
