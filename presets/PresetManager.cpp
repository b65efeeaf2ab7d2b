#include "presets/PresetManager.h"

#include "presets/AtomicFile.h"
#include "presets/DataFolders.h"
#include "presets/FactoryArchive.h"
#include "presets/FactoryContent.h"
#include "presets/LetterCase.h"
#include "presets/PresetDocument.h"
#include "presets/PresetListing.h"
#include "presets/PresetName.h"
#include "presets/PresetOrder.h"
#include "presets/RegularFile.h"
#include "presets/ThreadStarter.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <optional>
#include <set>

namespace
{
constexpr juce::int64 maximumImageBytes = 8 << 20;

// Reading the categories of the user presets costs what their files hold, and a folder may hold
// any number of files up to 1 MiB each. One scan reads this much at most, each file counting at
// least a page for opening it; the presets past it are listed by their names, and the categories
// task reads their categories afterwards.
constexpr size_t scanBudgetBytes = 64 << 20;
constexpr size_t leastBytesPerFile = 4096;

juce::String displayName (const juce::File& file)
{
    return upperCase (file.getFileNameWithoutExtension());
}

// A reason shown to the user names the preset's file, not the folders it lies in.
juce::String withoutFolders (const juce::String& reason, const Preset& preset)
{
    if (preset.path.isEmpty())
        return reason;
    const juce::File file (preset.path);
    return reason.replace (file.getFullPathName(), file.getFileName());
}
} // namespace

struct PresetManager::UserPresetFile
{
    juce::File file;
    juce::String name;
    std::vector<juce::String> categories;
    FileStamp stamp;
    bool categoriesKnown = false;
};

PresetManager::PresetManager (std::string fileExtension, const void* data, size_t size, std::string initialName,
                              PresetParser* presetParser)
    : parser (presetParser),
      extension (std::move (fileExtension)),
      initialPresetName (std::move (initialName)),
      archiveData (data),
      archiveSize (size)
{
    userDirectory = new PresetDirectory (userDirectoryKind, {});
    auto* all = new PresetDirectory (allDirectory, {});
    auto* favourites = new PresetDirectory (favouritesDirectory, {});
    directories = { all, favourites, userDirectory };
}

PresetManager::~PresetManager()
{
    running = false;
    tasks.clear(); // each future of std::async waits for its task

    // A preset takes itself out of its directory's list, which walks the whole list: emptied
    // first, the lists cost nothing to leave, however many presets there are.
    for (auto* directory : directories)
        directory->presets.clear();
    for (auto* preset : presets)
        delete preset;
    presets.clear();
    for (auto* directory : directories)
        delete directory;
    directories.clear();

    parser.reset();
    archive.reset();
    archiveStream.reset();
}

void PresetManager::directoryUpdated (PresetDirectory*)
{
    listChanged = true;
}

//==============================================================================
void PresetManager::initialise (PresetManagerDelegate* processor, DSPKernel* kernel, juce::ValueTree state)
{
    delegate = processor;
    defaultState = state;
    kernelAttached (kernel);

    if (factorySource == archiveEntry)
    {
        if (archiveData != nullptr && archiveSize > 0)
        {
            archiveStream = std::make_unique<juce::MemoryInputStream> (archiveData, archiveSize, false);
            archive = std::make_unique<juce::ZipFile> (archiveStream.get(), false);
            scanFactoryArchive();
        }
    }
    else if (factorySource == packFile)
    {
        scanFactoryFolder();
    }

    createDefaultPreset();
    loadUserPresets();
    presetsScanned();
    scanCompleted();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";
    const auto image = userPresetsImage();
    if (image.data != nullptr)
        userDirectory->image = juce::ImageFileFormat::loadFrom (image.data, image.size);

    if (! initialPresetName.empty())
        selectPresetByName (juce::String (initialPresetName), true);

    startCategoriesTask();
}

void PresetManager::startCategoriesTask()
{
    {
        const std::lock_guard<std::mutex> lock (listLock);
        if (categoriesTaskRunning)
        {
            categoriesPassAgain = true; // the running pass may have gone past what changed
            return;
        }
        categoriesTaskRunning = true;
        categoriesTaskWaiting = false;
    }

    tasks.erase (std::remove_if (tasks.begin(), tasks.end(),
                                 [] (const std::future<void>& task) { return task.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }),
                 tasks.end());
    auto task = ThreadStarter::async ("the categories of the presets", [this] { scanCategories(); });
    if (task.valid())
    {
        tasks.push_back (std::move (task));
        return;
    }

    // No thread could start just now (the process at its limit of threads): the processor's
    // timer tries again.
    const std::lock_guard<std::mutex> lock (listLock);
    categoriesTaskRunning = false;
    categoriesTaskWaiting = true;
}

PresetDirectory* PresetManager::packDirectory (const juce::String& name)
{
    for (auto* directory : directories)
        if (directory->packInfo.kind == ::packDirectory && directory->name == name)
            return directory;

    auto* directory = new PresetDirectory (::packDirectory, name);
    directory->delegate = this;
    directories.push_back (directory);
    return directory;
}

void PresetManager::scanFactoryArchive()
{
    const std::lock_guard<std::mutex> lock (listLock);

    for (const auto& entry : listFactoryArchive (*archive, juce::String (extension)))
    {
        auto* directory = packDirectory (entry.packName);
        if (entry.kind == FactoryArchiveEntry::packFolder)
            continue;

        if (entry.kind == FactoryArchiveEntry::packImage)
        {
            if (entry.size > maximumImageBytes)
                continue;
            std::unique_ptr<juce::InputStream> in (archive->createStreamForEntry (entry.index));
            if (in != nullptr)
                directory->image = juce::ImageFileFormat::loadFrom (*in);
            continue;
        }

        std::unique_ptr<juce::InputStream> in (archive->createStreamForEntry (entry.index));
        if (in == nullptr || in->getTotalLength() > PresetDocument::maximumBytes)
            continue;

        if (entry.kind == FactoryArchiveEntry::packInfo)
        {
            const auto source = PresetDocument::fromStream (*in);
            if (source.document != nullptr)
                directory->packInfo = parser->readPackInfo (source.document.get());
            continue;
        }

        juce::MemoryBlock bytes;
        in->readIntoMemoryBlock (bytes, PresetDocument::maximumBytes + 1);
        auto listing = PresetListing::fromBytes (bytes.getData(), bytes.getSize());

        // An entry that is no preset file would only be a row that loads nothing.
        if (! listing.isPreset)
            continue;

        auto* preset = new Preset (entry.presetName, directory, { directory->name }, std::move (listing.categories));
        preset->kind = archiveEntry;
        preset->archiveIndex = entry.index;
        presets.push_back (preset);
    }
}

void PresetManager::scanFactoryFolder()
{
    const auto folder = sharedDataFolder ("Presets");
    if (! folder.isDirectory())
        return;

    const std::lock_guard<std::mutex> lock (listLock);
    for (const auto& packFolder : subfoldersOf (folder))
    {
        auto* directory = new PresetDirectory (packFolder.getFullPathName());
        directory->delegate = this;
        directories.push_back (directory);

        for (const auto& file : presetFilesIn (packFolder, extension))
            presets.push_back (new Preset (file.getFullPathName(), displayName (file), directory, { directory->name }, {}));

        const auto info = PresetDocument::fromFile (packFolder.getChildFile ("packInfo.plist"));
        if (info.document != nullptr)
            directory->packInfo = parser->readPackInfo (info.document.get());

        const auto image = RegularFile::read (packFolder.getChildFile ("packImage.png"), (size_t) maximumImageBytes);
        if (image.status == RegularFile::Status::loaded)
            directory->image = juce::ImageFileFormat::loadFrom (image.data.getData(), image.data.getSize());
    }
}

void PresetManager::createDefaultPreset()
{
    const std::lock_guard<std::mutex> lock (listLock);
    std::sort (directories.begin(), directories.end(), compareDirectories);
    std::sort (presets.begin(), presets.end(), comparePresets);

    auto* all = *std::find_if (directories.begin(), directories.end(),
                               [] (const PresetDirectory* d) { return d->packInfo.kind == allDirectory; });
    presets.insert (presets.begin(), Preset::createDefaultPreset (all));
    ++listGeneration;
}

//==============================================================================
juce::File PresetManager::userPresetsFolder() const
{
    const auto folder = userDataFolder ("Presets");
    return folder.isDirectory() ? folder : juce::File();
}

void PresetManager::loadUserPresets()
{
    // Read before the list is locked, within the scan's budget.
    std::vector<UserPresetFile> found;
    bool categoriesUnread = false;
    const auto folder = userPresetsFolder();
    const auto olderFolder = userDataFolder ("");
    const bool listed = folder != juce::File() || olderFolder.isDirectory();
    if (listed)
    {
        std::set<juce::String> names;
        if (folder != juce::File())
        {
            for (const auto& file : presetFilesIn (folder, extension, SaveLeftovers::removed))
            {
                found.push_back ({ file, displayName (file), {}, {}, false });
                names.insert (found.back().name);
            }
        }

        // Older files beside the Presets folder, unless a newer file has the same name; listed
        // even when something other than a folder bears the name Presets.
        for (const auto& file : presetFilesIn (olderFolder, extension))
            if (const auto name = displayName (file); names.count (name) == 0)
                found.push_back ({ file, name, {}, {}, false });

        // A file as it was when its categories were read keeps them; the others are read
        // within the budget, and the categories task reads the rest.
        for (auto& preset : found)
            preset.stamp = FileStamp::of (preset.file);
        {
            const std::lock_guard<std::mutex> lock (listLock);
            for (auto& preset : found)
                if (const auto known = knownCategories.find (preset.file.getFullPathName());
                    known != knownCategories.end() && known->second.stamp == preset.stamp)
                {
                    preset.categories = known->second.categories;
                    preset.categoriesKnown = true;
                }
        }

        size_t spent = 0;
        for (auto& preset : found)
        {
            if (preset.categoriesKnown || spent >= scanBudgetBytes)
                continue;
            auto listing = listFile (preset.file);
            preset.categories = std::move (listing.categories);
            preset.categoriesKnown = true;
            spent += std::max (listing.bytesRead, leastBytesPerFile);
        }
    }

    {
        const std::lock_guard<std::mutex> lock (listLock);

        // The user presets are about to be replaced; remember which files the two pointers name.
        auto fileOf = [] (const Preset* p) { return p != nullptr && p->kind == userFile ? p->path : juce::String(); };
        const auto currentFile = fileOf (currentPreset);
        const auto selectedFile = fileOf (selectedPreset);
        if (currentFile.isNotEmpty())
            currentPreset = nullptr;
        if (selectedFile.isNotEmpty())
            selectedPreset = nullptr;

        auto userEnd = std::stable_partition (presets.begin(), presets.end(), [] (const Preset* p) { return p->kind != userFile; });
        auto& registered = userDirectory->presets; // taken out in one pass, as in the destructor
        registered.erase (std::remove_if (registered.begin(), registered.end(), [] (const Preset* p) { return p->kind == userFile; }),
                          registered.end());
        for (auto it = userEnd; it != presets.end(); ++it)
            delete *it;
        presets.erase (userEnd, presets.end());
        ++listGeneration;

        userFolderAvailable = listed;

        // Known from now on: what was read or taken over, and what the categories task read
        // meanwhile of a file that has not changed since. Files that are gone are forgotten.
        std::map<juce::String, KnownCategories> stillKnown;
        for (auto& preset : found)
        {
            const auto path = preset.file.getFullPathName();
            const auto known = knownCategories.find (path);
            if (! preset.categoriesKnown && known != knownCategories.end() && known->second.stamp == preset.stamp)
            {
                preset.categories = known->second.categories;
                preset.categoriesKnown = true;
            }
            if (preset.categoriesKnown)
                stillKnown[path] = { preset.stamp, preset.categories };
            else
                categoriesUnread = true;
        }
        knownCategories = std::move (stillKnown);

        if (userFolderAvailable)
        {
            for (auto& preset : found)
                presets.push_back (Preset::createUserPreset (preset.file.getFullPathName(), preset.name, userDirectory,
                                                             std::move (preset.categories)));
            std::sort (presets.begin(), presets.end(), comparePresets);
        }
        showFavourites();

        for (auto* preset : presets)
        {
            if (preset->kind != userFile)
                continue;
            if (currentFile.isNotEmpty() && preset->path == currentFile)
                currentPreset = preset;
            if (selectedFile.isNotEmpty() && preset->path == selectedFile)
                selectedPreset = preset;
        }
    }

    listUpdated = true;
    if (userFolderAvailable)
        reloadFavourites();

    // The categories past the budget come from the task: a pass once more after every rescan
    // (the first is started by initialise).
    if (categoriesUnread && ! tasks.empty())
        startCategoriesTask();
}

void PresetManager::deleteLegacyUserPreset (const juce::File& file)
{
    // Only the older file of exactly this file's name, as the system finds it: a case twin
    // ("Pad" beside "pad") is another preset. Never the file itself, which it is when the Presets
    // folder leads back to the folder it lies in.
    const auto older = childFile (userDataFolder (""), file.getFileName());
    if (RegularFile::isRegular (older) && ! FileStamp::of (older).isSameFileAs (FileStamp::of (file)))
        older.deleteFile();
}

//==============================================================================
bool PresetManager::refreshListIfChanged()
{
    if (categoriesTaskWaiting)
        startCategoriesTask();

    if (! listChanged.exchange (false))
    {
        if (! favourites.takeStored())
            return false;
        const std::lock_guard<std::mutex> lock (listLock);
        showFavourites();
        listUpdated = true;
        return true;
    }

    sortPresets();
    reloadFavourites();
    listUpdated = true;
    return true;
}

void PresetManager::sortPresets()
{
    const std::lock_guard<std::mutex> lock (listLock);
    std::sort (presets.begin(), presets.end(), comparePresets);
    ++listGeneration;
}

void PresetManager::reloadFavourites()
{
    if (delegate != nullptr)
        delegate->reloadFavourites();
}

bool PresetManager::isListed (const Preset* preset) const
{
    return preset != nullptr && std::find (presets.begin(), presets.end(), preset) != presets.end();
}

//==============================================================================
PresetData PresetManager::readPresetData (const Preset& preset)
{
    auto* parameters = delegate != nullptr ? delegate->getParameterList() : nullptr;
    PresetDocument source;

    switch (preset.kind)
    {
        case PresetKind::defaultState:
        {
            PresetData data;
            data.state = defaultState.createCopy();
            return data;
        }
        case userFile:
        case packFile:
            source = PresetDocument::fromFile (juce::File (preset.path));
            break;
        case archiveEntry:
        {
            std::unique_ptr<juce::InputStream> in (archive != nullptr ? archive->createStreamForEntry (preset.archiveIndex) : nullptr);
            if (in != nullptr)
                source = PresetDocument::fromStream (*in);
            else
                source.error = "The factory archive has no entry for this preset.";
            break;
        }
    }

    auto data = parser->readPreset (defaultState, source.document.get(), parameters);
    if (source.error.isNotEmpty())
        data.error = source.error;
    return data;
}

bool PresetManager::loadPreset (Preset* preset)
{
    if (! isListed (preset))
        return false;

    {
        const std::lock_guard<std::mutex> lock (listLock);
        if (preset == currentPreset)
        {
            selectedPreset = preset;
            return false;
        }
    }

    // Selected only once loaded: the browser shows the selected preset as the loaded one, and
    // its SAVE and DELETE act on it.
    auto data = readPresetData (*preset);
    if (data.error.isNotEmpty())
    {
        lastError = "The preset " + preset->name + " cannot be loaded. " + withoutFolders (data.error, *preset);
        return false;
    }

    if (delegate != nullptr)
        delegate->loadState (data.state);

    modified = false;
    presetChanged = true;
    presetLoaded (preset, data);
    const std::lock_guard<std::mutex> lock (listLock);
    currentPreset = preset;
    selectedPreset = preset;
    return true;
}

Preset* PresetManager::getCurrentPreset() const
{
    const std::lock_guard<std::mutex> lock (listLock);
    return currentPreset;
}

Preset* PresetManager::getSelectedPreset() const
{
    const std::lock_guard<std::mutex> lock (listLock);
    return selectedPreset;
}

juce::String PresetManager::currentPresetName (const juce::String& fallback) const
{
    const std::lock_guard<std::mutex> lock (listLock);
    return currentPreset != nullptr ? currentPreset->name : fallback;
}

juce::String PresetManager::currentPresetFile() const
{
    const std::lock_guard<std::mutex> lock (listLock);
    return currentPreset != nullptr && currentPreset->kind == userFile ? juce::File (currentPreset->path).getFileName() : juce::String();
}

bool PresetManager::selectPresetByName (juce::String name, bool load, const juce::String& fileName)
{
    const auto upper = upperCase (name);
    Preset* preset = nullptr;
    {
        // A host may restore its state on a thread of its own while the timer sorts the list.
        const std::lock_guard<std::mutex> lock (listLock);
        auto found = std::find_if (presets.begin(), presets.end(), [&upper] (const Preset* p) { return p->name == upper; });
        if (found == presets.end())
            return false;
        if (fileName.isNotEmpty())
            if (const auto file = std::find_if (found, presets.end(), [&] (const Preset* p) {
                    return p->name == upper && p->kind == userFile && juce::File (p->path).getFileName() == fileName;
                });
                file != presets.end())
                found = file;

        preset = *found;
        if (! load)
        {
            currentPreset = preset;
            selectedPreset = preset;
        }
    }

    if (load)
        loadPreset (preset);
    return true;
}

std::vector<Preset*> PresetManager::getFilteredPresets()
{
    const auto directoryName = selectedDirectory != nullptr ? selectedDirectory->name : juce::String ("ALL");
    const auto search = upperCase (searchText);

    auto inCategories = [this] (const Preset* p) {
        if (selectedCategories.empty())
            return true;
        for (const auto& category : p->categories)
            if (std::find (selectedCategories.begin(), selectedCategories.end(), category) != selectedCategories.end())
                return true;
        return false;
    };

    std::vector<Preset*> result;
    const std::lock_guard<std::mutex> lock (listLock);
    for (auto* preset : presets)
        if (preset->isListedUnder (directoryName) && inCategories (preset)
            && (search.isEmpty() || upperCase (preset->name).contains (search)))
            result.push_back (preset);
    return result;
}

std::vector<juce::String> PresetManager::getCategories (Preset* preset)
{
    if (preset == nullptr)
        return {};
    {
        const std::lock_guard<std::mutex> lock (listLock);
        if (preset->kind != userFile)
            return preset->categories;
    }

    // SAVE writes what this gives and must not drop categories it never read, nor write back
    // those of a file that has been replaced since it was listed (renamed over by another, say).
    // A file that went (moved into the Presets folder by another instance or by the user, renamed,
    // deleted), or that does not read as a preset just now, keeps what the list shows.
    const juce::File file (preset->path);
    const auto stamp = FileStamp::of (file);
    {
        const std::lock_guard<std::mutex> lock (listLock);
        const auto known = knownCategories.find (preset->path);
        const bool unchanged = known != knownCategories.end() && known->second.stamp == stamp;
        if (unchanged)
            preset->categories = known->second.categories;
        if (unchanged || ! stamp.valid)
            return preset->categories;
    }
    auto listing = listFile (file);
    const std::lock_guard<std::mutex> lock (listLock);
    if (! listing.isPreset)
        return preset->categories;
    knownCategories[preset->path] = { stamp, listing.categories };
    preset->categories = listing.categories;
    return listing.categories;
}

//==============================================================================
bool PresetManager::saveUserPreset (juce::String typedName, std::vector<juce::String> categories)
{
    const auto check = checkUserPresetName (typedName, juce::String (extension));
    if (! check.isValid())
    {
        lastError = check.error;
        return false;
    }

    const auto folder = userPresetsFolder();
    if (folder == juce::File())
    {
        lastError = "The user preset folder cannot be made.";
        return false;
    }

    // Overwriting keeps the preset's own file, whatever case its name was typed in before; of two
    // files whose names differ only in case (copied in from elsewhere), the one loaded now.
    const auto upperName = upperCase (check.name);
    auto target = childFile (folder, check.name + "." + juce::String (extension));
    const Preset* overwritten = nullptr;
    for (const auto* preset : presets)
        if (preset->kind == userFile && preset->name == upperName && juce::File (preset->path).getParentDirectory() == folder
            && (overwritten == nullptr || preset == currentPreset))
            overwritten = preset;
    if (overwritten != nullptr)
        target = juce::File (overwritten->path);

    return writeUserPreset (target, upperName, std::move (categories));
}

bool PresetManager::saveOverUserPreset (Preset* preset)
{
    if (! isListed (preset) || preset->kind != userFile)
    {
        lastError = "Only a user preset can be saved over.";
        return false;
    }

    // The file the preset was listed from, by its path: its name was never typed here, and may
    // be any name the file system holds. Only a file of the Presets folder, or an older one
    // beside it, which moves into the folder under its own file name.
    const auto folder = userPresetsFolder();
    const juce::File file (preset->path);
    if (folder == juce::File())
    {
        lastError = "The user preset folder cannot be made.";
        return false;
    }
    if (file.getParentDirectory() != folder && file.getParentDirectory() != folder.getParentDirectory())
    {
        lastError = "The preset " + preset->name + " lies outside the user preset folder and cannot be saved over.";
        return false;
    }
    return writeUserPreset (childFile (folder, file.getFileName()), preset->name, getCategories (preset));
}

bool PresetManager::writeUserPreset (const juce::File& target, const juce::String& upperName, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
    {
        lastError = "There is no parameter state to save.";
        return false;
    }

    std::unique_ptr<juce::XmlElement> xml (parser->writePreset (delegate->copyState(), delegate->getParameterList(), categories));

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    // A state restored from a host may hold more than a preset file may (children the plug-in
    // does not know, text that grows when written): a file that would not read back is not saved.
    const auto readBack = PresetDocument::fromBytes (text.getData(), text.getDataSize());
    if (readBack.document == nullptr)
    {
        lastError = "The preset " + upperName + " cannot be saved. " + readBack.error;
        return false;
    }

    // A failed write leaves the previous file as it was and no partial file behind.
    FileStamp written;
    if (! AtomicFile::replace (target, text.getData(), text.getDataSize(), &written))
    {
        lastError = "The preset " + upperName + " cannot be written to the user preset folder.";
        return false;
    }

    // What was just written is known as it reads back, however soon the file is written again:
    // two saves within one tick of the clock, at the same size, look alike on disk.
    {
        const std::lock_guard<std::mutex> lock (listLock);
        knownCategories[target.getFullPathName()] = { written, PresetListing::fromDocument (readBack.document.get()).categories };
    }

    deleteLegacyUserPreset (target);
    loadUserPresets();

    // The saved preset becomes current, loaded back from its file, even when a factory preset
    // bears the same name.
    const auto saved = std::find_if (presets.begin(), presets.end(), [&target] (const Preset* p) {
        return p->kind == userFile && p->path == target.getFullPathName();
    });
    if (saved != presets.end())
    {
        {
            const std::lock_guard<std::mutex> lock (listLock);
            if (currentPreset == *saved)
                currentPreset = nullptr;
        }
        loadPreset (*saved);
    }
    return true;
}

bool PresetManager::deleteUserPreset (Preset* preset)
{
    if (! isListed (preset) || preset->kind != userFile)
    {
        lastError = "Only a user preset can be deleted.";
        return false;
    }

    const auto folder = userPresetsFolder();
    const juce::File file (preset->path);
    if (folder == juce::File() || file.getParentDirectory() != folder)
    {
        lastError = "The preset " + preset->name + " lies outside the user preset folder and cannot be deleted here.";
        return false;
    }
    if (! file.existsAsFile())
    {
        lastError = "The preset " + preset->name + " no longer exists: its file " + file.getFileName() + " was moved or deleted.";
        return false;
    }

    if (! file.deleteFile())
    {
        lastError = "The preset " + preset->name + " cannot be deleted: its file " + file.getFileName() + " could not be removed.";
        return false;
    }

    // The star of a preset that is gone is dropped, unless another file still bears its name.
    const auto line = Favourites::lineOf (*preset);
    deleteLegacyUserPreset (file);
    loadUserPresets();
    bool gone = false;
    {
        const std::lock_guard<std::mutex> lock (listLock);
        currentPreset = nullptr;
        selectedPreset = nullptr;
        gone = std::none_of (presets.begin(), presets.end(), [&line] (const Preset* p) { return Favourites::lineOf (*p) == line; });
    }
    if (gone)
        storeFavourite (line, false);
    return true;
}

//==============================================================================
void PresetManager::showFavourites()
{
    const auto starred = favourites.starred();
    for (auto* preset : presets)
    {
        preset->setFavourite (false);
        if (starred.count (Favourites::lineOf (*preset)) > 0)
            preset->setFavourite (true);
    }
}

void PresetManager::storeFavourite (const juce::String& line, bool on)
{
    const auto action = favourites.act (line, on);
    {
        const std::lock_guard<std::mutex> lock (listLock);
        showFavourites();
    }
    if (delegate != nullptr)
        delegate->storeFavourite (action);
}

void PresetManager::setFavourite (Preset* preset, bool on)
{
    if (preset != nullptr)
        storeFavourite (Favourites::lineOf (*preset), on);
}

void PresetManager::parseFavourites (juce::String text, std::optional<juce::uint64> version, const juce::String& clicks)
{
    favourites.read ({ text, clicks }, version);
    const std::lock_guard<std::mutex> lock (listLock);
    showFavourites();
}

void PresetManager::favouritesStored (const juce::String& text, juce::uint64 version, const std::vector<juce::uint64>& tags,
                                      const juce::String& clicks)
{
    favourites.stored ({ text, clicks }, version, tags);
}

//==============================================================================
PresetListing PresetManager::listFile (const juce::File& file)
{
    return PresetListing::fromFile (file);
}

void PresetManager::scanCategories()
{
    for (size_t i = 0; running; ++i)
    {
        juce::String path;
        bool user = false;
        juce::uint64 generation = 0;
        {
            const std::lock_guard<std::mutex> lock (listLock);
            if (i >= presets.size())
            {
                // A rescan during the pass may have listed what it went past.
                if (! categoriesPassAgain)
                {
                    categoriesTaskRunning = false;
                    return;
                }
                categoriesPassAgain = false;
                i = 0;
                if (presets.empty())
                    continue;
            }
            if (presets[i]->kind != archiveEntry)
                path = presets[i]->path;
            user = presets[i]->kind == userFile;
            generation = listGeneration;
        }

        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        {
            const juce::File file (path);
            const auto stamp = FileStamp::of (file);
            std::optional<std::vector<juce::String>> categories;
            if (user)
            {
                const std::lock_guard<std::mutex> lock (listLock);
                if (const auto known = knownCategories.find (path); known != knownCategories.end() && known->second.stamp == stamp)
                    categories = known->second.categories;
            }
            if (! categories.has_value())
                categories = listFile (file).categories;

            // Known, and written into the preset, only while the list is as it was when the
            // preset was taken from it: a rescan or re-sort since may have put another preset in
            // its place, and this one would be left with none. Then the pass goes again.
            const std::lock_guard<std::mutex> lock (listLock);
            if (generation != listGeneration)
            {
                categoriesPassAgain = true;
            }
            else
            {
                if (user)
                    knownCategories[path] = { stamp, *categories };
                if (presets[i]->categories != *categories)
                    presets[i]->categories = std::move (*categories);
            }
        }

        juce::Thread::sleep (4);
    }

    const std::lock_guard<std::mutex> lock (listLock);
    categoriesTaskRunning = false;
}
