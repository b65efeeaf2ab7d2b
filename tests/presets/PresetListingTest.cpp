/*
 * Checks that PresetListing, which reads a preset file's bytes without building a tree, agrees
 * with the tree PresetDocument builds from the same bytes: each case's preset flag and categories
 * are compared against the listing, against readCategories on the tree, and against
 * PresetListing::fromDocument. A second test feeds a thousand categories and overlong ones to show
 * that both readers keep the same bounded list: the first maximumCategories entries, each no
 * longer than maximumCategoryLength characters, with longer ones left out.
 */
#include "PresetTestSupport.h"

#include "presets/PresetDocument.h"
#include "presets/PresetListing.h"

#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

namespace
{
// Reads the listing straight from the bytes, with no tree built.
PresetListing listingOf (const std::string& bytes)
{
    return PresetListing::fromBytes (bytes.data(), bytes.size());
}

// Wraps body in the plist's outer dict, the one whose keys decide whether a file is a preset.
std::string dictionary (const std::string& body)
{
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Entries are inserted as given, not escaped, so a case can pass markup, an entity or invalid
// UTF-8 through a category.
std::string categoriesArray (const std::vector<std::string>& categories)
{
    std::string text = "<key>Categories</key><array>";
    for (const auto& category : categories)
        text += "<string>" + category + "</string>";
    return text + "</array>";
}
} // namespace

// Read from the bytes without a tree, a file lists as its tree does: the same categories, and a
// preset exactly when its dictionary holds a key.
TEST (PresetListing, ReadsWhatTheTreeOfTheFileHolds)
{
    const auto fixture = [] (const char* name) { return presetFixture (name).loadFileAsString().toStdString(); };
    // Input that fails to read (truncated, not UTF-8, holding an entity) gives neither a preset
    // nor categories, even when the categories came before the fault; a key only inside a nested
    // dict does not make a preset.
    const struct
    {
        const char* what;
        std::string bytes;
        bool isPreset;
        std::vector<juce::String> categories;
    } cases[] = {
        { "the writer's layout", fixture ("writer-layout.nbprs"), true, { "bass" } },
        { "a document type, tabs and line feeds", fixture ("doctype-tabs-lf.nbprs"), true, { "bass" } },
        { "lower-cased, empty ones skipped", dictionary (categoriesArray ({ "Bass", "", " ", "LEAD" })), true, { "bass", "lead" } },
        { "text inside an entry's elements", dictionary ("<key>Cate<b>gor</b>ies</key><array><string>a<i>b</i>c</string>x<s/></array>"), true, { "abc" } },
        { "only the first array after the key", dictionary (categoriesArray ({ "one" }) + categoriesArray ({ "two" })), true, { "one" } },
        { "an array under another key", dictionary ("<key>Other</key><array><string>no</string></array>"), true, {} },
        { "the key's value is no array", dictionary ("<key>Categories</key><string>no</string><array><string>yes</string></array>"), true, { "yes" } },
        { "the dictionary is the first element", "<plist>text<dict>" + categoriesArray ({ "first" }) + "</dict><dict>"
                                                     + categoriesArray ({ "second" }) + "</dict></plist>", true, { "first" } },
        { "a deeper dictionary is none", dictionary ("<dict>" + categoriesArray ({ "deep" }) + "</dict>"), false, {} },
        { "no key", dictionary ("<real>1</real>"), false, {} },
        { "no dictionary", "<plist/>", false, {} },
        { "broken after the categories", dictionary (categoriesArray ({ "bass" })).substr (0, 80), false, {} },
        { "not UTF-8", dictionary (categoriesArray ({ overlongForms (4) })), false, {} },
        { "an entity", dictionary (categoriesArray ({ "&a;" })), false, {} },
    };

    for (const auto& c : cases)
    {
        const auto listing = listingOf (c.bytes);
        EXPECT_EQ (listing.isPreset, c.isPreset) << c.what;
        EXPECT_EQ (listing.categories, c.categories) << c.what;

        // The same bytes through the tree: readCategories and fromDocument must give the listing's
        // answers, so the two readers cannot drift apart.
        const auto tree = PresetDocument::fromBytes (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (readCategories (tree.document.get()), c.categories) << c.what;
        EXPECT_EQ (PresetListing::fromDocument (tree.document.get()).isPreset, c.isPreset) << c.what;
    }
}

// A file may hold thousands of categories of any length; every preset in the list keeps its
// categories, so what one keeps is bounded.
TEST (PresetListing, KeepsFewCategoriesOfSaneLength)
{
    // A thousand categories c0 to c999; only the first maximumCategories of them are expected
    // back, in file order.
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back ("c" + std::to_string (i));
    std::vector<juce::String> kept;
    for (size_t i = 0; i < PresetListing::maximumCategories; ++i)
        kept.push_back ("c" + juce::String ((int) i));

    // The limit counts characters: longestWide, with twice as many bytes, is still expected back
    // whole.
    const std::string longest (PresetListing::maximumCategoryLength, 'x');
    std::string longestWide; // as many characters, two bytes each
    for (int i = 0; i < PresetListing::maximumCategoryLength; ++i)
        longestWide += "\xc3\xa9";

    const struct
    {
        const char* what;
        std::vector<std::string> categories;
        std::vector<juce::String> expected;
    } cases[] = {
        { "a thousand", many, kept },
        { "the longest kept", { longest, longestWide }, { juce::String (longest), juce::String::fromUTF8 (longestWide.c_str()) } },
        { "longer ones left out, not counted", { longest + "x", std::string (100000, 'y'), "bass" }, { "bass" } },
    };

    for (const auto& c : cases)
    {
        // Each case goes through both readers, which must keep the same bounded list.
        const auto bytes = dictionary (categoriesArray (c.categories));
        EXPECT_EQ (listingOf (bytes).categories, c.expected) << c.what;
        EXPECT_EQ (readCategories (PresetDocument::fromBytes (bytes.data(), bytes.size()).document.get()), c.expected) << c.what;
    }
}
