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
// and takes the place of no earlier one. When it cannot be moved, nothing is written and the
// values live on in memory. The writer keeps to the reader's limits, so whatever it writes reads
// back: at a limit the owner's own keys are kept, most important first, and the others dropped.
//
// Saving follows juce::PropertiesFile: `millisecondsBeforeSaving` after a change, at once with
// saveIfNeeded(), and when the object goes; a save is all or nothing (AtomicFile), and one that
// fails leaves the values waiting for the next. Thread-safe as juce::PropertySet is: every access
// holds its lock.

#include <juce_data_structures/juce_data_structures.h>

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

    // Takes the file's values in place of those held here, when the file reads whole and no
    // change made here waits to be saved. False, changing nothing, otherwise: there is nothing
    // to read, the file cannot be read, or what is held here is newer.
    bool reload();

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
        notAFile    // a folder, pipe, socket or device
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

    juce::MemoryBlock writtenForm();
    bool keepWhatCannotBeRead() const;

    const juce::File file;
    const juce::PropertiesFile::Options options;
    const juce::StringArray ownKeys;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
