// The settings file against juce::PropertiesFile: each reads what the other writes, in every form
// JUCE has; and what cannot be read safely is refused with its reason.

#include "processor/SettingsFile.h"

#include "juce/TemporaryHome.h"
#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::PropertiesFile::Options optionsFor (juce::PropertiesFile::StorageFormat format)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Test";
    options.storageFormat = format;
    options.millisecondsBeforeSaving = -1;
    options.ignoreCaseOfKeyNames = false;
    return options;
}

const juce::StringPairArray& expectedValues()
{
    static const auto values = [] {
        juce::StringPairArray v (false);
        v.set ("favourites", "MOTION/PULSE\nUSER/MY <SOUND> & \"MORE\"\n");
        v.set ("pluginName", "VORKAL Brimtal");
        v.set ("Unicode", juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"));
        v.set ("unicode", "another key, by case");
        return v;
    }();
    return values;
}

std::string bytesOf (const juce::MemoryBlock& block)
{
    return { static_cast<const char*> (block.getData()), block.getSize() };
}
} // namespace

TEST (SettingsFile, ReadsAndWritesWhatJucesPropertiesFileDoes)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");

    for (const auto format : { juce::PropertiesFile::storeAsCompressedBinary, juce::PropertiesFile::storeAsBinary,
                               juce::PropertiesFile::storeAsXML })
    {
        SCOPED_TRACE ((int) format);
        file.deleteFile();
        {
            juce::PropertiesFile written (file, optionsFor (format));
            written.getAllProperties().addArray (expectedValues());
            ASSERT_TRUE (written.save());
        }
        SettingsFile read (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
        EXPECT_EQ (read.getAllProperties(), expectedValues()) << read.getAllProperties().getDescription();
    }

    for (const auto format : { juce::PropertiesFile::storeAsCompressedBinary, juce::PropertiesFile::storeAsBinary })
    {
        SCOPED_TRACE ((int) format);
        file.deleteFile();
        {
            SettingsFile written (file, optionsFor (format));
            written.getAllProperties().addArray (expectedValues());
            ASSERT_TRUE (written.save());
        }
        juce::PropertiesFile read (file, optionsFor (format));
        EXPECT_EQ (read.getAllProperties(), expectedValues());
    }
}

TEST (SettingsFile, WhatCannotBeReadSafelyIsRefusedWithItsReason)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");

    auto binary = [] (const char* magic, const std::string& values, int count) {
        juce::MemoryOutputStream out;
        out.write (magic, 4);
        juce::MemoryOutputStream plain;
        plain.writeInt (count);
        plain.write (values.data(), values.size());
        if (std::string (magic) == "CPRP")
        {
            juce::GZIPCompressorOutputStream zipped (out, 9);
            zipped.write (plain.getData(), plain.getDataSize());
        }
        else
            out.write (plain.getData(), plain.getDataSize());
        return bytesOf (out.getMemoryBlock());
    };
    std::string manyValues;
    for (int i = 0; i <= SettingsFile::maximumValues; ++i)
        manyValues += "k" + std::to_string (i) + std::string ("\0v", 2) + std::string (1, '\0');

    const struct
    {
        const char* what;
        std::string bytes;
        const char* reason; // empty: read, holding no values
    } cases[] = {
        { "an empty file", "", "" },
        { "plain text", "favourites = MOTION/PULSE", "is not valid XML" },
        { "another root", "<?xml version=\"1.0\"?><VALUES/>", "holds no settings" },
        { "a document type", "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>", "document type" },
        { "nesting named by digits", "<PROPERTIES>" + juce::String::repeatedString ("<1>", 30000).toStdString(), "no element name" },
        { "an entity", "<PROPERTIES><VALUE name=\"a\" val=\"&a;\"/></PROPERTIES>", "five entities" },
        { "binary values not UTF-8", binary ("PROP", "favourites" + std::string (1, '\0') + overlongForms (4), 1), "not UTF-8 text" },
        { "compressed values not UTF-8", binary ("CPRP", "favourites" + std::string (1, '\0') + overlongForms (4), 1), "not UTF-8 text" },
        { "too many values", binary ("PROP", manyValues, 100000), "more than 256 values" },
        { "a compressed megabyte and more", binary ("CPRP", std::string (2 << 20, 'x'), 1), "more than 1 MiB of values" },
        { "more than a megabyte", "<PROPERTIES>" + std::string (1 << 20, ' ') + "</PROPERTIES>", "larger than 1 MiB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.deleteFile();
        SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
        settings.setValue ("kept", "yes");
        ASSERT_TRUE (settings.save());

        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        const auto contents = SettingsFile::read (file);
        const bool readable = juce::String (c.reason).isEmpty();
        EXPECT_TRUE (readable ? contents.error.isEmpty() : contents.error.contains (c.reason)) << contents.error;
        EXPECT_EQ (contents.values.size(), 0);
        EXPECT_EQ (checkSettingsFile (file).isEmpty(), readable);

        // What the instance holds stays when its file turns unreadable.
        EXPECT_EQ (settings.reload(), readable);
        EXPECT_EQ (settings.getValue ("kept"), "yes");
    }

    // A pipe is never opened, a missing file holds nothing.
    file.deleteFile();
    EXPECT_TRUE (SettingsFile::read (file).error.isEmpty());
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (SettingsFile::read (file).error, "is not a regular file");
}
