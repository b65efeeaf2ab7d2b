#pragma once

// The preset library of one processor: factory presets from the embedded archive, the DEFAULT
// preset, the user presets on disk, favourites, filtering for the browser, loading, saving and
// deleting, and a background pass that refreshes the categories of file presets.
//
// Threads. Everything here runs on the message thread, except:
// - `modified` and `presetChanged`, which the processor's parameter listener raises on any
//   thread (atomics);
// - the background categories task, which reads the preset list and writes categories only
//   while holding `listLock`; the message thread holds it whenever it rebuilds, sorts or
//   filters the list, and getCategories() copies a preset's categories under it;
// - selectPresetByName (name, false) and currentPresetName(), which a host's state save and
//   restore may call on a thread of its own (JUCE's Linux VST3 wrapper runs the timers on a
//   thread of the plug-in's until the host attaches its event loop): they read the list and
//   the two pointers under `listLock`, and every write of the pointers holds it; the editor
//   reads them through getCurrentPreset() and getSelectedPreset() for the same reason;
// - the favourites (Favourites), which that timer re-reads (refreshListIfChanged()) while the
//   host's thread may make, rescan or close the library, and whose stores the settings file's
//   writer reports on a thread of its own: the stars are shown under `listLock`, by the thread
//   that clicks or re-reads, and by the timer after a store.
// The list is never sorted, and the settings file never read, on the audio thread: the
// processor's timer calls refreshListIfChanged().
//
// Pointers. A rescan of the user presets deletes and recreates every user preset;
// `currentPreset` and `selectedPreset` are moved to the new object for the same file (or
// cleared when the file is gone), and `listUpdated` is raised so that an editor fetches its
// list again instead of using the old pointers.

#include "presets/Favourites.h"
#include "presets/FileStamp.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetListing.h"
#include "presets/PresetManagerDelegate.h"
#include "presets/PresetParser.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DSPKernel;

class PresetManager : public PresetDirectoryDelegate
{
public:
    // Takes ownership of the parser. The archive bytes must outlive the manager.
    PresetManager (std::string extension, const void* archiveData, size_t archiveSize, std::string initialPresetName,
                   PresetParser* parser);
    ~PresetManager() override;

    void directoryUpdated (PresetDirectory* directory) override;

    // Loads the preset's state into the processor and makes it the current and selected preset.
    // False for null, for a preset that is not in the list, for the current preset (its edits
    // are kept; it becomes the selected one) and for a preset whose file cannot be read as a
    // preset (then nothing changes, the selected preset neither, and `lastError` says why).
    virtual bool loadPreset (Preset* preset);

    virtual void kernelAttached (DSPKernel* kernel) {}
    virtual void presetLoaded (Preset* preset, PresetData data) {}
    virtual void presetsScanned() {}
    virtual void scanCompleted() {}

    // Once, from the processor's constructor: scans everything, loads the initial preset and
    // starts the categories task.
    void initialise (PresetManagerDelegate* delegate, DSPKernel* kernel, juce::ValueTree defaultState);

    // The processor's 16 ms timer: when the list changed, sorts it, re-reads the favourites and
    // raises `listUpdated`; after a store of the favourites, shows what was stored and raises
    // `listUpdated`. True when it did either. It also starts the categories task when no thread
    // could be started for it before.
    bool refreshListIfChanged();

    // The first preset of that name (upper-cased), or of those the user preset whose file bears
    // exactly `fileName`; with load, loads it, else only marks it current and selected.
    bool selectPresetByName (juce::String name, bool load, const juce::String& fileName = {});

    // The current preset (or its name, `fallback` when there is none), and the selected one,
    // read under the list lock: a host's state restore on a thread of its own may move the
    // pointers meanwhile.
    Preset* getCurrentPreset() const;
    Preset* getSelectedPreset() const;
    juce::String currentPresetName (const juce::String& fallback) const;
    // The name of the current preset's file when it is a user preset, else empty.
    juce::String currentPresetFile() const;

    std::vector<Preset*> getFilteredPresets();

    // Writes the current state as a user preset, rescans, and makes the saved preset the
    // selected and current one (loaded back from its file). False, with `lastError`, for a name
    // that is refused, a folder that cannot be made or a file that cannot be written; then
    // nothing on disk changes.
    bool saveUserPreset (juce::String name, std::vector<juce::String> categories);

    // SAVE: writes the current state over a listed user preset's own file, found by its path
    // whatever its name (the name check is for names typed), with the categories the file holds
    // (getCategories); an older file beside the Presets folder moves into it under its own file
    // name. Then as saveUserPreset.
    bool saveOverUserPreset (Preset* preset);

    // Deletes a user preset's own file (and an older file of the same name beside the Presets
    // folder), rescans and stores the favourites. False, with `lastError`, for anything but a
    // user preset whose file lies in the user Presets folder, and for a file that cannot be
    // deleted.
    bool deleteUserPreset (Preset* preset);

    // Favourites are shared by every instance, through the stored favourites text and the table
    // of when each star was clicked (`clicks`; see Favourites). A click on a preset's star sets
    // or clears it for every preset of its line, shows it at once and queues the action for
    // storing, without waiting. Parsing shows what a re-read found stored (`version`: the
    // process's stores it holds at least, when known), and favouritesStored() what a store wrote
    // (any thread; shown by the timer), each with this instance's actions not stored yet on top.
    void setFavourite (Preset* preset, bool on);
    void parseFavourites (juce::String text, std::optional<juce::uint64> version = std::nullopt, const juce::String& clicks = {});
    void favouritesStored (const juce::String& text, juce::uint64 version, const std::vector<juce::uint64>& tags,
                           const juce::String& clicks = {});

    // A copy of a preset's categories, safe while the categories task runs. A user preset whose
    // categories the list has not read from its file as it stands now (past one scan's budget,
    // or changed since) has them read from its file.
    std::vector<juce::String> getCategories (Preset* preset);

    // Flags shared with the processor and the editor.
    std::atomic<bool> modified { false };
    std::atomic<bool> presetChanged { true };
    std::atomic<bool> listUpdated { false };
    std::atomic<bool> listChanged { true };

    juce::String restoredPresetName;
    PresetDirectory* userDirectory = nullptr;
    std::vector<PresetDirectory*> directories; // owned
    std::vector<Preset*> presets;              // owned
    std::vector<juce::String> selectedCategories;
    juce::String searchText;
    Preset* currentPreset = nullptr;
    Preset* selectedPreset = nullptr;
    PresetDirectory* selectedDirectory = nullptr;
    std::unique_ptr<PresetParser> parser;
    std::atomic<bool> running { true };
    PresetKind factorySource = archiveEntry;
    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;
    const std::string extension;
    const std::string initialPresetName;
    const void* const archiveData;
    const size_t archiveSize;
    std::unique_ptr<juce::MemoryInputStream> archiveStream;
    std::unique_ptr<juce::ZipFile> archive;
    std::vector<std::future<void>> tasks;

    // Why the last load, save or delete failed.
    juce::String lastError;

protected:
    // What the list reads of a user or pack file: by the scans, the categories task and
    // getCategories.
    virtual PresetListing listFile (const juce::File& file);

private:
    bool writeUserPreset (const juce::File& target, const juce::String& name, std::vector<juce::String> categories);
    void scanFactoryArchive();
    void scanFactoryFolder();
    void createDefaultPreset();
    void loadUserPresets();
    void deleteLegacyUserPreset (const juce::File& file);
    void startCategoriesTask();
    void scanCategories();
    void sortPresets();
    void reloadFavourites();
    void storeFavourite (const juce::String& line, bool on);
    // With `listLock` held.
    void showFavourites();
    bool isListed (const Preset* preset) const;
    juce::File userPresetsFolder() const;
    PresetData readPresetData (const Preset& preset);
    PresetDirectory* packDirectory (const juce::String& name);

    mutable std::mutex listLock;
    juce::uint64 listGeneration = 0; // changes whenever the list is rebuilt or reordered
    bool userFolderAvailable = false;

    // The categories read from each user preset file, or written by a save, by path, with the
    // stamp the file had then: a rescan takes them over for a file that has not changed. Under
    // `listLock`, as are the two flags of the categories task.
    struct KnownCategories
    {
        FileStamp stamp;
        std::vector<juce::String> categories;
    };
    struct UserPresetFile;
    std::map<juce::String, KnownCategories> knownCategories;
    bool categoriesTaskRunning = false;
    bool categoriesPassAgain = false;
    std::atomic<bool> categoriesTaskWaiting { false }; // for a thread to start
    Favourites favourites;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
