#include "PresetTestSupport.h"

#include "presets/PresetDocument.h"
#include "presets/PresetListing.h"
#include "presets/PresetOrder.h"

#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace
{
juce::File writePresetFile (const juce::File& file, const char* categories = "bass")
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::String ("<plist><dict><key>Categories</key><array><string>") + categories
                          + "</string></array><key>Volume</key><real>-12</real></dict></plist>");
    return file;
}

std::vector<juce::String> names (const std::vector<Preset*>& list)
{
    std::vector<juce::String> result;
    for (auto* p : list)
        result.push_back (p->name);
    return result;
}

int countNamed (const PresetManager& manager, const juce::String& name)
{
    return (int) std::count_if (manager.presets.begin(), manager.presets.end(), [&] (const Preset* p) { return p->name == name; });
}

juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    // A zip entry's date cannot lie before 1980 (JUCE's writer would shift a negative year).
    const juce::Time date (2023, 0, 1, 12, 0);
    juce::ZipFile::Builder builder;
    for (const auto& [path, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 6, path, date);
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::MemoryBlock rawBytes (const std::string& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

// A preset file whose dictionary holds, beside its categories, an entry of `count` elements and
// attributes named with the prefix and a number: names no other file uses.
void writePresetWithNamesOfItsOwn (const juce::File& file, const juce::String& prefix, int count)
{
    juce::String text ("<plist version=\"1.0\"><dict><key>Categories</key><array><string>bass</string></array><key>Own</key><dict>");
    for (int i = 0; i < count; ++i)
        text << "<" << prefix << "_" << i << " " << prefix << "_a" << i << "=\"1\"/>";
    text << "</dict><key>Volume</key><real>-12</real></dict></plist>";
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}

// Whether JUCE's process-wide string pool held the text already: the pool keeps the first String
// it is given for a text and hands that one back ever after.
bool isPooled (const juce::String& text)
{
    const juce::String fresh (text.toRawUTF8()); // a copy with storage of its own
    return juce::StringPool::getGlobalPool().getPooledString (fresh).getCharPointer() != fresh.getCharPointer();
}

// Sets a file's access and modification times (of a link itself, not what it leads to), as a
// copy that keeps times, or another program, may.
void setTimes (const juce::File& file, time_t seconds)
{
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW), 0) << file.getFileName();
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// The product's library, initialised, in a temporary home.
class PresetLibrary : public ::testing::Test
{
protected:
    PresetLibrary() { library.initialise(); }

    TemporaryHome home;
    ManagedPresets library;
    PresetManager& m = library.manager;
    FakeProcessor& processor = library.processor;
};
} // namespace

TEST_F (PresetLibrary, InitialiseScansTheFactoryAndLoadsTheInitialPreset)
{

    ASSERT_GE (m.presets.size(), 41u);
    EXPECT_EQ (m.presets.front()->name, "DEFAULT");
    EXPECT_EQ (m.presets.front()->kind, defaultState);
    EXPECT_TRUE (std::is_sorted (m.presets.begin(), m.presets.end(), comparePresets));

    std::vector<juce::String> directoryNames;
    for (auto* d : m.directories)
        directoryNames.push_back (d->name);
    EXPECT_EQ (directoryNames, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FOUNDATIONS", "LOW END", "ATMOSPHERE", "MOTION" }));
    for (size_t i = 3; i < m.directories.size(); ++i)
    {
        EXPECT_TRUE (m.directories[i]->packInfo.packName.isNotEmpty());
        EXPECT_TRUE (m.directories[i]->image.isValid());
    }
    EXPECT_EQ (m.userDirectory->packInfo.packName, "User Presets");
    EXPECT_EQ (m.userDirectory->packInfo.packDescription, "Your own amazing presets!");
    EXPECT_TRUE (m.userDirectory->image.isValid());

    ASSERT_NE (m.currentPreset, nullptr);
    EXPECT_EQ (m.currentPreset->name, "ELECTRICITY");
    EXPECT_EQ (m.selectedPreset, m.currentPreset);
    EXPECT_EQ (processor.loads, 1);
    EXPECT_FALSE (m.modified.load());
    EXPECT_TRUE (m.presetChanged.load());
    EXPECT_TRUE (home.userPresets().isDirectory());
}

TEST_F (PresetLibrary, LoadingAndSelecting)
{

    // Re-choosing the current preset keeps its edits.
    processor.set ("Volume", 3.0);
    m.modified = true;
    EXPECT_FALSE (m.loadPreset (m.currentPreset));
    EXPECT_EQ (processor.value ("Volume"), 3.0);
    EXPECT_TRUE (m.modified.load());

    m.presetChanged = false;
    EXPECT_TRUE (m.loadPreset (m.presets.front()));
    EXPECT_TRUE (processor.state.isEquivalentTo (m.defaultState));
    EXPECT_FALSE (m.modified.load());
    EXPECT_TRUE (m.presetChanged.load());
    EXPECT_EQ (m.currentPreset->name, "DEFAULT");

    const int loads = processor.loads;
    EXPECT_TRUE (m.selectPresetByName ("electricity", false));
    EXPECT_EQ (m.currentPreset->name, "ELECTRICITY");
    EXPECT_EQ (m.selectedPreset, m.currentPreset);
    EXPECT_EQ (processor.loads, loads);
    EXPECT_FALSE (m.selectPresetByName ("No Such Preset", true));
    EXPECT_EQ (m.currentPreset->name, "ELECTRICITY");

    EXPECT_FALSE (m.loadPreset (nullptr));
}

TEST_F (PresetLibrary, FiltersByDirectoryCategoryAndSearch)
{

    EXPECT_EQ (m.getFilteredPresets(), m.presets);

    m.searchText = "pad";
    for (auto* p : m.getFilteredPresets())
        EXPECT_TRUE (p->name.containsIgnoreCase ("pad")) << p->name;
    const auto found = names (m.getFilteredPresets());
    EXPECT_NE (std::find (found.begin(), found.end(), "WARM PAD"), found.end());
    m.searchText.clear();

    m.selectedCategories = { "bass", "lead" };
    const auto filtered = m.getFilteredPresets();
    EXPECT_GT (filtered.size(), 10u);
    for (auto* p : filtered)
    {
        const auto& c = p->categories;
        EXPECT_TRUE (std::find (c.begin(), c.end(), "bass") != c.end() || std::find (c.begin(), c.end(), "lead") != c.end()) << p->name;
    }
    m.selectedCategories.clear();

    m.parseFavourites ("LOW END/REESE\nFOUNDATIONS/ELECTRICITY\n");
    m.selectedDirectory = m.directories[2];
    EXPECT_EQ (names (m.getFilteredPresets()), (std::vector<juce::String> { "ELECTRICITY", "REESE" }));

    m.selectedDirectory = m.directories[4];
    for (auto* p : m.getFilteredPresets())
        EXPECT_EQ (p->directory->name, "LOW END");
}

TEST_F (PresetLibrary, RefusedNamesWriteNothing)
{

    for (const char* name : { "", "   ", "..", "../Escaped", "a/b", "a\\b", "Sub/../../x", "default", " Default ",
                              "tab\tname", "line\nbreak", ".hidden", "what?", "a:b", "x*" })
    {
        m.lastError.clear();
        EXPECT_FALSE (m.saveUserPreset (name, {})) << name;
        EXPECT_TRUE (m.lastError.isNotEmpty()) << name;
    }
    EXPECT_EQ (home.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 4)
        << "only Documents/VORKAL/VORKAL Brimtal/Presets exists";
    EXPECT_EQ (m.currentPreset->name, "ELECTRICITY");
}

// A name the check accepts saves as a file of the user Presets folder and is loaded from it: one
// that starts with "~" (which JUCE's getChildFile takes for a home folder) and one as long as a
// file name may be, in one byte or two per character. One byte more is refused, with its reason,
// before anything is written. A file so named, copied in, is listed.
TEST_F (PresetLibrary, EveryNameTheCheckAcceptsSavesInTheFolder)
{
    const auto longest = juce::String::repeatedString ("x", 249); // with ".nbprs", 255 bytes
    const auto longestWide = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 124) + "x";
    ASSERT_EQ (longestWide.getNumBytesAsUTF8(), 249u);
    auto inFolder = [this] (const juce::String& name) { return juce::File (home.userPresets().getFullPathName() + "/" + name + ".nbprs"); };

    for (const auto& name : { juce::String ("~tilde"), juce::String ("~"), longest, longestWide })
    {
        SCOPED_TRACE (name.substring (0, 12));
        processor.set ("Volume", -20.0);
        const bool saved = m.saveUserPreset (name, {});
        EXPECT_TRUE (saved) << m.lastError;
        if (! saved)
            continue;
        EXPECT_TRUE (inFolder (name).existsAsFile());
        ASSERT_NE (m.getCurrentPreset(), nullptr);
        EXPECT_EQ (m.getCurrentPreset()->path, inFolder (name).getFullPathName());
    }

    m.lastError.clear();
    EXPECT_FALSE (m.saveUserPreset (longest + "x", {}));
    EXPECT_TRUE (m.lastError.contains ("too long")) << m.lastError;

    writePresetFile (inFolder ("~raw"));
    ASSERT_TRUE (m.saveUserPreset ("Rescanned", {}));
    auto* raw = library.find ("~RAW", userFile);
    ASSERT_NE (raw, nullptr);
    EXPECT_TRUE (m.loadPreset (raw)) << m.lastError;
    EXPECT_EQ (home.folder.findChildFiles (juce::File::findFiles, false, "*").size(), 0) << "nothing written in the home folder";
}

TEST_F (PresetLibrary, SavingWritesLoadsAndOverwritesOneFile)
{

    const auto legacy = writePresetFile (home.productFolder().getChildFile ("My Pad.nbprs"));

    processor.set ("Volume", -20.0);
    m.modified = true;
    ASSERT_TRUE (m.saveUserPreset ("  My Pad ", { "Pad", "Warm" }));
    const auto file = home.userPresets().getChildFile ("My Pad.nbprs");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (legacy.exists());
    EXPECT_EQ (countNamed (m, "MY PAD"), 1);
    ASSERT_NE (m.currentPreset, nullptr);
    EXPECT_EQ (m.currentPreset->kind, userFile);
    EXPECT_EQ (m.currentPreset->name, "MY PAD");
    EXPECT_EQ (m.selectedPreset, m.currentPreset);
    EXPECT_EQ (m.currentPreset->categories, (std::vector<juce::String> { "pad", "warm" }));
    EXPECT_FALSE (m.modified.load());
    EXPECT_NEAR (processor.value ("Volume"), -20.0, 1e-4);

    // Another case of the same name overwrites the same file, which stays as private as the user
    // made it.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);
    processor.set ("Volume", -30.0);
    ASSERT_TRUE (m.saveUserPreset ("MY PAD", {}));
    EXPECT_EQ (home.userPresets().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    EXPECT_EQ (countNamed (m, "MY PAD"), 1);
    EXPECT_TRUE (file.loadFileAsString().contains ("<real>-30</real>"));
    struct stat info;
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_TRUE (library.isListed (m.currentPreset) && library.isListed (m.selectedPreset));
}

TEST_F (PresetLibrary, SavingUnderAFactoryNameSelectsTheUserPreset)
{

    processor.set ("Glide", 1234.0);
    ASSERT_TRUE (m.saveUserPreset ("electricity", {}));
    EXPECT_EQ (countNamed (m, "ELECTRICITY"), 2);
    EXPECT_EQ (m.currentPreset->kind, userFile);
    EXPECT_EQ (m.selectedPreset, m.currentPreset);

    // What the editor does next finds the same preset.
    EXPECT_TRUE (m.selectPresetByName ("electricity", true));
    EXPECT_EQ (m.currentPreset->kind, userFile);
    EXPECT_NEAR (processor.value ("Glide"), 1234.0, 0.01);
}

TEST_F (PresetLibrary, AFailedWriteKeepsThePreviousFile)
{

    ASSERT_TRUE (m.saveUserPreset ("Keeper", {}));
    const auto file = home.userPresets().getChildFile ("Keeper.nbprs");
    const auto before = file.loadFileAsString();

    // Any write past 256 bytes fails (works for root, too).
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit (RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 256;
    setrlimit (RLIMIT_FSIZE, &tiny);
    processor.set ("Volume", -40.0);
    const bool saved = m.saveUserPreset ("Keeper", {});
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (saved);
    EXPECT_TRUE (m.lastError.isNotEmpty());
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (home.userPresets().findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "no partial file left";
}

TEST (PresetManager, OlderFilesAndDeleting)
{
    TemporaryHome home;
    writePresetFile (home.productFolder().getChildFile ("Old Lead.nbprs"), "lead");
    writePresetFile (home.productFolder().getChildFile ("Twin.nbprs"), "old");
    writePresetFile (home.userPresets().getChildFile ("Twin.nbprs"), "new");
    writePresetFile (home.userPresets().getChildFile ("Gone.nbprs"));

    ManagedPresets library;
    library.initialise();
    auto& m = library.manager;
    library.processor.storedFavourites = "USER/GONE\nUSER/TWIN\n";
    m.parseFavourites (library.processor.storedFavourites);

    auto* oldLead = library.find ("OLD LEAD", userFile);
    ASSERT_NE (oldLead, nullptr);
    EXPECT_EQ (countNamed (m, "TWIN"), 1);
    EXPECT_EQ (library.find ("TWIN", userFile)->categories, (std::vector<juce::String> { "new" }));

    // Every refusal says why (the browser shows it).
    for (auto* refused : { oldLead, library.find ("ELECTRICITY", archiveEntry), m.presets.front() })
    {
        m.lastError.clear();
        EXPECT_FALSE (m.deleteUserPreset (refused)) << refused->name;
        EXPECT_TRUE (m.lastError.isNotEmpty()) << refused->name;
    }

    // SAVE over an older file moves it into the Presets folder under its own file name.
    ASSERT_TRUE (m.saveOverUserPreset (oldLead)) << m.lastError;
    EXPECT_FALSE (home.productFolder().getChildFile ("Old Lead.nbprs").exists());
    EXPECT_EQ (PresetListing::fromFile (home.userPresets().getChildFile ("Old Lead.nbprs")).categories, (std::vector<juce::String> { "lead" }));
    EXPECT_EQ (countNamed (m, "OLD LEAD"), 1);

    EXPECT_TRUE (m.loadPreset (library.find ("GONE", userFile)));
    EXPECT_TRUE (m.deleteUserPreset (library.find ("GONE", userFile)));
    EXPECT_FALSE (home.userPresets().getChildFile ("Gone.nbprs").exists());
    EXPECT_EQ (m.currentPreset, nullptr);
    EXPECT_EQ (m.selectedPreset, nullptr);
    EXPECT_EQ (library.find ("GONE", userFile), nullptr);
    EXPECT_EQ (library.processor.storedFavourites, "USER/TWIN\n");

    // Deleting the newer file removes the older one of the same name too.
    EXPECT_TRUE (m.deleteUserPreset (library.find ("TWIN", userFile)));
    EXPECT_FALSE (home.productFolder().getChildFile ("Twin.nbprs").exists());
    EXPECT_EQ (countNamed (m, "TWIN"), 0);
}

TEST (PresetManager, FilesThatAreNotUtf8AreLeftOutOrRefused)
{
    TemporaryHome home;
    writePresetFile (home.userPresets().getChildFile ("Fine.nbprs"));
    const auto overlong = overlongForms (20);
    const auto content = home.userPresets().getChildFile ("Overlong Inside.nbprs");
    content.replaceWithData (overlong.data(), overlong.size());

   #if ! JUCE_WINDOWS
    // A file system that takes any bytes as a name: the name itself is the hazard.
    const auto badName = home.userPresets().getFullPathName().toStdString() + "/" + overlong + ".nbprs";
    const auto legacyBadName = home.productFolder().getFullPathName().toStdString() + "/" + overlong + ".nbprs";
    for (const auto& path : { badName, legacyBadName })
        if (auto* f = std::fopen (path.c_str(), "w"))
            std::fclose (f);
   #endif

    {
        ManagedPresets library;
        library.initialise();
        auto& m = library.manager;

        std::vector<juce::String> users;
        for (auto* p : m.presets)
            if (p->kind == userFile)
                users.push_back (p->name);
        EXPECT_EQ (users, (std::vector<juce::String> { "FINE", "OVERLONG INSIDE" }));

        const int loads = library.processor.loads;
        EXPECT_FALSE (m.loadPreset (library.find ("OVERLONG INSIDE", userFile)));
        EXPECT_TRUE (m.lastError.contains ("not UTF-8 text")) << m.lastError;
        EXPECT_EQ (library.processor.loads, loads);
        EXPECT_EQ (m.getSelectedPreset(), m.getCurrentPreset()) << "a preset that failed to load is not selected";
        EXPECT_TRUE (m.loadPreset (library.find ("FINE", userFile)));
        EXPECT_TRUE (m.saveUserPreset ("After", {}));
    }

   #if ! JUCE_WINDOWS
    // Untouched, and gone before the temporary home is removed with JUCE's listing.
    for (const auto& path : { badName, legacyBadName })
        EXPECT_EQ (std::remove (path.c_str()), 0);
   #endif
}

// "Bäss" is BÄSS wherever a name is compared: the list, a name given to load, the search text,
// and the favourites an older version stored as "USER/BäSS".
TEST (PresetManager, NamesAreUpperCasedBeyondAscii)
{
    TemporaryHome home;
    writePresetFile (home.userPresets().getChildFile (juce::CharPointer_UTF8 ("B\xc3\xa4ss.nbprs")));
    ManagedPresets library;
    library.processor.storedFavourites = juce::CharPointer_UTF8 ("USER/B\xc3\xa4SS\n");
    library.initialise();
    auto& m = library.manager;

    const juce::String upper = juce::CharPointer_UTF8 ("B\xc3\x84SS");
    auto* preset = library.find (upper, userFile);
    ASSERT_NE (preset, nullptr);
    EXPECT_TRUE (preset->favourite);
    EXPECT_TRUE (m.selectPresetByName (juce::CharPointer_UTF8 ("b\xc3\xa4ss"), true));
    EXPECT_EQ (m.getCurrentPreset(), preset);

    m.searchText = juce::CharPointer_UTF8 ("\xc3\xa4s");
    EXPECT_EQ (names (m.getFilteredPresets()), std::vector<juce::String> { upper });
}

TEST (PresetManager, DeleteUsesTheStoredFileName)
{
    TemporaryHome home;
    writePresetFile (home.userPresets().getChildFile ("mixed Case.nbprs"));
    ManagedPresets library;
    library.initialise();

    auto* preset = library.find ("MIXED CASE", userFile);
    ASSERT_NE (preset, nullptr);
    EXPECT_TRUE (library.manager.deleteUserPreset (preset));
    EXPECT_FALSE (home.userPresets().getChildFile ("mixed Case.nbprs").exists());
}

TEST (PresetManager, FavouritesLines)
{
    TemporaryHome home;
    writePresetFile (home.userPresets().getChildFile ("My Pad.nbprs"));
    ManagedPresets library;
    library.initialise();
    auto& m = library.manager;
    auto* myPad = library.find ("MY PAD", userFile);

    for (const char* text : { "MY PAD\n", "USER/MY PAD/EXTRA\n", "FOUNDATIONS/MY PAD\n", "user/MY PAD\n" })
    {
        m.parseFavourites (text);
        EXPECT_FALSE (myPad->favourite) << text;
    }

    library.processor.storedFavourites = "USER/MY PAD\nFOUNDATIONS/BELL PLUCK";
    library.processor.reloadFavourites();
    EXPECT_TRUE (myPad->favourite);
    EXPECT_EQ (myPad->tags, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES" }));

    // Each click is stored as it was made: its line taken out of what is stored, or added to
    // it; every other line stays as it is.
    auto* glassPad = library.find ("GLASS PAD", archiveEntry);
    m.setFavourite (myPad, false);
    m.setFavourite (glassPad, true);
    EXPECT_EQ (library.processor.storedFavourites, "FOUNDATIONS/BELL PLUCK\nATMOSPHERE/GLASS PAD\n");
    EXPECT_EQ (library.processor.favouriteStores, 2);

    // Clicks made while another writer holds the store wait, in click order, shown on top of
    // what a re-read finds meanwhile (another writer's line among it), and are then stored on
    // top of that.
    auto* reese = library.find ("REESE", archiveEntry);
    library.processor.storeBusy = true;
    m.setFavourite (reese, true);
    m.setFavourite (glassPad, false);
    library.processor.storedFavourites += "ELSEWHERE/ANOTHER\n";
    library.processor.reloadFavourites();
    EXPECT_TRUE (reese->favourite);
    EXPECT_FALSE (glassPad->favourite);
    library.processor.storeBusy = false;
    library.processor.storeWaiting();
    EXPECT_EQ (library.processor.storedFavourites, "FOUNDATIONS/BELL PLUCK\nELSEWHERE/ANOTHER\nLOW END/REESE\n");
    EXPECT_TRUE (m.refreshListIfChanged()) << "what was stored is shown";
    EXPECT_TRUE (reese->favourite);
}

TEST (PresetManager, FavouritesSurviveAMissingUserFolder)
{
    TemporaryHome home;
    const auto maker = home.folder.getChildFile ("Documents/VORKAL");
    maker.getParentDirectory().createDirectory();
    maker.replaceWithText ("a file where the folder should be");

    const juce::String stored ("USER/MY PAD\nFOUNDATIONS/BELL PLUCK\n");
    {
        // Created and deleted at once, as hosts do to read the plug-in's description.
        ManagedPresets library;
        library.processor.storedFavourites = stored;
        library.initialise();
        EXPECT_EQ (library.processor.favouriteStores, 0) << "nothing clicked, nothing written";
        EXPECT_FALSE (library.manager.saveUserPreset ("Anything", {}));
    }
    {
        ManagedPresets library;
        library.processor.storedFavourites = stored;
        library.initialise();
        EXPECT_TRUE (library.manager.refreshListIfChanged());
        library.manager.setFavourite (library.find ("BELL PLUCK", archiveEntry), false);
        EXPECT_EQ (library.processor.storedFavourites, "USER/MY PAD\n");
    }
    EXPECT_TRUE (maker.existsAsFile());
}

TEST (PresetManager, TimerRefreshSortsAndRereadsOnlyWhenAsked)
{
    TemporaryHome home;
    ManagedPresets library;
    library.processor.storedFavourites = "MOTION/STEPPER\n";
    library.manager.running = false; // the list is reordered here without its lock
    library.initialise();
    auto& m = library.manager;

    m.listUpdated = false;
    std::reverse (m.presets.begin(), m.presets.end());
    EXPECT_TRUE (m.refreshListIfChanged());
    EXPECT_TRUE (std::is_sorted (m.presets.begin(), m.presets.end(), comparePresets));
    EXPECT_TRUE (library.find ("STEPPER", archiveEntry)->favourite);
    EXPECT_TRUE (m.listUpdated.load());
    EXPECT_FALSE (m.listChanged.load());
    EXPECT_FALSE (m.refreshListIfChanged());

    m.directoryUpdated (m.directories.back());
    EXPECT_TRUE (m.refreshListIfChanged());
}

TEST (PresetManager, CategoriesTaskSurvivesRescansAndStopsPromptly)
{
    TemporaryHome home;
    for (int i = 0; i < 300; ++i)
        writePresetFile (home.userPresets().getChildFile ("Preset " + juce::String (i) + ".nbprs"));

    auto library = std::make_unique<ManagedPresets>();
    library->initialise();
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE (library->manager.saveUserPreset ("Churn " + juce::String (i), { "churn" }));
        ASSERT_TRUE (library->manager.deleteUserPreset (library->find ("PRESET " + juce::String (i), userFile)));
        library->manager.getFilteredPresets();
    }

    // One preset read and 4 ms of sleep at most: about 12 ms under AddressSanitizer on two busy
    // cores, where waiting for the whole pass would take more than 1.3 s.
    const auto start = std::chrono::steady_clock::now();
    library.reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (elapsed).count(), 250);
}

TEST (PresetManager, ArchiveEntriesOutsideTheLayoutAreIgnored)
{
    TemporaryHome home;
    const auto preset = bytesOf ("<plist><dict><key>Categories</key><array><string>Lead</string></array>"
                                 "<key>Volume</key><real>-3</real></dict></plist>");

    juce::Image picture (juce::Image::RGB, 32, 24, true);
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (picture, jpeg);

    const auto archive = zipOf ({
        { "Presets/Early.nbprs", preset },
        { "Presets/", {} },
        { "Presets/Pack/", {} },
        { "Presets/Pack/Good.nbprs", preset },
        { "Presets/Pack/packImage.png", jpeg.getMemoryBlock() },
        { "Presets/Pack/packInfo.plist", bytesOf ("<plist><dict><key>PackName</key><string>A Pack</string></dict></plist>") },
        { "Presets/Pack/.DS_Store", bytesOf ("junk") },
        { "Presets/Pack/Broken.nbprs", bytesOf ("<plist><dict><key>Vol") },
        { "Presets/Pack/Overlong.nbprs", rawBytes (" " + overlongForms (10)) },
        { "../Escape.nbprs", preset },
        { "/etc/Absolute.nbprs", preset },
        { "Other/Pack/Outside.nbprs", preset },
        { "Presets/Pack/../../Climb.nbprs", preset },
        { "Presets/Pack/Sub/Deep.nbprs", preset },
        { "Presets\\Pack\\Backslash.nbprs", preset },
        { "Presets/USER/Shadow.nbprs", preset },
        { "Presets/Late/Orphan.nbprs", preset },
        { "Presets/Late/packInfo.plist", rawBytes ("<plist><dict><key>PackName</key><string>\xc0\xae</string></dict></plist>") },
    });

    ManagedPresets library ({ archive.getData(), archive.getSize() }, "Good");
    library.initialise();
    auto& m = library.manager;

    std::vector<juce::String> listed;
    for (auto* p : m.presets)
        listed.push_back (p->directory->name + "/" + p->name);
    EXPECT_EQ (listed, (std::vector<juce::String> { "ALL/DEFAULT", "PACK/GOOD", "LATE/ORPHAN" }));

    const auto pack = *std::find_if (m.directories.begin(), m.directories.end(), [] (auto* d) { return d->name == "PACK"; });
    EXPECT_EQ (pack->packInfo.packName, "A Pack");
    const auto late = *std::find_if (m.directories.begin(), m.directories.end(), [] (auto* d) { return d->name == "LATE"; });
    EXPECT_TRUE (late->packInfo.packName.isEmpty()) << "pack information that is not UTF-8 is not read";
    EXPECT_EQ (pack->image.getWidth(), 32);
    EXPECT_EQ (pack->image.getHeight(), 24);
    EXPECT_EQ (m.currentPreset->name, "GOOD");
    EXPECT_EQ (m.currentPreset->categories, (std::vector<juce::String> { "lead" }));
    EXPECT_EQ (library.processor.value ("Volume"), -3.0);
}

// The largest user preset the reader takes, loaded, saved and loaded back from its new file, in
// little time, in either user folder: no step reads it in more than linear time.
TEST (PresetManager, AMegabytePresetIsLoadedSavedAndLoadedAgainInTime)
{
    for (const bool olderFolder : { false, true })
    {
        SCOPED_TRACE (olderFolder ? "beside the Presets folder" : "in the Presets folder");
        TemporaryHome home;
        // As many elements as the reader takes, their text filling the rest.
        const std::string padding (200, 'x');
        std::string text = "<plist version=\"1.0\"><dict><key>Categories</key><array>";
        for (int i = 0; i < 1000; ++i)
            text += "<string>c" + std::to_string (i) + padding + "&amp;&#233;</string>";
        text += "</array>";
        const std::string end = "<key>Volume</key><real>-12</real></dict></plist>";
        const std::string pair = "<key>Glide</key><real>100</real><key>Nonsense</key><string>" + std::string (1000, 'y') + "</string>";
        for (int i = 0; i < 700; ++i)
            text += pair;
        text += end;
        ASSERT_LE (text.size(), (size_t) 1 << 20);
        ASSERT_GT (text.size(), (size_t) 900000);
        const auto folder = olderFolder ? home.productFolder() : home.userPresets();
        folder.createDirectory();
        ASSERT_TRUE (folder.getChildFile ("Big.nbprs").replaceWithData (text.data(), text.size()));

        ManagedPresets library;
        library.initialise();
        auto& m = library.manager;
        auto* big = library.find ("BIG", userFile);
        ASSERT_NE (big, nullptr);

        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE (m.loadPreset (big)) << m.lastError;
        ASSERT_TRUE (m.saveUserPreset ("Big", m.getCategories (big))) << m.lastError;
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        std::cout << "loaded, saved and loaded again in " << seconds * 1000.0 << " ms\n";
        // About 20 ms here in a Release build, 150 ms under AddressSanitizer and 300 ms under it
        // on two busy cores.
        EXPECT_LT (seconds, 5.0);

        EXPECT_EQ (library.processor.value ("Volume"), -12.0);
        EXPECT_EQ (library.processor.value ("Glide"), 100.0);
        auto* saved = m.getCurrentPreset();
        ASSERT_NE (saved, nullptr);
        // Its categories are longer than any the list keeps.
        EXPECT_TRUE (m.getCategories (saved).empty());
    }
}

// A state restored from a host may hold children the plug-in does not know; saved as a preset
// they would make a file the reader refuses. Such a preset is not saved, and says why.
TEST (PresetManager, APresetThatWouldNotReadBackIsNotSaved)
{
    TemporaryHome home;
    ManagedPresets library;
    library.initialise();
    auto& m = library.manager;

    for (int i = 0; i < 2100; ++i)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", "Foreign" + juce::String (i), nullptr);
        child.setProperty ("value", 1.0, nullptr);
        library.processor.state.appendChild (child, nullptr);
    }
    EXPECT_FALSE (m.saveUserPreset ("Too Big", {}));
    EXPECT_TRUE (m.lastError.contains ("more than 4096 elements")) << m.lastError;
    EXPECT_FALSE (home.userPresets().getChildFile ("Too Big.nbprs").exists());
    EXPECT_EQ (library.find ("TOO BIG", userFile), nullptr);
}

// Names read from user presets never go into JUCE's process-wide string pool, where each new one
// costs more than the one before: 2,000 files with 250 names of their own each took the first
// instance in a process 11 s to list. Neither the scan, a rescan nor the categories task pools them.
TEST (PresetManager, ListingPoolsNoNameTheFilesUse)
{
    TemporaryHome home;
    std::vector<juce::String> names;
    for (int f = 0; f < 20; ++f)
    {
        const auto prefix = "n" + juce::Uuid().toString();
        writePresetWithNamesOfItsOwn (home.userPresets().getChildFile ("Own " + juce::String (f) + ".nbprs"), prefix, 100);
        for (int i = 0; i < 100; ++i)
        {
            names.push_back (prefix + "_" + juce::String (i));
            names.push_back (prefix + "_a" + juce::String (i));
        }
    }

    ManagedPresets library ({ nullptr, 0 }, ""); // the user presets alone, for the categories task
    library.initialise();
    ASSERT_TRUE (library.manager.saveUserPreset ("Rescanned", {})) << library.manager.lastError;
    ASSERT_NE (library.find ("OWN 19", userFile), nullptr);
    EXPECT_EQ (library.manager.getCategories (library.find ("OWN 19", userFile)), (std::vector<juce::String> { "bass" }));
    std::this_thread::sleep_for (std::chrono::milliseconds (300)); // the task reads the files again meanwhile

    int pooled = 0;
    for (const auto& name : names)
        pooled += isPooled (name) ? 1 : 0;
    EXPECT_EQ (pooled, 0) << "of " << names.size() << " names the files use";

    const auto held = juce::StringPool::getGlobalPool().getPooledString ("n" + juce::Uuid().toString());
    EXPECT_TRUE (isPooled (held)) << "the check sees a pooled name";
}

// Listing takes time in proportion to what the files hold. Sixteen times the files, each with
// names of its own, take about sixteen times the time; while the names went into JUCE's string
// pool they took about seventy times. CPU time of the listing thread, the least of two rounds
// (fresh names each round).
TEST (PresetManager, ListingTimeGrowsLinearlyWithTheFiles)
{
    auto secondsToList = [] (int files) {
        double least = 1.0e9;
        for (int round = 0; round < 2; ++round)
        {
            TemporaryHome home;
            for (int f = 0; f < files; ++f)
                writePresetWithNamesOfItsOwn (home.userPresets().getChildFile ("Own " + juce::String (f) + ".nbprs"),
                                              "n" + juce::Uuid().toString(), 100);

            // No factory presets and no categories task: only the user presets are read.
            ManagedPresets library ({ nullptr, 0 }, "");
            library.manager.running = false;
            const auto start = threadCpuSeconds();
            library.initialise();
            least = std::min (least, threadCpuSeconds() - start);
            EXPECT_EQ ((int) library.manager.presets.size(), files + 1);
        }
        return least;
    };

    const auto few = secondsToList (50);
    const auto many = secondsToList (800);
    std::cout << "50 files listed in " << few * 1000.0 << " ms, 800 in " << many * 1000.0 << " ms\n";
    EXPECT_LT (many, 40.0 * few);
}

// A folder may hold any number of files of up to 1 MiB each, and hard links to one file take no
// room: 700 of them took every instance 5 s and 731 MB to list. One listing reads a bounded
// amount, a preset keeps few categories, and a file too large for a preset is listed by its name
// and refused, with the reason, when it is loaded.
TEST (PresetManager, ListingReadsWithinABudget)
{
    TemporaryHome home;
    const auto folder = home.userPresets();
    folder.createDirectory();

    // Thousands of categories and a long text, filling a megabyte.
    std::string text = "<plist version=\"1.0\"><dict><key>Categories</key><array>";
    for (int i = 0; i < 4000; ++i)
        text += "<string>" + std::string (50, 'c') + std::to_string (i) + "</string>";
    text += "</array><key>Notes</key><string>" + std::string (720000, 'n') + "</string><key>Volume</key><real>-12</real></dict></plist>";
    ASSERT_LE (text.size(), (size_t) 1 << 20);
    ASSERT_GT (text.size(), (size_t) 1000000);
    const auto first = folder.getChildFile ("Big 000.nbprs");
    ASSERT_TRUE (first.replaceWithData (text.data(), text.size()));
    constexpr int links = 200;
    for (int i = 1; i < links; ++i)
    {
        const auto link = folder.getChildFile ("Big " + juce::String (i).paddedLeft ('0', 3) + ".nbprs");
        ASSERT_EQ (::link (first.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }
    text.insert (text.size() - 8, std::string (100000, ' '));
    ASSERT_GT (text.size(), (size_t) 1 << 20);
    ASSERT_TRUE (folder.getChildFile ("Huge.nbprs").replaceWithData (text.data(), text.size()));

    ManagedPresets library;
    library.manager.running = false; // the categories task would read the rest
    library.initialise();
    auto& m = library.manager;

    int listed = 0, read = 0;
    size_t most = 0;
    for (const auto* preset : m.presets)
    {
        if (preset->kind != userFile)
            continue;
        ++listed;
        read += preset->categories.empty() ? 0 : 1;
        most = std::max (most, preset->categories.size());
    }
    EXPECT_EQ (listed, links + 1);
    EXPECT_GT (read, 0);
    EXPECT_LT (read, links / 2) << "presets whose files were read";
    EXPECT_EQ (most, PresetListing::maximumCategories);

    auto* huge = library.find ("HUGE", userFile);
    ASSERT_NE (huge, nullptr);
    EXPECT_TRUE (huge->categories.empty());
    EXPECT_FALSE (m.loadPreset (huge));
    EXPECT_TRUE (m.lastError.contains ("larger than 1 MiB")) << m.lastError;
}

// Closing the library takes time in proportion to its presets: each preset took itself out of its
// directory's list by walking the whole list, so a folder of 100,000 empty files took an instance
// 1.6 s to close, and each rescan as long. CPU time of the destruction, the least of two rounds.
TEST (PresetManager, ClosingTimeGrowsLinearlyWithThePresets)
{
    auto secondsToClose = [] (int files) {
        TemporaryHome home;
        home.userPresets().createDirectory();
        for (int f = 0; f < files; ++f)
            home.userPresets().getChildFile ("Empty " + juce::String (f) + ".nbprs").create();

        double least = 1.0e9;
        for (int round = 0; round < 2; ++round)
        {
            auto library = std::make_unique<ManagedPresets> (EmbeddedData {}, "");
            library->manager.running = false;
            library->initialise();
            EXPECT_EQ ((int) library->manager.presets.size(), files + 1);
            const auto start = threadCpuSeconds();
            library.reset();
            least = std::min (least, threadCpuSeconds() - start);
        }
        return least;
    };

    const auto few = secondsToClose (1000);
    const auto many = secondsToClose (16000);
    std::cout << "1,000 presets closed in " << few * 1000.0 << " ms, 16,000 in " << many * 1000.0 << " ms\n";
    EXPECT_LT (many, 48.0 * few);
}

// A folder larger than one scan reads: a preset past the budget gets its categories from the
// background task and keeps them through every rescan; and SAVE over it, before the task has read
// it, writes the categories its file holds, not none.
TEST (PresetManager, CategoriesPastTheScansBudgetAreNeverLost)
{
    TemporaryHome home;
    const auto folder = home.userPresets();
    folder.createDirectory();
    std::string text = "<plist version=\"1.0\"><dict><key>Categories</key><array><string>big</string></array>"
                       "<key>Notes</key><string>" + std::string (1000000, 'n') + "</string><key>Volume</key><real>-12</real></dict></plist>";
    const auto first = folder.getChildFile ("Big 00.nbprs");
    ASSERT_TRUE (first.replaceWithData (text.data(), text.size()));
    for (int i = 1; i < 70; ++i)
    {
        const auto link = folder.getChildFile ("Big " + juce::String (i).paddedLeft ('0', 2) + ".nbprs");
        ASSERT_EQ (::link (first.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }
    const auto mine = writePresetFile (folder.getChildFile ("Zz Mine.nbprs"), "bass</string><string>experimental");
    const std::vector<juce::String> categories { "bass", "experimental" };

    auto listedUnderBass = [] (PresetManager& m) {
        m.selectedCategories = { "bass" };
        const auto listed = names (m.getFilteredPresets());
        m.selectedCategories.clear();
        return std::find (listed.begin(), listed.end(), "ZZ MINE") != listed.end();
    };

    {
        SCOPED_TRACE ("SAVE before the task has read it");
        ManagedPresets library;
        library.manager.running = false;
        library.initialise();
        auto& m = library.manager;
        auto* preset = library.find ("ZZ MINE", userFile);
        ASSERT_NE (preset, nullptr);
        ASSERT_TRUE (m.saveUserPreset ("Zz Mine", m.getCategories (preset))) << m.lastError; // as the editor's SAVE
        EXPECT_EQ (PresetListing::fromFile (mine).categories, categories);
    }

    {
        SCOPED_TRACE ("the task, then rescans");
        writePresetFile (mine, "bass</string><string>experimental");
        ManagedPresets library;
        library.initialise();
        auto& m = library.manager;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (! listedUnderBass (m) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        ASSERT_TRUE (listedUnderBass (m)) << "the task never read it";

        for (const char* other : { "Another", "Yet Another" })
        {
            ASSERT_TRUE (m.saveUserPreset (other, {}));
            EXPECT_TRUE (listedUnderBass (m)) << "after saving " << other;
            EXPECT_EQ (m.getCategories (library.find ("ZZ MINE", userFile)), categories);
        }
    }
}

// The list knows a file by what tells it apart, not by its size and modification time in whole
// seconds: a preset saved twice within one second with categories of one length, and two files
// of one size and time renamed into each other's names, list what each file holds, and SAVE
// writes that back.
TEST (PresetManager, CategoriesFollowTheFileNotItsSizeAndTime)
{
    using Categories = std::vector<juce::String>;
    struct Case
    {
        const char* what;
        std::function<void (PresetManager&, const juce::File& folder)> change;
        std::map<juce::String, Categories> listed;
    };
    const Case cases[] = {
        { "two saves within one second",
          [] (PresetManager& m, const juce::File&) {
              ASSERT_TRUE (m.saveUserPreset ("Quick", { "bass" }));
              ASSERT_TRUE (m.saveUserPreset ("Quick", { "lead" }));
          },
          { { "QUICK", { "lead" } } } },
        { "a rename swap, times kept",
          [] (PresetManager& m, const juce::File& folder) {
              const auto one = folder.getChildFile ("One.nbprs"), two = folder.getChildFile ("Two.nbprs"), swap = folder.getChildFile ("Swap");
              ASSERT_TRUE (one.moveFileTo (swap) && two.moveFileTo (one) && swap.moveFileTo (two));
              ASSERT_TRUE (m.saveUserPreset ("Other", {})); // a rescan
          },
          { { "ONE", { "lead" } }, { "TWO", { "bass" } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        const auto folder = home.userPresets();
        for (const auto& [name, category] : { std::pair ("One", "bass"), std::pair ("Two", "lead") })
            setTimes (writePresetFile (folder.getChildFile (juce::String (name) + ".nbprs"), category), 1700000000);

        ManagedPresets library;
        library.manager.running = false;
        library.initialise();
        auto& m = library.manager;
        c.change (m, folder);

        for (const auto& [name, categories] : c.listed)
        {
            auto* preset = library.find (name, userFile);
            ASSERT_NE (preset, nullptr) << name;
            EXPECT_EQ (preset->categories, categories) << name << " as listed";
            ASSERT_TRUE (m.saveOverUserPreset (preset)) << m.lastError;
            EXPECT_EQ (PresetListing::fromFile (juce::File (library.find (name, userFile)->path)).categories, categories) << name << " as saved";
        }
    }
}

// A preset past the scan's budget, whose categories the background task reads while the list is
// re-sorted (as the processor's first timer tick may), is read again rather than left with none.
TEST (PresetManager, CategoriesReadDuringAReSortAreReadAgain)
{
    class ReSortingDuringARead : public PresetManager
    {
    public:
        ReSortingDuringARead() : PresetManager (presetFileExtension, nullptr, 0, "", new PresetParser()) {}
        ~ReSortingDuringARead() override
        {
            running = false;
            tasks.clear(); // before this part goes, as the task calls listFile
        }

        PresetListing listFile (const juce::File& file) override
        {
            auto listing = PresetManager::listFile (file);
            if (file.getFileName() == "Zz Mine.nbprs" && ! reSorted.exchange (true))
            {
                directoryUpdated (userDirectory);
                refreshListIfChanged();
            }
            return listing;
        }

        std::atomic<bool> reSorted { false };
    };

    TemporaryHome home;
    const auto folder = home.userPresets();
    folder.createDirectory();
    // Past the budget: 70 names of one file of a megabyte.
    const std::string text = "<plist><dict><key>Notes</key><string>" + std::string (1000000, 'n') + "</string><key>Volume</key><real>-12</real></dict></plist>";
    const auto first = folder.getChildFile ("Big 00.nbprs");
    ASSERT_TRUE (first.replaceWithData (text.data(), text.size()));
    for (int i = 1; i < 70; ++i)
        ASSERT_EQ (::link (first.getFullPathName().toRawUTF8(), folder.getChildFile ("Big " + juce::String (i).paddedLeft ('0', 2) + ".nbprs").getFullPathName().toRawUTF8()), 0);
    writePresetFile (folder.getChildFile ("Zz Mine.nbprs"), "bass");

    FakeProcessor processor;
    ReSortingDuringARead m;
    processor.manager = &m;
    m.initialise (&processor, nullptr, makeDefaultParameterState (processor.parameters));
    for (auto& task : m.tasks)
        ASSERT_EQ (task.wait_for (std::chrono::seconds (120)), std::future_status::ready);

    ASSERT_TRUE (m.reSorted);
    const auto zz = std::find_if (m.presets.begin(), m.presets.end(), [] (const Preset* p) { return p->name == "ZZ MINE"; });
    ASSERT_NE (zz, m.presets.end());
    EXPECT_EQ ((*zz)->categories, (std::vector<juce::String> { "bass" }));
}

// A save killed midway leaves its temporary file in the Presets folder, never listed. Listing the
// folder removes such files when they are older than ten minutes; a younger one (a save may be
// writing it), other names, and a link or a folder of such a name (and what the link leads to)
// stay.
TEST (PresetManager, ListingRemovesWhatKilledSavesLeftBehind)
{
    enum class Kind
    {
        file,
        link,
        folder
    };
    struct Row
    {
        const char* name;
        Kind kind;
        int minutesOld;
        bool removed;
    };
    const Row rows[] = {
        { ".saving-0123456789abcdef.tmp", Kind::file, 11, true },
        { ".saving-7.tmp", Kind::file, 60 * 24 * 400, true }, // leading zeros are left out
        { ".saving-fedcba9876543210.tmp", Kind::file, 9, false },
        { ".saving-00000000000000aa.tmp", Kind::link, 11, false },
        { ".saving-00000000000000bb.tmp", Kind::folder, 11, false },
        { ".saving-0123456789abcdef0.tmp", Kind::file, 11, false },
        { ".saving-0123456789ABCDEF.tmp", Kind::file, 11, false },
        { ".saving-12g4.tmp", Kind::file, 11, false },
        { ".saving-.tmp", Kind::file, 11, false },
        { ".saving-1234.tmp.nbprs", Kind::file, 11, false },
        { "saving-1234.tmp", Kind::file, 11, false },
        { ".settings-1234.tmp", Kind::file, 11, false },
    };

    TemporaryHome home;
    const auto folder = home.userPresets();
    folder.createDirectory();
    const auto elsewhere = home.folder.getChildFile ("elsewhere.tmp");
    ASSERT_TRUE (elsewhere.replaceWithText ("kept"));
    const auto now = ::time (nullptr);
    setTimes (elsewhere, now - 3600);
    for (const auto& row : rows)
    {
        const auto file = folder.getChildFile (row.name);
        if (row.kind == Kind::file)
            ASSERT_TRUE (file.replaceWithText ("<plist><dict>"));
        else if (row.kind == Kind::link)
            ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        else
            ASSERT_TRUE (file.createDirectory());
        setTimes (file, now - row.minutesOld * 60);
    }

    ManagedPresets library (EmbeddedData {}, "");
    library.manager.running = false;
    library.initialise();

    for (const auto& row : rows)
    {
        struct stat info;
        EXPECT_EQ (::lstat (folder.getChildFile (row.name).getFullPathName().toRawUTF8(), &info) != 0, row.removed) << row.name;
    }
    EXPECT_EQ (elsewhere.loadFileAsString(), "kept");
}

// SAVE writes the categories the list shows for the preset, whatever became of its file since the
// list was made; a file still there and changed is read again.
TEST (PresetManager, SaveWritesTheCategoriesTheListShows)
{
    using Categories = std::vector<juce::String>;
    struct Case
    {
        const char* what;
        bool older; // the file lies beside the Presets folder
        std::function<void (const juce::File& listed, const juce::File& presets)> change;
        Categories saved;
    };
    const Case cases[] = {
        { "another instance's SAVE moved the older file into Presets", true,
          [] (const juce::File&, const juce::File&) {
              ManagedPresets other;
              other.manager.running = false;
              other.initialise();
              ASSERT_TRUE (other.manager.saveOverUserPreset (other.find ("WARM", userFile))) << other.manager.lastError;
          },
          { "pad", "warm" } },
        { "moved into Presets in a file manager", true,
          [] (const juce::File& listed, const juce::File& presets) { ASSERT_TRUE (listed.moveFileTo (presets.getChildFile (listed.getFileName()))); },
          { "pad", "warm" } },
        { "deleted", false, [] (const juce::File& listed, const juce::File&) { ASSERT_TRUE (listed.deleteFile()); }, { "pad", "warm" } },
        { "renamed", false,
          [] (const juce::File& listed, const juce::File&) { ASSERT_TRUE (listed.moveFileTo (listed.getSiblingFile ("Elsewhere.nbprs"))); },
          { "pad", "warm" } },
        { "no preset just now", false, [] (const juce::File& listed, const juce::File&) { ASSERT_TRUE (listed.replaceWithText ("<plist")); },
          { "pad", "warm" } },
        { "rewritten with others", false, [] (const juce::File& listed, const juce::File&) { writePresetFile (listed, "lead"); }, { "lead" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        home.userPresets().createDirectory();
        const auto listed = writePresetFile ((c.older ? home.productFolder() : home.userPresets()).getChildFile ("Warm.nbprs"),
                                             "pad</string><string>warm");

        ManagedPresets library;
        library.manager.running = false;
        library.initialise();
        auto& m = library.manager;
        auto* preset = library.find ("WARM", userFile);
        ASSERT_NE (preset, nullptr);
        ASSERT_EQ (preset->categories, (Categories { "pad", "warm" }));

        c.change (listed, home.userPresets());
        ASSERT_TRUE (m.saveOverUserPreset (preset)) << m.lastError;
        const auto written = home.userPresets().getChildFile ("Warm.nbprs");
        EXPECT_EQ (PresetListing::fromFile (written).categories, c.saved);
        EXPECT_EQ (library.find ("WARM", userFile)->categories, c.saved);
    }
}

// Two files whose names differ only in case are two presets, though both show as one name: a save
// or a delete removes only a file of exactly its own name, and a host's session finds the file
// it had loaded.
TEST (PresetManager, CaseTwinsAreToldApartByTheirFiles)
{
    TemporaryHome home;
    const auto presets = home.userPresets(), older = home.productFolder();
    presets.createDirectory();
    writePresetFile (older.getChildFile ("Pad.nbprs"), "mixed");
    const auto olderLower = writePresetFile (older.getChildFile ("pad.nbprs"), "lower");

    ManagedPresets library;
    library.manager.running = false;
    library.initialise();
    auto& m = library.manager;
    const auto volumeIn = [&library] (const juce::File& file) {
        const auto source = PresetDocument::fromFile (file);
        PresetParser parser;
        const auto data = parser.readPreset (makeDefaultParameterState (library.processor.parameters), source.document.get(),
                                             &library.processor.parameters);
        return (double) data.state.getChildWithProperty ("id", "Volume")["value"];
    };
    const auto loadedFile = [&m] { return juce::File (m.getCurrentPreset()->path).getFileName(); };
    const auto listed = [&m] (const juce::File& file) {
        const auto found = std::find_if (m.presets.begin(), m.presets.end(), [&file] (const Preset* p) { return p->path == file.getFullPathName(); });
        return found != m.presets.end() ? *found : nullptr;
    };

    // SAVE on the older Pad.nbprs moves it into Presets, and leaves the older pad.nbprs.
    ASSERT_EQ (countNamed (m, "PAD"), 2);
    ASSERT_TRUE (m.saveOverUserPreset (listed (older.getChildFile ("Pad.nbprs")))) << m.lastError;
    EXPECT_EQ (PresetListing::fromFile (presets.getChildFile ("Pad.nbprs")).categories, (std::vector<juce::String> { "mixed" }));
    EXPECT_FALSE (older.getChildFile ("Pad.nbprs").exists());
    EXPECT_EQ (PresetListing::fromFile (olderLower).categories, (std::vector<juce::String> { "lower" }));

    // A session names the file it had loaded, whichever of the two comes first in the list.
    const auto upper = writePresetFile (presets.getChildFile ("PAD.nbprs"), "upper");
    ASSERT_TRUE (m.saveUserPreset ("Other", {})); // a rescan
    ASSERT_EQ (countNamed (m, "PAD"), 2);
    for (const char* file : { "PAD.nbprs", "Pad.nbprs" })
    {
        EXPECT_TRUE (m.selectPresetByName ("pad", false, file));
        EXPECT_EQ (loadedFile(), file);
    }
    EXPECT_TRUE (m.selectPresetByName ("PAD", false, "pad.nbprs")) << "a file not listed: the first of the name";
    EXPECT_TRUE (m.selectPresetByName ("PAD", false, "PAD.nbprs"));
    const auto twinVolume = volumeIn (presets.getChildFile ("Pad.nbprs"));
    ASSERT_NE (twinVolume, -3.0);
    library.processor.set ("Volume", -3.0);
    ASSERT_TRUE (m.saveOverUserPreset (m.getCurrentPreset())) << m.lastError;
    EXPECT_EQ (volumeIn (upper), -3.0);
    EXPECT_EQ (PresetListing::fromFile (upper).categories, (std::vector<juce::String> { "upper" }));
    EXPECT_EQ (volumeIn (presets.getChildFile ("Pad.nbprs")), twinVolume) << "its twin is another preset";

    // Deleting PAD.nbprs removes an older PAD.nbprs, never the older pad.nbprs.
    writePresetFile (older.getChildFile ("PAD.nbprs"), "upper");
    ASSERT_TRUE (m.deleteUserPreset (m.getCurrentPreset())) << m.lastError;
    EXPECT_FALSE (upper.exists());
    EXPECT_FALSE (older.getChildFile ("PAD.nbprs").exists());
    EXPECT_EQ (PresetListing::fromFile (olderLower).categories, (std::vector<juce::String> { "lower" }));
    EXPECT_TRUE (presets.getChildFile ("Pad.nbprs").existsAsFile());
}

// A Presets folder that is a link to the folder it lies in: the older files beside it are the very
// files in it. A save keeps what it wrote, and a delete removes only its own file.
TEST (PresetManager, APresetsFolderLeadingToItsOwnFolderKeepsEverySave)
{
    TemporaryHome home;
    const auto folder = home.productFolder();
    folder.createDirectory();
    ASSERT_EQ (::symlink (".", home.userPresets().getFullPathName().toRawUTF8()), 0);
    writePresetFile (folder.getChildFile ("Kept.nbprs"), "keys");

    ManagedPresets library;
    library.manager.running = false;
    library.initialise();
    auto& m = library.manager;
    ASSERT_EQ (countNamed (m, "KEPT"), 1);

    ASSERT_TRUE (m.saveUserPreset ("Lead", { "lead" })) << m.lastError;
    EXPECT_TRUE (folder.getChildFile ("Lead.nbprs").existsAsFile());
    ASSERT_TRUE (m.saveOverUserPreset (library.find ("KEPT", userFile))) << m.lastError;
    EXPECT_EQ (PresetListing::fromFile (folder.getChildFile ("Kept.nbprs")).categories, (std::vector<juce::String> { "keys" }));
    EXPECT_EQ (countNamed (m, "LEAD"), 1);
    EXPECT_EQ (countNamed (m, "KEPT"), 1);

    ASSERT_TRUE (m.deleteUserPreset (library.find ("LEAD", userFile))) << m.lastError;
    EXPECT_FALSE (folder.getChildFile ("Lead.nbprs").exists());
    EXPECT_TRUE (folder.getChildFile ("Kept.nbprs").existsAsFile());
    EXPECT_TRUE (home.userPresets().deleteFile());
}

// Something other than a folder named Presets: the older presets beside it are still listed and
// load; nothing can be saved.
TEST (PresetManager, OlderPresetsAreListedWhenPresetsIsAFile)
{
    TemporaryHome home;
    const auto older = writePresetFile (home.productFolder().getChildFile ("Old Lead.nbprs"), "lead");
    ASSERT_TRUE (home.userPresets().replaceWithText ("not a folder"));

    ManagedPresets library;
    library.manager.running = false;
    library.initialise();
    auto& m = library.manager;
    auto* preset = library.find ("OLD LEAD", userFile);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->categories, (std::vector<juce::String> { "lead" }));
    EXPECT_TRUE (m.loadPreset (preset)) << m.lastError;

    EXPECT_FALSE (m.saveOverUserPreset (preset));
    EXPECT_EQ (m.lastError, "The user preset folder cannot be made.");
    EXPECT_FALSE (m.saveUserPreset ("New", {}));
    EXPECT_EQ (home.userPresets().loadFileAsString(), "not a folder");
    EXPECT_TRUE (older.existsAsFile());
}
