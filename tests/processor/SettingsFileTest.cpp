// The settings file against juce::PropertiesFile: each reads what the other writes, in every form
// JUCE has; and what cannot be read safely is refused with its reason.

#include "processor/SettingsFile.h"
#include "processor/SettingsFileLock.h"
#include "processor/SettingsStore.h"

#include "presets/AtomicFile.h"

#include "juce/ForeignFiles.h"
#include "juce/TemporaryHome.h"
#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return bytesOf (block);
}

using Condition = SettingsFile::Condition;

// `count` values "k0" = "v0"..., after the given ones.
juce::StringPairArray valuesOf (int count, std::initializer_list<std::pair<const char*, const char*>> first = {})
{
    juce::StringPairArray values (false);
    for (const auto& [key, value] : first)
        values.set (key, value);
    for (int i = 0; values.size() < count; ++i)
        values.set ("k" + juce::String (i), "v" + juce::String (i));
    return values;
}

// What JUCE's own juce::PropertiesFile writes for the values.
std::string writtenByJuce (const juce::StringPairArray& values, juce::PropertiesFile::StorageFormat format)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("juce.settings");
    juce::PropertiesFile written (file, optionsFor (format));
    written.getAllProperties().addArray (values);
    EXPECT_TRUE (written.save());
    return bytesOf (file);
}

// The binary form of a count and the given bytes after it, compressed or plain.
std::string binary (const char* magic, const std::string& values, int count)
{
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
}

std::string pairs (int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "k" + std::to_string (i) + std::string ("\0v", 2) + std::string (1, '\0');
    return bytes;
}

juce::Array<juce::File> setAside (const juce::File& file)
{
    auto all = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + ".*");
    all.sort();
    return all;
}

// Writes past `bytes` fail, as on a full disk (also for root).
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes) : oldHandler (std::signal (SIGXFSZ, SIG_IGN))
    {
        getrlimit (RLIMIT_FSIZE, &old);
        auto tiny = old;
        tiny.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &tiny);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, oldHandler);
    }

private:
    rlimit old {};
    void (*oldHandler) (int);
};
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

TEST (SettingsFile, AFileIsReadWholeOrItIsDamaged)
{
    const auto hundredAndOne = writtenByJuce (valuesOf (101, { { "favourites", "MOTION/PULSE\n" } }), juce::PropertiesFile::storeAsCompressedBinary);
    auto flipped = hundredAndOne;
    for (size_t i = flipped.size() / 2; i < flipped.size() / 2 + 8; ++i)
        flipped[i] = (char) ~flipped[i];

    std::string manyXmlValues = "<PROPERTIES>";
    for (int i = 0; i <= SettingsFile::maximumValues; ++i)
        manyXmlValues += "<VALUE name=\"k" + std::to_string (i) + "\" val=\"v\"/>";
    manyXmlValues += "</PROPERTIES>";

    const struct
    {
        const char* what;
        std::string bytes;
        Condition condition;
        const char* reason;
    } cases[] = {
        { "the most values, compressed", writtenByJuce (valuesOf (SettingsFile::maximumValues), juce::PropertiesFile::storeAsCompressedBinary), Condition::readable, "" },
        { "the most values, as XML", writtenByJuce (valuesOf (SettingsFile::maximumValues), juce::PropertiesFile::storeAsXML), Condition::readable, "" },
        { "an empty file", "", Condition::missing, "" },
        { "plain text", "favourites = MOTION/PULSE", Condition::damaged, "is not valid XML" },
        { "another root", "<?xml version=\"1.0\"?><VALUES/>", Condition::damaged, "holds no settings" },
        { "a document type", "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>", Condition::damaged, "document type" },
        { "nesting named by digits", "<PROPERTIES>" + juce::String::repeatedString ("<1>", 30000).toStdString(), Condition::damaged, "no element name" },
        { "an entity", "<PROPERTIES><VALUE name=\"a\" val=\"&a;\"/></PROPERTIES>", Condition::damaged, "five entities" },
        { "too many values as XML", manyXmlValues, Condition::damaged, "more than 256 values" },
        { "binary values not UTF-8", binary ("PROP", "favourites" + std::string (1, '\0') + overlongForms (4) + std::string (1, '\0'), 1), Condition::damaged, "not UTF-8 text" },
        { "compressed values not UTF-8", binary ("CPRP", "favourites" + std::string (1, '\0') + overlongForms (4) + std::string (1, '\0'), 1), Condition::damaged, "not UTF-8 text" },
        { "too many values", binary ("PROP", pairs (SettingsFile::maximumValues + 1), SettingsFile::maximumValues + 1), Condition::damaged, "more than 256 values" },
        { "a compressed megabyte and more", binary ("CPRP", std::string (2 << 20, 'x'), 1), Condition::damaged, "more than 1 MiB of values" },
        { "more than a megabyte", "<PROPERTIES>" + std::string (1 << 20, ' ') + "</PROPERTIES>", Condition::damaged, "larger than 1 MiB" },
        { "eight bytes flipped in a compressed stream", flipped, Condition::damaged, "broken, cut short" },
        { "a compressed stream cut short", hundredAndOne.substr (0, hundredAndOne.size() - 10), Condition::damaged, "broken, cut short" },
        { "bytes after a compressed stream", hundredAndOne + "extra", Condition::damaged, "followed by other bytes" },
        { "a negative count", binary ("PROP", pairs (2), -1), Condition::damaged, "negative number" },
        { "a count larger than the values", binary ("CPRP", pairs (2), 3), Condition::damaged, "fewer values" },
        { "the last value without its end", binary ("PROP", pairs (2).substr (0, pairs (2).size() - 1), 2), Condition::damaged, "fewer values" },
        { "bytes left over", binary ("PROP", pairs (2), 1), Condition::damaged, "more than its values" },
        { "no count", "PROP", Condition::damaged, "before its number" },
    };

    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.deleteFile();
        SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
        settings.setValue ("kept", "yes");
        ASSERT_TRUE (settings.save());

        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        const auto contents = SettingsFile::read (file);
        EXPECT_EQ (contents.condition, c.condition);
        EXPECT_TRUE (contents.error.contains (c.reason)) << contents.error;
        EXPECT_EQ (contents.error.isEmpty(), juce::String (c.reason).isEmpty());
        if (c.condition == Condition::readable)
            EXPECT_EQ (contents.values.size(), SettingsFile::maximumValues);
        else
            EXPECT_EQ (contents.values.size(), 0);

        // What the instance holds stays unless the file reads whole, and then is the file's.
        EXPECT_EQ (settings.reload(), c.condition == Condition::readable);
        EXPECT_EQ (settings.getValue ("kept"), c.condition == Condition::readable ? "" : "yes");
    }

    // A pipe is never opened, a missing file holds nothing.
    file.deleteFile();
    EXPECT_EQ (SettingsFile::read (file).condition, Condition::missing);
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (SettingsFile::read (file).condition, Condition::notAFile);
}

TEST (SettingsFile, ReloadingTakesTheFilesValuesInPlaceOfThoseHeld)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    auto writeFile = [&] (const juce::StringPairArray& values) {
        const auto bytes = writtenByJuce (values, juce::PropertiesFile::storeAsCompressedBinary);
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    };

    writeFile (valuesOf (200));
    SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
    ASSERT_EQ (settings.getAllProperties().size(), 200);

    // Another program's file of as many values under other keys: no more than it holds.
    juce::StringPairArray others (false);
    for (int i = 0; i < 200; ++i)
        others.set ("other" + juce::String (i), "o");
    writeFile (others);
    EXPECT_TRUE (settings.reload());
    EXPECT_EQ (settings.getAllProperties(), others);

    // A change not yet saved is newer than the file, and stays on top of what it holds.
    settings.setValue ("favourites", "MOTION/PULSE\n");
    writeFile (valuesOf (1));
    EXPECT_TRUE (settings.reload());
    EXPECT_EQ (settings.getAllProperties(), valuesOf (2, { { "k0", "v0" }, { "favourites", "MOTION/PULSE\n" } }));
    EXPECT_TRUE (settings.needsToBeSaved());
}

TEST (SettingsFile, WhatIsWrittenKeepsToTheReadersLimitsAndReadsBack)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    const juce::StringArray own { "favourites", "pluginName" };
    const juce::String favourites ("MOTION/PULSE\nUSER/MY PAD\n");

    const struct
    {
        const char* what;
        juce::StringPairArray before; // in the file when the instance starts
        int expectedValues;
    } cases[] = {
        { "a file of the most values, and one more of the owner's", valuesOf (SettingsFile::maximumValues, { { "favourites", "MOTION/PULSE\n" } }), SettingsFile::maximumValues },
        { "a file of the most values as XML", valuesOf (SettingsFile::maximumValues), SettingsFile::maximumValues },
        { "an unknown value of almost a megabyte", valuesOf (3, { { "big", std::string ((1 << 20) - 40, 'x').c_str() } }), 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bytes = writtenByJuce (c.before, juce::String (c.what).contains ("XML") ? juce::PropertiesFile::storeAsXML
                                                                                         : juce::PropertiesFile::storeAsCompressedBinary);
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        {
            SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary), own);
            ASSERT_EQ (settings.getAllProperties().size(), c.before.size());
            settings.setValue ("favourites", favourites);
            settings.setValue ("pluginName", "VORKAL Brimtal");
            EXPECT_TRUE (settings.save());
        }

        // Read back whole: the owner's values kept, others dropped to make room.
        const auto after = SettingsFile::read (file);
        EXPECT_EQ (after.condition, Condition::readable) << after.error;
        EXPECT_EQ (after.values.size(), c.expectedValues);
        EXPECT_EQ (after.values["favourites"], favourites);
        EXPECT_EQ (after.values["pluginName"], "VORKAL Brimtal");
        EXPECT_TRUE (setAside (file).isEmpty());
    }

    // Values of the owner's own that can never read back are not written at all.
    file.deleteFile();
    SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary), own);
    settings.setValue ("favourites", juce::String::repeatedString ("MOTION/PULSE\n", 100000));
    EXPECT_FALSE (settings.save());
    EXPECT_FALSE (file.exists());
}

TEST (SettingsFile, WhatCannotBeReadIsSetAsideOnceAndNeverWrittenOver)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    const auto options = optionsFor (juce::PropertiesFile::storeAsCompressedBinary);
    const std::string damaged = "<PROPERTIES><VALUE name=\"favourites\" val=\"MOTION/PULSE",
                      otherDamage = binary ("PROP", pairs (2), 5);

    auto saveOver = [&] (const std::string& bytes) {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        SettingsFile settings (file, options);
        settings.setValue ("favourites", "NEW/ONE\n");
        EXPECT_TRUE (settings.save());
        EXPECT_EQ (SettingsFile::read (file).values["favourites"], "NEW/ONE\n");
    };

    // Kept byte for byte under a name that says why; the same bytes only once; other bytes
    // beside them, never in their place.
    saveOver (damaged);
    saveOver (damaged);
    saveOver (otherDamage);
    const auto aside = setAside (file);
    ASSERT_EQ (aside.size(), 2);
    EXPECT_EQ (aside[0].getFileName(), "test.settings.damaged");
    EXPECT_EQ (bytesOf (aside[0]), damaged);
    EXPECT_EQ (aside[1].getFileName(), "test.settings.damaged-2");
    EXPECT_EQ (bytesOf (aside[1]), otherDamage);

    // A folder in the file's place is moved aside whole.
    ASSERT_TRUE (file.deleteFile() && file.createDirectory() && file.getChildFile ("inside").replaceWithText ("x"));
    {
        SettingsFile settings (file, options);
        settings.setValue ("favourites", "NEW/ONE\n");
        EXPECT_TRUE (settings.save());
    }
    EXPECT_EQ (file.getSiblingFile ("test.settings.not-a-file").getChildFile ("inside").loadFileAsString(), "x");
    EXPECT_EQ (SettingsFile::read (file).condition, Condition::readable);
}

// A file the user may not read (another user's): moved aside as it is when the folder allows,
// left alone when it does not; the instance's values live on in memory either way.
TEST (SettingsFile, AFileTheUserCannotReadIsNeverWrittenOver)
{
    for (const bool folderChangeable : { true, false })
    {
        SCOPED_TRACE (folderChangeable ? "a folder of the user's" : "a folder the user cannot change");
        TemporaryHome home;
        const auto folder = home.folder.getChildFile ("settings");
        const auto file = folder.getChildFile ("test.settings");
        ASSERT_TRUE (folder.createDirectory());
        const auto original = writtenByJuce (valuesOf (3, { { "favourites", "MOTION/PULSE\n" } }), juce::PropertiesFile::storeAsCompressedBinary);
        ASSERT_TRUE (file.replaceWithData (original.data(), original.size()));

        {
            ForeignFiles foreign (home.folder);
            foreign.makeUnreadable (file);
            if (! folderChangeable)
                foreign.makeUnchangeable (folder);
            foreign.actAsUser();

            EXPECT_EQ (SettingsFile::read (file).condition, Condition::unreadable);
            SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
            settings.setValue ("favourites", "NEW/ONE\n");
            EXPECT_EQ (settings.save(), folderChangeable);
            EXPECT_EQ (settings.reload(), folderChangeable) << "reads what it wrote, or nothing";
            EXPECT_EQ (settings.getValue ("favourites"), "NEW/ONE\n");
        }

        const auto kept = folderChangeable ? file.getSiblingFile ("test.settings.unreadable") : file;
        EXPECT_EQ (bytesOf (kept), original);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), folderChangeable ? 2 : 1);
        if (folderChangeable)
        {
            EXPECT_EQ (SettingsFile::read (file).values["favourites"], "NEW/ONE\n");
        }
    }
}

// A full disk or quota: the save fails and says so, the good file stays as it was, nothing is
// left behind, and a later save tries again.
TEST (SettingsFile, AFailedSaveKeepsTheFileAndIsTriedAgain)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
    settings.setValue ("favourites", "MOTION/PULSE\n");
    ASSERT_TRUE (settings.save());
    const auto before = bytesOf (file);

    settings.setValue ("favourites", "MOTION/PULSE\nUSER/MY PAD\n");
    {
        FileSizeLimit full (2);
        EXPECT_FALSE (settings.save());
        EXPECT_FALSE (settings.saveIfNeeded());
    }
    EXPECT_EQ (bytesOf (file), before);
    EXPECT_EQ (home.folder.findChildFiles (juce::File::findFiles, false, "*").size(), 2) << "nothing left behind but the lock's file";
    EXPECT_TRUE (home.folder.getChildFile (".test.settings.lock").existsAsFile());
    EXPECT_TRUE (settings.needsToBeSaved());

    EXPECT_TRUE (settings.saveIfNeeded());
    EXPECT_EQ (SettingsFile::read (file).values["favourites"], "MOTION/PULSE\nUSER/MY PAD\n");
}

// Savers race over a damaged file, each with a SettingsFile of its own, as the instances of one
// process and of several do, while a writer that takes no lock (an older version) puts damaged
// and whole files in its place. Each save is one step under the file's lock, so no saver's value
// is lost; and what is kept aside is only ever the damaged bytes, once.
TEST (SettingsFile, RacingSavesLoseNoValueAndSetAsideOnlyWhatCannotBeRead)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    const auto options = optionsFor (juce::PropertiesFile::storeAsCompressedBinary);
    const std::string damaged = "<PROPERTIES><VALUE name=\"favourites\" val=\"MOTION/PULSE",
                      whole = writtenByJuce (valuesOf (3), juce::PropertiesFile::storeAsCompressedBinary);
    constexpr int savers = 6, rounds = 40;

    for (const bool lockless : { false, true })
    {
        SCOPED_TRACE (lockless ? "beside a writer without the lock" : "savers alone");
        std::atomic<bool> racing { true };
        std::thread other ([&] {
            for (int i = 0; lockless && racing; ++i)
            {
                const auto& bytes = i % 2 == 0 ? damaged : whole;
                AtomicFile::replace (file, bytes.data(), bytes.size());
            }
        });

        for (int round = 0; round < rounds; ++round)
        {
            ASSERT_TRUE (file.replaceWithData (damaged.data(), damaged.size()));
            std::atomic<int> ready { 0 };
            std::vector<std::thread> threads;
            for (int i = 0; i < savers; ++i)
                threads.emplace_back ([&, i] {
                    SettingsFile settings (file, options);
                    settings.setValue ("saver" + juce::String (i), juce::String (round));
                    for (++ready; ready < savers;)
                        std::this_thread::yield();
                    // The lock is tried, never waited for: a saver tries again until it is free.
                    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
                    while (! settings.saveIfNeeded() && juce::Time::getMillisecondCounter() < deadline)
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    EXPECT_FALSE (settings.needsToBeSaved());
                });
            for (auto& thread : threads)
                thread.join();

            if (! lockless)
            {
                const auto after = SettingsFile::read (file);
                ASSERT_EQ (after.condition, Condition::readable) << after.error;
                for (int i = 0; i < savers; ++i)
                    EXPECT_EQ (after.values["saver" + juce::String (i)], juce::String (round)) << "round " << round << ", saver " << i;
            }
        }
        racing = false;
        other.join();

        const auto aside = setAside (file);
        ASSERT_EQ (aside.size(), 1);
        EXPECT_EQ (aside[0].getFileName(), "test.settings.damaged");
        EXPECT_EQ (bytesOf (aside[0]), damaged);
    }
}

// Damaged bytes are kept once whatever their size, and only a file of the settings folder's own
// counts as a kept copy: a link there leads out of it, to bytes the folder does not keep.
TEST (SettingsFile, DamagedBytesAreKeptOnceInAFileOfTheFolder)
{
    const std::string large ((3 << 20) / 2, 'x'), small = "<PROPERTIES><VALUE name=\"favourites\"";
    const struct
    {
        const char* what;
        const std::string& bytes;
        int plantings;
        bool linkAside; // the first kept copy's name is a link to the same bytes outside
        std::vector<const char*> expectedAside;
    } cases[] = {
        { "1.5 MiB planted again before each of three saves", large, 3, false, { "test.settings.damaged" } },
        { "a link to the same bytes elsewhere where the copy would go", small, 1, true, { "test.settings.damaged", "test.settings.damaged-2" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        const auto folder = home.folder.getChildFile ("settings");
        const auto file = folder.getChildFile ("test.settings");
        ASSERT_TRUE (folder.createDirectory());
        const auto outside = home.folder.getChildFile ("elsewhere");
        if (c.linkAside)
        {
            ASSERT_TRUE (outside.replaceWithData (c.bytes.data(), c.bytes.size()));
            ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), folder.getChildFile ("test.settings.damaged").getFullPathName().toRawUTF8()), 0);
        }

        for (int i = 0; i < c.plantings; ++i)
        {
            ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
            SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
            settings.setValue ("favourites", "NEW/ONE\n");
            EXPECT_TRUE (settings.save());
        }

        std::vector<std::string> names;
        for (const auto& kept : setAside (file))
        {
            names.push_back (kept.getFileName().toStdString());
            EXPECT_EQ (bytesOf (kept), c.bytes) << names.back();
        }
        EXPECT_EQ (names, std::vector<std::string> (c.expectedAside.begin(), c.expectedAside.end()));
        EXPECT_FALSE (folder.getChildFile (c.expectedAside.back()).isSymbolicLink()) << "the bytes are kept in a file of the folder's own";
        EXPECT_EQ (SettingsFile::read (file).values["favourites"], "NEW/ONE\n");
    }
}

// A user who keeps the settings file private keeps it so: a save takes the old file's mode, and a
// new file gets the umask's.
TEST (SettingsFile, ASaveKeepsTheFilesMode)
{
    const auto umaskNow = [] { const auto m = ::umask (0); ::umask (m); return m; }();
    for (const int mode : { 0600, 0640, -1 })
    {
        SCOPED_TRACE (mode);
        TemporaryHome home;
        const auto file = home.folder.getChildFile ("test.settings");
        if (mode >= 0)
        {
            const auto bytes = writtenByJuce (valuesOf (3), juce::PropertiesFile::storeAsCompressedBinary);
            ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
            ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
        }

        SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
        settings.setValue ("favourites", "NEW/ONE\n");
        ASSERT_TRUE (settings.save());
        struct stat info;
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, mode >= 0 ? (mode_t) mode : 0666 & ~umaskNow);
    }
}

// Another writer holding the lock, of this release or of the one before (which locks only the
// lock's file): nothing is written, the change waits, and the next save once the lock is free
// writes it.
TEST (SettingsFile, ALockHeldElsewhereLeavesTheChangeWaiting)
{
    for (const bool earlierRelease : { false, true })
    {
        SCOPED_TRACE (earlierRelease ? "the earlier release's lock" : "this release's lock");
        TemporaryHome home;
        const auto file = home.folder.getChildFile ("test.settings");
        SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
        settings.setValue ("favourites", "MOTION/PULSE\n");
        {
            std::unique_ptr<SettingsFileLock> held;
            int earlier = -1;
            if (earlierRelease)
            {
                earlier = ::open (SettingsFileLock::lockFileFor (file).getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                ASSERT_EQ (::flock (earlier, LOCK_EX | LOCK_NB), 0);
            }
            else
            {
                held = std::make_unique<SettingsFileLock> (file);
                ASSERT_TRUE (held->isHeld());
            }
            EXPECT_FALSE (settings.save());
            EXPECT_FALSE (file.exists());
            EXPECT_TRUE (settings.needsToBeSaved());
            if (earlier >= 0)
                ::close (earlier);
        }
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_EQ (SettingsFile::read (file).values["favourites"], "MOTION/PULSE\n");
    }
}

// Whatever stands at the name of the lock's file (which holds no data) stops no save: a folder, a
// pipe or a link put there, or a file the user may not open, as running the host once as another
// user leaves it. Nothing is written through a link.
TEST (SettingsFile, NothingAtTheLockFilesNameStopsASave)
{
    enum class Kind { folder, pipe, link, danglingLink, noRights, anotherUsers };
    const struct
    {
        const char* what;
        Kind kind;
    } cases[] = {
        { "a folder", Kind::folder },           { "a pipe", Kind::pipe },
        { "a link to a file", Kind::link },     { "a link to nothing", Kind::danglingLink },
        { "a file of mode 000", Kind::noRights }, { "another user's file", Kind::anotherUsers },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        const auto folder = home.folder.getChildFile ("settings");
        const auto file = folder.getChildFile ("test.settings");
        const auto lockName = SettingsFileLock::lockFileFor (file);
        const auto elsewhere = home.folder.getChildFile ("elsewhere"), nowhere = home.folder.getChildFile ("nowhere");
        ASSERT_TRUE (folder.createDirectory() && elsewhere.replaceWithText ("x"));
        const auto* name = lockName.getFullPathName().toRawUTF8();
        switch (c.kind)
        {
            case Kind::folder: ASSERT_TRUE (lockName.createDirectory()); break;
            case Kind::pipe: ASSERT_EQ (mkfifo (name, 0600), 0); break;
            case Kind::link: ASSERT_EQ (symlink (elsewhere.getFullPathName().toRawUTF8(), name), 0); break;
            case Kind::danglingLink: ASSERT_EQ (symlink (nowhere.getFullPathName().toRawUTF8(), name), 0); break;
            case Kind::noRights:
            case Kind::anotherUsers: ASSERT_TRUE (lockName.replaceWithText ("")); break;
        }

        ForeignFiles foreign (home.folder);
        if (c.kind == Kind::anotherUsers)
            foreign.makeUnreadable (lockName);
        if (c.kind == Kind::noRights)
        {
            ASSERT_EQ (::chmod (name, 0), 0);
        }
        foreign.actAsUser();

        SettingsFile settings (file, optionsFor (juce::PropertiesFile::storeAsCompressedBinary));
        settings.setValue ("favourites", "NEW/ONE\n");
        EXPECT_TRUE (settings.save());
        foreign.actAsSelf();
        EXPECT_EQ (SettingsFile::read (file).values["favourites"], "NEW/ONE\n");
        EXPECT_EQ (elsewhere.loadFileAsString(), "x");
        EXPECT_FALSE (nowhere.exists());
    }
}

namespace
{
// Lets the process open only `count` descriptors more (RLIMIT_NOFILE), as a large session that
// reached its limit: every open past them fails with EMFILE.
class DescriptorLimit
{
public:
    explicit DescriptorLimit (int count)
    {
        getrlimit (RLIMIT_NOFILE, &old);
        for (rlim_t limit = 0; limit < old.rlim_cur; ++limit)
        {
            auto tight = old;
            tight.rlim_cur = limit;
            setrlimit (RLIMIT_NOFILE, &tight);
            std::vector<int> opened;
            for (int i = 0; i <= count; ++i)
                if (const int descriptor = ::open ("/dev/null", O_RDONLY | O_CLOEXEC); descriptor >= 0)
                    opened.push_back (descriptor);
            for (const int descriptor : opened)
                ::close (descriptor);
            if ((int) opened.size() == count)
                return;
        }
        ADD_FAILURE() << "no limit leaves " << count << " descriptors";
    }

    ~DescriptorLimit() { setrlimit (RLIMIT_NOFILE, &old); }

private:
    rlimit old {};
};
} // namespace

// Out of descriptors when the lock is taken or when the file is read: a
// passing failure, not damage. Nothing is set aside or written, the file stays as another
// writer left it, and the change waits for the next save.
TEST (SettingsFile, OutOfDescriptorsASaveWaitsAndSetsNothingAside)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("test.settings");
    const auto options = optionsFor (juce::PropertiesFile::storeAsCompressedBinary);
    SettingsFile settings (file, options);
    {
        SettingsFile other (file, options);
        other.setValue ("other", "kept");
        ASSERT_TRUE (other.save());
    }
    const auto before = bytesOf (file);

    settings.setValue ("favourites", "NEW/ONE\n");
    for (const int descriptors : { 0, 1, 2 })
    {
        SCOPED_TRACE (std::to_string (descriptors) + " descriptors left");
        {
            DescriptorLimit limit (descriptors);
            EXPECT_FALSE (settings.save());
        }
        EXPECT_EQ (bytesOf (file), before);
        EXPECT_TRUE (setAside (file).isEmpty());
        EXPECT_TRUE (settings.needsToBeSaved());
    }

    EXPECT_TRUE (settings.saveIfNeeded());
    const auto after = SettingsFile::read (file);
    EXPECT_EQ (after.values["other"], "kept");
    EXPECT_EQ (after.values["favourites"], "NEW/ONE\n");

    // The process's store keeps trying: not stored while the descriptors last out, stored
    // once they are back.
    auto store = SettingsStore::forFile (file, options, {}, home.folder);
    const auto stored = bytesOf (file);
    {
        DescriptorLimit limit (2);
        store->queue ({ 0, 0, "a value", [] (juce::StringPairArray& values) { values.set ("later", "stored"); } });
        EXPECT_FALSE (store->waitUntilStored (300));
    }
    EXPECT_EQ (bytesOf (file), stored);
    EXPECT_TRUE (setAside (file).isEmpty());
    EXPECT_TRUE (store->waitUntilStored (30000));
    EXPECT_EQ (SettingsFile::read (file).values["later"], "stored");
    EXPECT_EQ (SettingsFile::read (file).values["other"], "kept");
}
