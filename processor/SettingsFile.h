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
// Saving follows juce::PropertiesFile: `millisecondsBeforeSaving` after a change, at once with
// saveIfNeeded(), and when the object goes; the file is replaced as a whole (written beside it,
// then renamed). Thread-safe as juce::PropertySet is: every access holds its lock.

#include <juce_data_structures/juce_data_structures.h>

class SettingsFile : public juce::PropertySet,
                     private juce::Timer
{
public:
    static constexpr size_t maximumBytes = 1 << 20;
    static constexpr int maximumValues = 256;

    // Reads the file, when it is there and readable.
    SettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options);
    ~SettingsFile() override;

    const juce::File& getFile() const noexcept { return file; }

    // Reads the file again; its values replace those of the same keys (others are kept, as in
    // juce::PropertiesFile). False, changing nothing, when the file cannot be read as settings.
    bool reload();

    bool save();
    bool saveIfNeeded();
    bool needsToBeSaved() const;
    void setNeedsToBeSaved (bool needsToBeSaved);

    // The values a settings file holds, or why it holds none that may be read (the end of a
    // sentence: "is not UTF-8 text"). No file, an empty one and one that cannot be opened hold
    // no values and no error.
    struct Contents
    {
        juce::StringPairArray values { false }; // keys compared case by case, as the plug-in's options say
        juce::String error;
    };
    static Contents read (const juce::File& file);

private:
    void propertyChanged() override;
    void timerCallback() override;

    const juce::File file;
    const juce::PropertiesFile::Options options;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};

// Why the settings file must not be read ("The settings file is not UTF-8 text."); empty when
// it may, or when there is no file.
juce::String checkSettingsFile (const juce::File& file);

// Moves the settings file aside, to a sibling named after it with ".unreadable" added (or a free
// variant of that name), so that what it held is kept while a fresh file takes its place. True
// when it was moved.
bool setAsideSettingsFile (const juce::File& file);
