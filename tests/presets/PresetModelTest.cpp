#include "PresetTestSupport.h"

#include "presets/DataFolders.h"
#include "presets/PresetOrder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct Fixture
{
    PresetDirectory all { allDirectory, "ignored" };
    PresetDirectory user { userDirectoryKind, {} };
    PresetDirectory pack { packDirectory, "PACK" };
};
} // namespace

TEST (PresetOrder, DefaultFirstThenByCodePointThenUserBeforeFactory)
{
    Fixture f;
    std::unique_ptr<Preset> defaults (Preset::createDefaultPreset (&f.all));
    Preset blank (" PAD", &f.pack, { "PACK" }, {});
    Preset digit ("1 PAD", &f.pack, { "PACK" }, {});
    Preset pad ("PAD", &f.pack, { "PACK" }, {});
    Preset padded ("PADDED", &f.pack, { "PACK" }, {});
    Preset lower ("a", &f.pack, { "PACK" }, {});
    for (auto* factory : { &blank, &digit, &pad, &padded, &lower })
        factory->kind = archiveEntry;
    std::unique_ptr<Preset> userPad (Preset::createUserPreset ("/u/Pad.nbprs", "PAD", &f.user, {}));

    // Each row: a is listed before b.
    const std::vector<std::pair<const Preset*, const Preset*>> before {
        { defaults.get(), &blank }, { defaults.get(), &digit }, { defaults.get(), userPad.get() },
        { &blank, &digit },         { &digit, &pad },           { &pad, &padded },
        { &padded, &lower },        { userPad.get(), &pad },
    };
    for (const auto& [a, b] : before)
    {
        EXPECT_TRUE (comparePresets (a, b)) << a->name << " before " << b->name;
        EXPECT_FALSE (comparePresets (b, a)) << b->name << " not before " << a->name;
    }
}

TEST (PresetOrder, DirectoriesByKindThenVendorThenName)
{
    PresetDirectory all (allDirectory, {}), user (userDirectoryKind, {}), favourites (favouritesDirectory, {});
    PresetDirectory vendorB (packDirectory, "B"), vendorZ (packDirectory, "Z"), packA (packDirectory, "A");
    vendorB.packInfo.vendorPack = vendorZ.packInfo.vendorPack = true;

    std::vector<PresetDirectory*> list { &packA, &vendorZ, &favourites, &vendorB, &user, &all };
    std::sort (list.begin(), list.end(), compareDirectories);

    std::vector<juce::String> names;
    for (auto* d : list)
        names.push_back (d->name);
    EXPECT_EQ (names, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "B", "Z", "A" }));
}

TEST (PresetModel, DirectoryNamesAndRegistration)
{
    EXPECT_EQ (PresetDirectory (allDirectory, "Anything").name, "ALL");
    EXPECT_EQ (PresetDirectory (favouritesDirectory, "x").name, "FAVOURITES");
    EXPECT_EQ (PresetDirectory (packDirectory, "Kept As Given").name, "Kept As Given");
    EXPECT_EQ (PresetDirectory ("C:\\ProgramData\\VORKAL\\Presets\\Warm Pads").name, "WARM PADS");
    EXPECT_EQ (PresetDirectory ("/opt/VORKAL/Presets/Bass Pack").name, "BASS PACK");
    EXPECT_EQ (PresetDirectory ("Loose").name, "LOOSE");
    EXPECT_EQ (PresetDirectory ("Loose").packInfo.kind, packDirectory);

    PresetDirectory pack (packDirectory, "PACK");
    {
        Preset a ("A", &pack, { "PACK" }, { "bass" });
        Preset b ("/p/B.nbprs", "B", &pack, { "PACK" }, {});
        EXPECT_EQ (pack.presets, (std::vector<Preset*> { &a, &b }));
        EXPECT_EQ (a.tags, (std::vector<juce::String> { "ALL", "PACK" }));
        EXPECT_EQ (b.kind, packFile);
        EXPECT_EQ (b.path, "/p/B.nbprs");
    }
    EXPECT_TRUE (pack.presets.empty());
}

TEST (PresetModel, FavouriteTags)
{
    PresetDirectory pack (packDirectory, "PACK");
    Preset p ("P", &pack, { "PACK" }, {});
    p.setFavourite (true);
    p.setFavourite (true);
    EXPECT_EQ (p.tags, (std::vector<juce::String> { "ALL", "PACK", "FAVOURITES", "FAVOURITES" }));
    p.setFavourite (false);
    EXPECT_EQ (p.tags, (std::vector<juce::String> { "ALL", "PACK" }));
    EXPECT_FALSE (p.favourite);
}

TEST (DataFolders, UserChainIsMadeInTheDocumentsFolder)
{
    TemporaryHome home;
    EXPECT_EQ (userDataFolder ("Presets"), home.userPresets());
    EXPECT_TRUE (home.userPresets().isDirectory());
    EXPECT_EQ (userDataFolder (""), home.productFolder());
}

TEST (DataFolders, APathTakenByAFileEndsTheChain)
{
    TemporaryHome home;
    const auto maker = home.folder.getChildFile ("Documents/VORKAL");
    maker.getParentDirectory().createDirectory();
    maker.replaceWithText ("not a folder");

    EXPECT_TRUE (ensureDirectory (maker));
    EXPECT_EQ (userDataFolder ("Presets"), juce::File());
    EXPECT_TRUE (maker.existsAsFile());
}

TEST (DataFolders, SharedFolderIsNeverCreated)
{
    const auto shared = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("VORKAL");
    const bool existed = shared.exists();
    if (! existed)
    {
        EXPECT_EQ (sharedDataFolder ("Presets"), juce::File());
    }
    EXPECT_EQ (shared.exists(), existed);
}
