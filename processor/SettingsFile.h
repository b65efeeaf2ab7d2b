#pragma once

// The per-user settings file (favourites, the plug-in's name). It lies in the user's folder,
// where anything may write it, so it is read here and never by JUCE: juce::PropertiesFile makes
// a juce::String of every key and value without looking at the bytes, parses the XML form with
// juce::XmlDocument (which loads any file a DOCTYPE names), and sets its values one by one with
// a search through those already set. This reads the forms juce::PropertiesFile writes and
// reads (compressed binary, plain binary, XML) and writes the same files it writes, so files
// of earlier versions still read and these read in them; but only a regular file of at most
// 1 MiB, holding at most 1 MiB of values and `maximumValues` of them, in strict UTF-8, and XML
// only through the strict reader (StrictXmlReader, no document type).
//
// A file is read whole and exactly, or not at all: a damaged one (a broken or cut stream, a count
// that does not match its values, bytes left over, anything over a limit) is never taken for a
// shorter valid one. What cannot be read (damaged, another user's, not a file) is never written
// over or deleted: a save first moves it aside in the same folder, under a name that says why
// and takes the place of no earlier one, and only then judges what it moved, so that a whole
// file another writer put there meanwhile is put back, not kept aside. The same damaged bytes
// are kept once. When the file cannot be moved, nothing is written and the values live on in
// memory. The writer keeps to the reader's limits, so whatever it writes reads back: at a limit
// the owner's own keys are kept, most important first, and the others dropped.
//
// Every instance of the plug-in shares the file, so a save writes this object's own changes, not
// its copy of the values: under the settings file's lock (SettingsFileLock) it reads the file,
// sets and removes the keys changed here since the file was last read or written, and writes.
// store() changes values within that same step, for a value that several writers change in
// parts (the favourites). The lock is tried once, never waited for: a lock held elsewhere, or a
// passing failure (out of descriptors or memory), leaves the changes waiting for the next save,
// and nothing is set aside or written meanwhile. The plug-in itself saves through the process's
// SettingsStore, off the message thread, which tries again until the change is stored.
//
// Saving follows juce::PropertiesFile: `millisecondsBeforeSaving` after a change, at once with
// saveIfNeeded(), and when the object goes; a save is all or nothing (AtomicFile), and one that
// fails leaves the values waiting for the next. Thread-safe as juce::PropertySet is: every access
// holds its lock.

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>

class SettingsFile : public juce::PropertySet,
                     private juce::Timer
{
public:
    static constexpr size_t maximumBytes = 1 << 20;
    static constexpr int maximumValues = 256;

    // Reads the file, when it is there and readable. `ownKeys` are the owner's keys, most
    // important first: kept where the file's limits leave no room for every value.
    SettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options, juce::StringArray ownKeys = {});
    ~SettingsFile() override;

    const juce::File& getFile() const noexcept { return file; }

    // Takes the file's values in place of those held here, when the file reads whole; changes
    // made here and not yet saved stay, on top of them. False, changing nothing, when there is
    // nothing to read or the file cannot be read.
    bool reload();

    // How a store ended; on any but `stored` nothing was written or set aside.
    enum class Outcome
    {
        stored,
        busy,     // another writer holds the lock
        notNow,   // a passing failure (out of descriptors or memory), or a write that failed (a
                  // full disk): the same store may succeed later
        tooLarge, // the values cannot be written whole within the reader's limits
        refused,  // the folder cannot be changed: made, locked, or the unreadable file set aside
        readOnly  // the folder cannot be written: read-only, or not the user's
    };

    // Reads the file, applies the changes made here and then `change`, and writes the result, as
    // one step under the lock, which is tried once.
    Outcome store (const std::function<void (juce::StringPairArray& values)>& change);
    bool update (const std::function<void (juce::StringPairArray& values)>& change) { return store (change) == Outcome::stored; }

    bool save();
    bool saveIfNeeded();
    bool needsToBeSaved() const;
    void setNeedsToBeSaved (bool needsToBeSaved);

    // What stands at a settings file's place.
    enum class Condition
    {
        readable,   // read whole
        missing,    // no file, or an empty one: nothing to read and nothing to keep
        damaged,    // bytes that are not whole settings
        unreadable, // cannot be opened or read (another user's file, a read error)
        notAFile,   // a folder, pipe, socket or device
        notNow      // not read just now (out of descriptors or memory): nothing is known of it
    };

    // The values a settings file holds, or why it holds none that may be read (the end of a
    // sentence: "is not UTF-8 text").
    struct Contents
    {
        juce::StringPairArray values { false }; // keys compared case by case, as the plug-in's options say
        Condition condition = Condition::missing;
        juce::String error;
    };
    static Contents read (const juce::File& file);
    static Contents read (const void* bytes, size_t size);

private:
    void propertyChanged() override;
    void timerCallback() override;

    // What a save writes for the values, and the values it holds, which read back as they are.
    struct WrittenForm
    {
        juce::MemoryBlock bytes;
        juce::StringPairArray values;
    };
    std::optional<WrittenForm> writtenForm (const juce::StringPairArray& all) const;

    void applyChangesTo (juce::StringPairArray& values);

    enum class SetAside
    {
        done,     // moved aside, or its bytes were kept already: the place is free
        readable, // what was moved reads whole after all: it is back in its place
        notNow,   // what was moved could not be judged just now: it is back in its place
        failed    // it cannot be moved
    };
    SetAside keepWhatCannotBeRead (Condition condition) const;

    const juce::File file;
    const juce::PropertiesFile::Options options;
    const juce::StringArray ownKeys;
    bool needsWriting = false;
    juce::StringPairArray valuesOnDisk { false }; // as last read from or written to the file

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
