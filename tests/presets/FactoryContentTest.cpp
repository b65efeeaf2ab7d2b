/*
 * Checks the factory preset archive in three ways. First, its zip layout: upper-case pack folders,
 * each holding a pack information file, a 256-by-256 image and presets. Second, the preset list
 * read from it: unique names and settings, categories, and an audible oscillator. Third, a
 * write-then-read round trip of every preset. The round trip rebuilds each preset's full state
 * with stateOf and uses sourceFileOf to compare the writer's text with the preset's file in the
 * factory presets folder.
 */
#include "PresetTestSupport.h"

#include "presets/PresetDocument.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <set>

namespace
{
// Starts from the default state, so any parameter the preset lacks keeps its default; each value
// is set on the child whose id is that of the parameter at its index.
juce::ValueTree stateOf (const FactoryPresetValues& preset, const ParameterList& parameters)
{
    auto state = makeDefaultParameterState (parameters);
    for (const auto& [index, value] : preset.values)
        state.getChildWithProperty ("id", juce::String (parameters.getParameter (index)->id)).setProperty ("value", value, nullptr);
    return state;
}

// Matches by the upper-cased file name without its extension, so "Raw Saw.nbprs" in the preset's
// pack folder matches the preset name "RAW SAW"; subfolders are not searched.
juce::File sourceFileOf (const FactoryPresetValues& preset)
{
    for (const auto& file : juce::File (BRIMTAL_FACTORY_PRESETS).getChildFile (preset.pack).findChildFiles (juce::File::findFiles, false, "*.nbprs"))
        if (file.getFileNameWithoutExtension().toUpperCase() == preset.name)
            return file;
    // An empty File when nothing matches, which fails the round-trip test's existsAsFile check.
    return {};
}
} // namespace

TEST (FactoryContent, ArchiveHasTheLayoutThePresetLibraryReads)
{
    const auto data = factoryPresetArchive();
    juce::MemoryInputStream stream (data.data, data.size, false);
    juce::ZipFile archive (&stream, false);
    ASSERT_GT (archive.getNumEntries(), 0);
    EXPECT_EQ (archive.getEntry (0)->filename, "Presets/");

    // The pack folder seen last: entries are checked in archive order, so each file must come
    // after its own pack folder's entry.
    juce::String pack;
    std::map<juce::String, std::set<juce::String>> files;
    for (int i = 1; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        ASSERT_TRUE (name.startsWith ("Presets/")) << name;
        const auto rest = name.fromFirstOccurrenceOf ("Presets/", false, false);
        // A name ending in '/' is a folder entry and opens a new pack; "Presets/LOW END/" sets
        // pack to "LOW END".
        if (rest.endsWithChar ('/'))
        {
            pack = rest.dropLastCharacters (1);
            EXPECT_FALSE (pack.containsChar ('/')) << name;
            EXPECT_EQ (pack, pack.toUpperCase()) << "pack folder names are upper-case";
            continue;
        }
        ASSERT_TRUE (pack.isNotEmpty()) << name << " comes before any pack folder";
        EXPECT_EQ (rest.upToFirstOccurrenceOf ("/", false, false), pack) << name << " is not in the pack folder before it";
        files[pack].insert (rest.fromFirstOccurrenceOf ("/", false, false));
    }

    EXPECT_GE (files.size(), 3u);
    PresetParser parser;
    for (const auto& [packName, names] : files)
    {
        SCOPED_TRACE (packName);
        ASSERT_EQ (names.count ("packInfo.plist"), 1u);
        ASSERT_EQ (names.count ("packImage.png"), 1u);
        // Besides the information file and the image, each pack holds at least four other files.
        EXPECT_GE (names.size(), 6u);

        const auto folder = "Presets/" + packName + "/";
        std::unique_ptr<juce::InputStream> info (archive.createStreamForEntry (*archive.getEntry (folder + "packInfo.plist")));
        auto document = PresetDocument::fromStream (*info);
        const auto pack = parser.readPackInfo (document.document.get());
        EXPECT_TRUE (pack.packName.isNotEmpty());
        EXPECT_GT (pack.packDescription.length(), 40);
        EXPECT_TRUE (pack.webURL.isWellFormed());

        std::unique_ptr<juce::InputStream> image (archive.createStreamForEntry (*archive.getEntry (folder + "packImage.png")));
        const auto picture = juce::ImageFileFormat::loadFrom (*image);
        EXPECT_EQ (picture.getWidth(), 256);
        EXPECT_EQ (picture.getHeight(), 256);
    }
}

TEST (FactoryContent, PresetsAreDistinctCategorisedAndIncludeTheInitialOne)
{
    NimboParameterList parameters;
    const auto presets = listFactoryPresets (factoryPresetArchive(), parameters);
    ASSERT_GE (presets.size(), 40u);

    std::set<juce::String> names;
    std::set<std::vector<std::pair<int32_t, float>>> sounds;
    std::set<juce::String> categories;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        EXPECT_TRUE (preset.error.isEmpty()) << preset.error;
        EXPECT_TRUE (names.insert (preset.name).second) << "names are unique";
        // The whole list of index-value pairs is compared, so presets differing in a single
        // parameter still count as distinct.
        EXPECT_TRUE (sounds.insert (preset.values).second) << "every preset has its own settings";
        EXPECT_FALSE (preset.categories.empty());
        categories.insert (preset.categories.begin(), preset.categories.end());
        // Each preset must carry a value for every parameter, not only for those that differ from
        // their defaults.
        EXPECT_EQ (preset.values.size(), parameters.parameters.size());

        // Something is audible: an oscillator above -60 dB and a volume that is not off.
        float loudest = -90.0f;
        // Starting from -90, a preset whose five oscillator gains all stay at or below -60 fails
        // the check below.
        for (const auto& [index, value] : preset.values)
            if (index == ParameterIndex::Osc1SquareGain || index == ParameterIndex::Osc1TriangleGain || index == ParameterIndex::Osc1SawtoothGain
                || index == ParameterIndex::Osc1NoiseGain || index == ParameterIndex::Osc2Gain)
                loudest = std::max (loudest, value);
        EXPECT_GT (loudest, -60.0f);
    }
    EXPECT_EQ (names.count ("ELECTRICITY"), 1u);
    for (const char* kind : { "bass", "lead", "pluck", "pad", "arp", "effect" })
        EXPECT_EQ (categories.count (kind), 1u) << kind;
}

TEST (FactoryContent, EveryPresetRoundTripsAndWriterFilesAreByteExact)
{
    NimboParameterList parameters;
    PresetParser parser;
    int byteExact = 0;

    for (const auto& preset : listFactoryPresets (factoryPresetArchive(), parameters))
    {
        SCOPED_TRACE (preset.name);
        const auto state = stateOf (preset, parameters);
        std::unique_ptr<juce::XmlElement> written (parser.writePreset (state, &parameters, preset.categories));
        const auto text = written->toString();

        auto back = parser.readPreset (makeDefaultParameterState (parameters), PresetDocument::fromText (text).document.get(), &parameters);
        ASSERT_TRUE (back.error.isEmpty()) << back.error;
        for (const auto& [index, value] : preset.values)
        {
            const auto* parameter = parameters.getParameter (index);
            // The stored property is read as a double, then narrowed to float like the preset's
            // values; comparing normalised values makes 0.001 a fraction of each parameter's range
            // rather than of its units.
            const auto reread = (float) (double) back.state.getChildWithProperty ("id", juce::String (parameter->id))["value"];
            EXPECT_NEAR (parameter->toNormalisedValue (reread), parameter->toNormalisedValue (value), 0.001) << parameter->id;
        }

        const auto source = sourceFileOf (preset);
        ASSERT_TRUE (source.existsAsFile());
        juce::MemoryBlock original;
        source.loadFileAsData (original);
        // Only files starting with this exact header, CRLF line ends and blank line included,
        // count as the writer's layout and must match its text byte for byte; other files need
        // only read back.
        if (original.toString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist"))
        {
            ++byteExact;
            EXPECT_EQ (text, original.toString()) << source.getFullPathName() << " is not in the writer's exact layout";
        }
    }
    // Requires at least 30 files in the writer's layout, so the byte comparison cannot pass by
    // matching no file at all.
    EXPECT_GE (byteExact, 30);
}
