#pragma once

// Where preset files live on disk.
//
// The user chain is <documents>/VORKAL/VORKAL Brimtal[/sub]; every call makes the levels that
// are missing, so scanning, saving and deleting user presets create the folders. The shared
// chain (<common application data>/VORKAL/VORKAL Brimtal/sub) would hold factory packs on disk;
// this product reads its factory presets from the embedded archive, so the shared chain is only
// looked up, never created.

#include <juce_core/juce_core.h>

// The user's documents or desktop folder (or another of JUCE's special locations). On Linux the
// first two come from ~/.config/user-dirs.dirs as JUCE reads it, but that file is read only when
// it is a regular file of sane size, without waiting: anything else there gives ~/Documents or
// ~/Desktop.
juce::File userFolder (juce::File::SpecialLocationType type);

// True when the path exists (as a folder or as a file), or when it could be created as a folder.
bool ensureDirectory (const juce::File& folder);

// The user folder, or an empty juce::File when a level cannot be made.
juce::File userDataFolder (const juce::String& sub);

// The shared folder when it exists, otherwise an empty juce::File.
juce::File sharedDataFolder (const juce::String& sub);

// The file of that name inside the folder, the name taken as it stands: juce::File::getChildFile
// reads a leading "~" as a home folder and "..", "." and separators as a path, so a preset named
// "~raw" would be looked for, or saved, elsewhere.
juce::File childFile (const juce::File& folder, const juce::String& name);

// What listing a folder does with the temporary files of saves killed midway (AtomicFile's, never
// listed): in the user Presets folder, where saves write, those older than ten minutes are
// removed as it is listed, so they do not pile up there for good.
enum class SaveLeftovers
{
    kept,
    removed
};

// Removes from a folder what saves killed midway left there over ten minutes ago, as listing the
// Presets folder does: for the settings folder, which is never listed.
void removeSaveLeftoversIn (const juce::File& folder);

// The regular files of a folder (not of its subfolders) whose names end in "." + extension, in
// any case, hidden files left out, sorted by path.
juce::Array<juce::File> presetFilesIn (const juce::File& folder, const juce::String& extension,
                                       SaveLeftovers leftovers = SaveLeftovers::kept);

// The folders inside a folder, sorted by path.
juce::Array<juce::File> subfoldersOf (const juce::File& folder);
