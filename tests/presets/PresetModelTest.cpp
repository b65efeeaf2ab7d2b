/*
 * Checks the preset model and how data folders are found: the order presets and preset directories
 * sort in, the names directories take, how presets join and leave their directory, how favourite
 * tags are added and removed, and where the per-user and shared folders resolve. Each test builds
 * its own objects, so nothing is shared between tests. The folder tests run inside a
 * TemporaryHome, so every lookup resolves under that scratch folder.
 */
#include "PresetTestSupport.h"

#include "presets/DataFolders.h"
#include "presets/PresetOrder.h"

#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace
{
// These are the owners used by the ordering test. As DirectoryNamesAndRegistration shows, the
// all-directory's given name is replaced by ALL, so "ignored" never shows up.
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
    // The default preset, owned by the all-directory, must come ahead of every other preset, even
    // " PAD", which would otherwise be first by code point.
    std::unique_ptr<Preset> defaults (Preset::createDefaultPreset (&f.all));
    Preset blank (" PAD", &f.pack, { "PACK" }, {});
    Preset digit ("1 PAD", &f.pack, { "PACK" }, {});
    Preset pad ("PAD", &f.pack, { "PACK" }, {});
    Preset padded ("PADDED", &f.pack, { "PACK" }, {});
    Preset lower ("a", &f.pack, { "PACK" }, {});
    // The five presets were built from a name with no path. Marking them as archive entries makes
    // them differ in kind from userPad, and the last row checks that the user PAD comes before
    // this PAD.
    for (auto* factory : { &blank, &digit, &pad, &padded, &lower })
        factory->kind = archiveEntry;
    std::unique_ptr<Preset> userPad (Preset::createUserPreset ("/u/Pad.nbprs", "PAD", &f.user, {}));

    // Each row: a is listed before b.
    const std::vector<std::pair<const Preset*, const Preset*>> before {
        { defaults.get(), &blank }, { defaults.get(), &digit }, { defaults.get(), userPad.get() },
        { &blank, &digit },         { &digit, &pad },           { &pad, &padded },
        { &padded, &lower },        { userPad.get(), &pad },
    };
    // Code-point order puts " PAD" (space, 0x20) before "1 PAD" (0x31) before "PAD" (0x50). A name
    // comes before a longer name it prefixes, so PAD precedes PADDED. Every uppercase letter
    // precedes "a" (0x61), which shows that no case folding is done.
    for (const auto& [a, b] : before)
    {
        // Both directions are checked, so a pair that compared true each way would fail as well.
        EXPECT_TRUE (comparePresets (a, b)) << a->name << " before " << b->name;
        EXPECT_FALSE (comparePresets (b, a)) << b->name << " not before " << a->name;
    }
}

TEST (PresetOrder, DirectoriesByKindThenVendorThenName)
{
    PresetDirectory all (allDirectory, {}), user (userDirectoryKind, {}), favourites (favouritesDirectory, {});
    PresetDirectory vendorB (packDirectory, "B"), vendorZ (packDirectory, "Z"), packA (packDirectory, "A");
    // Only B and Z are flagged as vendor packs. A is an ordinary pack, so although it is first by
    // name it must land after both vendor packs.
    vendorB.packInfo.vendorPack = vendorZ.packInfo.vendorPack = true;

    // The list is given out of order, so the expected result can only come from
    // compareDirectories.
    std::vector<PresetDirectory*> list { &packA, &vendorZ, &favourites, &vendorB, &user, &all };
    std::sort (list.begin(), list.end(), compareDirectories);

    std::vector<juce::String> names;
    for (auto* d : list)
        names.push_back (d->name);
    // ALL, USER and FAVOURITES come from the directory kind even though each was given an empty
    // name.
    EXPECT_EQ (names, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "B", "Z", "A" }));
}

TEST (PresetModel, DirectoryNamesAndRegistration)
{
    EXPECT_EQ (PresetDirectory (allDirectory, "Anything").name, "ALL");
    EXPECT_EQ (PresetDirectory (favouritesDirectory, "x").name, "FAVOURITES");
    // A pack directory keeps its given name exactly, with no upper-casing.
    EXPECT_EQ (PresetDirectory (packDirectory, "Kept As Given").name, "Kept As Given");
    // A directory built from a path alone takes the last path component in upper case, with either
    // backslash or slash separators.
    EXPECT_EQ (PresetDirectory ("C:\\ProgramData\\VORKAL\\Presets\\Warm Pads").name, "WARM PADS");
    EXPECT_EQ (PresetDirectory ("/opt/VORKAL/Presets/Bass Pack").name, "BASS PACK");
    EXPECT_EQ (PresetDirectory ("Loose").name, "LOOSE");
    // A bare name with no separator is its own last component, and the directory defaults to pack
    // kind.
    EXPECT_EQ (PresetDirectory ("Loose").packInfo.kind, packDirectory);

    PresetDirectory pack (packDirectory, "PACK");
    {
        // The presets live in an inner scope. Constructing each one appends it to pack.presets in
        // order, and destroying it at the end of the scope removes it, which the check after the
        // block relies on.
        Preset a ("A", &pack, { "PACK" }, { "bass" });
        Preset b ("/p/B.nbprs", "B", &pack, { "PACK" }, {});
        EXPECT_EQ (pack.presets, (std::vector<Preset*> { &a, &b }));
        // The fourth constructor argument, { "bass" }, does not appear in tags. Tags hold ALL
        // followed by the given PACK.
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
    // Each setFavourite (true) appends FAVOURITES, so two calls list it twice. A single
    // setFavourite (false) removes every copy and clears the flag.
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
    // After the call the Presets folder exists as a directory, so the chain under the documents
    // folder has been made.
    EXPECT_EQ (userDataFolder ("Presets"), home.userPresets());
    EXPECT_TRUE (home.userPresets().isDirectory());
    EXPECT_EQ (userDataFolder (""), home.productFolder());
}

TEST (DataFolders, APathTakenByAFileEndsTheChain)
{
    TemporaryHome home;
    const auto maker = home.folder.getChildFile ("Documents/VORKAL");
    maker.getParentDirectory().createDirectory();
    // A plain file takes the place where the folder chain would go.
    maker.replaceWithText ("not a folder");

    // ensureDirectory reports true for the file. userDataFolder then gives an empty File, and the
    // file itself must survive unchanged.
    EXPECT_TRUE (ensureDirectory (maker));
    EXPECT_EQ (userDataFolder ("Presets"), juce::File());
    EXPECT_TRUE (maker.existsAsFile());
}

// The desktop's list of user folders names the documents and desktop folders, as JUCE reads it,
// but only as a regular file of sane size holding UTF-8: anything else there, which JUCE would
// wait on or read without end, gives the folders in the home folder. (A pipe there: see
// HostedUserFiles.)
TEST (DataFolders, TheDesktopsListOfUserFoldersIsReadOnlyAsARegularFile)
{
    // The list starts with a comment line and indents one entry, and the named folders must still
    // be used.
    const std::string lines = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                              "  XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // write and linkTo return makers. Each maker takes the list's path, creates something there
    // and reports success, so every case is set up through make.
    const auto write = [] (const std::string& text) {
        return [text] (const juce::File& list) { return list.replaceWithData (text.data(), text.size()); };
    };
    const auto linkTo = [] (const char* target) {
        return [target] (const juce::File& list) { return ::symlink (target, list.getFullPathName().toRawUTF8()) == 0; };
    };

    // The oversized case appends 40000 copies of "#\n", about 80000 bytes beyond the real entries,
    // and must be refused like the malformed lists.
    const struct
    {
        const char* what;
        std::function<bool (const juce::File&)> make;
        bool named; // the named folders are used
    } cases[] = {
        { "none", [] (const juce::File&) { return true; }, false },
        { "as the desktop writes it", write (lines), true },
        { "a link to such a file", [&lines] (const juce::File& list) {
              // The link points to a regular file beside the list, and it is accepted just as the
              // file itself would be.
              const auto elsewhere = list.getSiblingFile ("elsewhere.dirs");
              return elsewhere.replaceWithData (lines.data(), lines.size())
                     && ::symlink (elsewhere.getFullPathName().toRawUTF8(), list.getFullPathName().toRawUTF8()) == 0;
          }, true },
        { "folders that do not exist", write ("XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\nXDG_DESKTOP_DIR=\"$HOME/Gone\"\n"), false },
        { "relative paths", write ("XDG_DOCUMENTS_DIR=\"Dokumente\"\nXDG_DESKTOP_DIR=\"Schreibtisch\"\n"), false },
        { "larger than any the desktop writes", write (lines + repeated ("#\n", 40000)), false },
        { "not UTF-8", write (overlongForms (4) + "\n" + lines), false },
        { "a link to a device", linkTo ("/dev/zero"), false },
        { "a folder", [] (const juce::File& list) { return list.createDirectory().wasOk(); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a fresh home where both the named folders and Documents and Desktop
        // exist, so the outcome depends only on whether the list is accepted.
        TemporaryHome home;
        for (const char* folder : { "Dokumente", "Schreibtisch", "Documents", "Desktop" })
            ASSERT_TRUE (home.folder.getChildFile (folder).createDirectory());
        const auto list = home.folder.getChildFile (".config/user-dirs.dirs");
        ASSERT_TRUE (list.getParentDirectory().createDirectory());
        ASSERT_TRUE (c.make (list));

        EXPECT_EQ (userFolder (juce::File::userDocumentsDirectory), home.folder.getChildFile (c.named ? "Dokumente" : "Documents"));
        EXPECT_EQ (userFolder (juce::File::userDesktopDirectory), home.folder.getChildFile (c.named ? "Schreibtisch" : "Desktop"));
        // Three levels above the Presets folder must be the documents folder that was chosen, so
        // the data folder follows the same choice.
        EXPECT_EQ (userDataFolder ("Presets").getParentDirectory().getParentDirectory().getParentDirectory(),
                   home.folder.getChildFile (c.named ? "Dokumente" : "Documents"));
    }
}

TEST (DataFolders, SharedFolderIsNeverCreated)
{
    const auto shared = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("VORKAL");
    const bool existed = shared.exists();
    // An empty File can only be expected when the shared folder is absent. In either case, whether
    // it exists must be the same after the lookup, so the lookup does not create it.
    if (! existed)
    {
        EXPECT_EQ (sharedDataFolder ("Presets"), juce::File());
    }
    EXPECT_EQ (shared.exists(), existed);
}
