// The files an instance reads from the user's folders, through JUCE's VST3 host: user presets in
// either user folder and the settings file, placed there before the instance is made, as a
// damaged or crafted download or another program would leave them. None may crash, stall or
// slow the instance, and the file a settings file names is never opened.

#include "HostedTestSupport.h"
#include "juce/ForeignFiles.h"
#include "juce/TemporaryHome.h"
#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Made, played briefly and destroyed (which waits for the background reading of categories).
// Returns the seconds it took.
double aWholeLife()
{
    const auto start = std::chrono::steady_clock::now();
    {
        auto host = hosted::load();
        EXPECT_NE (host, nullptr);
        if (host == nullptr)
            return secondsSince (start);
        const auto out = host->render (hosted::notes ({ { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) } }), 4800, 512);
        EXPECT_TRUE (hosted::allFinite (out));
        EXPECT_GT (out.getMagnitude (0, 0, out.getNumSamples()), 0.01f);
    }
    return secondsSince (start);
}

// Once `patience` has passed, opens the given pipes for writing again and again: a reader
// blocked opening one is let go (and finds it empty), so a plug-in that opens pipes fails this
// test instead of hanging it. Counts how often it had to.
class PipeRelease
{
public:
    PipeRelease (std::vector<std::string> pipesToWatch, std::chrono::milliseconds patience)
        : pipes (std::move (pipesToWatch)),
          thread ([this, patience] {
              std::unique_lock<std::mutex> lock (mutex);
              if (wake.wait_for (lock, patience, [this] { return done; }))
                  return;
              while (! wake.wait_for (lock, 20ms, [this] { return done; }))
              {
                  for (const auto& pipe : pipes)
                  {
                      const int descriptor = ::open (pipe.c_str(), O_WRONLY | O_NONBLOCK);
                      if (descriptor >= 0)
                      {
                          ++released;
                          ::close (descriptor);
                      }
                  }
              }
          })
    {
    }

    ~PipeRelease() { stop(); }

    int stop()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
        return released;
    }

private:
    std::vector<std::string> pipes;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    int released = 0;
    std::thread thread;
};

std::string makePipe (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    EXPECT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0) << file.getFullPathName();
    return file.getFullPathName().toStdString();
}

void makeLink (const juce::File& target, const juce::File& link)
{
    link.getParentDirectory().createDirectory();
    EXPECT_EQ (symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
}

juce::File settingsFile (const TemporaryHome& home)
{
    return home.folder.getChildFile (".config/VORKAL/VORKAL Brimtal/VORKAL Brimtal.settings");
}

// Whether the instance lists a preset of that name: a host state naming it makes it the current
// preset only then.
bool lists (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    auto chunk = hosted::pluginState (hosted::stateOf (plugin));
    if (chunk == nullptr)
        return false;
    chunk->setAttribute ("PresetName", name);
    hosted::setState (plugin, hosted::hostStateAround (hosted::binaryXml (*chunk)));
    const auto restored = hosted::pluginState (hosted::stateOf (plugin));
    return restored != nullptr && restored->getStringAttribute ("PresetName") == name;
}

// Here about 50 ms for a whole life in a Release build and at most 550 ms under AddressSanitizer
// on two busy cores; far below what the hostile files cost before.
constexpr double bound = 10.0;
} // namespace

// Preset files shaped to overflow the stack of an XML parser, to slip deep nesting past a count
// of tags, or to make reading take quadratic time, in the Presets folder and beside it.
TEST (HostedUserFiles, HostilePresetFilesInEitherUserFolderAreReadInTime)
{
    TemporaryHome home;
    auto files = hostileXml ("plist");
    files.push_back ({ "an outside definition", "<!DOCTYPE plist SYSTEM \"/dev/zero\"><plist><dict><key>&a;</key><real>1</real></dict></plist>" });
    for (size_t i = 0; i < files.size(); ++i)
    {
        ASSERT_LE (files[i].text.size(), (size_t) 1 << 20) << files[i].what;
        for (const auto& folder : { home.userPresets(), home.productFolder() })
        {
            folder.createDirectory();
            const auto file = folder.getChildFile ("Hostile " + juce::String ((int) i) + ".nbprs");
            ASSERT_TRUE (file.replaceWithData (files[i].text.data(), files[i].text.size()));
        }
    }

    const auto seconds = aWholeLife();
    std::cout << "made, played and destroyed in " << seconds * 1000.0 << " ms beside " << 2 * files.size() << " hostile presets\n";
    EXPECT_LT (seconds, bound);
}

// A pipe waits for a writer when it is opened; a device never ends. Neither, nor a socket, is
// opened from a preset folder, whether it lies there or a link there leads to it.
TEST (HostedUserFiles, PipesSocketsAndDevicesInThePresetFoldersAreSkipped)
{
    TemporaryHome home;
    home.userPresets().createDirectory();
    std::vector<std::string> pipes {
        makePipe (home.userPresets().getChildFile ("Pipe.nbprs")),
        makePipe (home.productFolder().getChildFile ("Old Pipe.nbprs")),
        makePipe (home.folder.getChildFile ("elsewhere/pipe")),
    };
    makeLink (home.folder.getChildFile ("elsewhere/pipe"), home.userPresets().getChildFile ("Link To A Pipe.nbprs"));
    makeLink (juce::File ("/dev/zero"), home.userPresets().getChildFile ("Link To A Device.nbprs"));
    makeLink (juce::File ("/dev/zero"), home.productFolder().getChildFile ("Old Link To A Device.nbprs"));

    const auto socketPath = home.userPresets().getChildFile ("Socket.nbprs").getFullPathName().toStdString();
    const int socketDescriptor = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT (socketPath.size(), sizeof (address.sun_path));
    std::snprintf (address.sun_path, sizeof (address.sun_path), "%s", socketPath.c_str());
    ASSERT_EQ (::bind (socketDescriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);

    PipeRelease release (pipes, 3000ms);
    const auto seconds = aWholeLife();
    EXPECT_EQ (release.stop(), 0) << "the instance waited on a pipe";
    EXPECT_LT (seconds, bound);
    ::close (socketDescriptor);
}

// JUCE finds the documents folder, where the user presets live, in the desktop's list of user
// folders (~/.config/user-dirs.dirs), which it reads whole whatever it is: as a pipe the
// instance waited for a writer forever, as a link to a device it read 4 GB and crashed. Neither
// is read, and the user presets are those in ~/Documents.
TEST (HostedUserFiles, TheDesktopsListOfUserFoldersNeitherStallsNorCrashes)
{
    for (const bool pipe : { true, false })
    {
        SCOPED_TRACE (pipe ? "a pipe" : "a link to a device");
        TemporaryHome home;
        const auto list = home.folder.getChildFile (".config/user-dirs.dirs");
        std::vector<std::string> pipes;
        if (pipe)
            pipes.push_back (makePipe (list));
        else
            makeLink (juce::File ("/dev/zero"), list);
        home.userPresets().createDirectory();
        ASSERT_TRUE (home.userPresets().getChildFile ("In Documents.nbprs").replaceWithText ("<plist><dict><key>Volume</key><real>-6</real></dict></plist>"));

        PipeRelease release (pipes, 3000ms);
        {
            auto host = hosted::load();
            ASSERT_NE (host, nullptr);
            EXPECT_TRUE (lists (host->instance(), "IN DOCUMENTS"));
        }
        const auto seconds = aWholeLife();
        EXPECT_EQ (release.stop(), 0) << "the instance waited on a pipe";
        EXPECT_LT (seconds, bound);
    }
}

// The settings file is read by the plug-in's own strict reader, never by JUCE: a document type
// is refused (JUCE loads the file it names), as are deep nesting, reading that would take
// quadratic time, and anything but a regular file. Each is moved aside and a fresh file takes
// its place.
TEST (HostedUserFiles, HostileSettingsFilesAreSetAsideInTime)
{
    juce::MemoryOutputStream values;
    values.writeInt (('P') | ('R' << 8) | ('O' << 16) | ('P' << 24));
    values.writeInt (100000);
    for (int i = 0; i < 100000; ++i)
    {
        const auto key = "k" + std::to_string (i);
        values.write (key.c_str(), key.size() + 1);
        values.write ("v", 2);
    }

    // Each in place of the settings file; none (empty): a pipe.
    auto cases = hostileXml ("PROPERTIES");
    cases.push_back ({ "a document type naming a file", "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES SYSTEM \"definitions.dtd\">"
                                                        "<PROPERTIES><VALUE name=\"favourites\" val=\"&favourite;\"/></PROPERTIES>" });
    cases.push_back ({ "100,000 values", { static_cast<const char*> (values.getData()), values.getDataSize() } });
    cases.push_back ({ "a pipe", {} });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        const auto file = settingsFile (home);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        std::vector<std::string> pipes;
        if (c.text.empty())
            pipes.push_back (makePipe (file));
        else
            ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));

        // The definitions the document type names: watched for any opening.
        const auto definitions = file.getSiblingFile ("definitions.dtd");
        ASSERT_TRUE (definitions.replaceWithText ("<!ENTITY favourite \"MOTION/PULSE\">"));
        const int watch = inotify_init1 (IN_NONBLOCK);
        ASSERT_GE (inotify_add_watch (watch, definitions.getFullPathName().toRawUTF8(), IN_OPEN | IN_ACCESS), 0);

        PipeRelease release (pipes, 3000ms);
        const auto seconds = aWholeLife();
        std::cout << "made, played and destroyed in " << seconds * 1000.0 << " ms: " << c.what << "\n";
        EXPECT_EQ (release.stop(), 0) << "the instance waited on a pipe";
        EXPECT_LT (seconds, bound);

        char events[4096];
        EXPECT_LT (::read (watch, events, sizeof (events)), 0) << "the file the document type names was opened";
        ::close (watch);

        // Kept aside as it was, and a fresh file of JUCE's compressed form in its place.
        const auto aside = file.getSiblingFile (file.getFileName() + (c.text.empty() ? ".not-a-file" : ".damaged"));
        if (c.text.empty())
        {
            struct stat info;
            EXPECT_TRUE (::stat (aside.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode));
        }
        else
        {
            juce::MemoryBlock kept;
            EXPECT_TRUE (aside.loadFileAsData (kept));
            EXPECT_TRUE (kept == juce::MemoryBlock (c.text.data(), c.text.size()));
        }
        juce::MemoryBlock fresh;
        ASSERT_TRUE (file.loadFileAsData (fresh));
        EXPECT_TRUE (fresh.getSize() > 4 && std::memcmp (fresh.getData(), "CPRP", 4) == 0);
    }
}

namespace
{
const juce::StringArray favourites { "ATMOSPHERE/GLASS PAD", "FOUNDATIONS/ELECTRICITY" };

juce::PropertiesFile::Options juceOptions (juce::PropertiesFile::StorageFormat format)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VORKAL Brimtal";
    options.storageFormat = format;
    options.millisecondsBeforeSaving = -1;
    return options;
}

// A settings file as JUCE's own juce::PropertiesFile writes it: the favourites and `others`
// values of other programs.
juce::MemoryBlock settingsWrittenByJuce (juce::PropertiesFile::StorageFormat format, int others)
{
    TemporaryHome scratch;
    const auto file = scratch.folder.getChildFile ("written.settings");
    {
        juce::PropertiesFile written (file, juceOptions (format));
        written.setValue ("favourites", favourites.joinIntoString ("\n") + "\n");
        for (int i = 0; i < others; ++i)
            written.setValue ("other" + juce::String (i), "value " + juce::String (i));
    }
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

juce::String favouritesIn (const juce::File& file)
{
    juce::PropertiesFile read (file, juceOptions (juce::PropertiesFile::storeAsCompressedBinary));
    auto lines = juce::StringArray::fromLines (read.getValue ("favourites"));
    lines.removeEmptyStrings();
    lines.sort (false);
    return lines.joinIntoString ("\n");
}

juce::Array<juce::File> keptAside (const juce::File& file)
{
    auto all = file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, file.getFileName() + ".*");
    all.sort();
    return all;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

// The settings file through two sessions of the plug-in, as a user's machine leaves it: filled to
// the plug-in's own limits, damaged on disk, or another user's. The favourites either live on in
// the file or are kept aside byte for byte, once; nothing the plug-in cannot read is written over.
TEST (HostedUserFiles, TheFavouritesOutliveEverySettingsFile)
{
    const auto full = settingsWrittenByJuce (juce::PropertiesFile::storeAsCompressedBinary, 255);
    const auto fullXml = settingsWrittenByJuce (juce::PropertiesFile::storeAsXML, 255);
    const auto hundredAndOne = settingsWrittenByJuce (juce::PropertiesFile::storeAsCompressedBinary, 100);
    auto flipped = hundredAndOne;
    for (size_t i = flipped.getSize() / 2; i < flipped.getSize() / 2 + 8; ++i)
        flipped[i] = (char) ~flipped[i];
    auto countedAs = [] (int count, int pairs) {
        juce::MemoryOutputStream out;
        out.write ("PROP", 4);
        out.writeInt (count);
        for (int i = 0; i < pairs; ++i)
        {
            out.writeString ("favourites" + juce::String (i));
            out.writeString (favourites.joinIntoString ("\n"));
        }
        return out.getMemoryBlock();
    };

    enum class Owner { user, anotherUser, anotherUserInTheirFolder };
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        Owner owner;
        const char* aside; // the name it is kept under; none: it stays the settings file
    } cases[] = {
        { "the most values the plug-in reads, compressed", full, Owner::user, nullptr },
        { "the most values the plug-in reads, as XML", fullXml, Owner::user, nullptr },
        { "eight bytes flipped in the compressed stream", flipped, Owner::user, ".damaged" },
        { "a compressed stream cut short", juce::MemoryBlock (hundredAndOne.getData(), hundredAndOne.getSize() - 9), Owner::user, ".damaged" },
        { "a negative count", countedAs (-1, 2), Owner::user, ".damaged" },
        { "a count larger than the values", countedAs (3, 2), Owner::user, ".damaged" },
        { "another user's file", hundredAndOne, Owner::anotherUser, ".unreadable" },
        { "another user's file in their folder", hundredAndOne, Owner::anotherUserInTheirFolder, "" },
    };

    // Loaded while the test is still itself: the bundle may lie where the acting user cannot read.
    // Released at once: each session below is then the process's only instance, and closing it
    // ends the plug-in's part of JUCE, which waits for what its instances queued to store.
    {
        TemporaryHome keeperHome;
        ASSERT_NE (hosted::load(), nullptr);
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        const auto file = settingsFile (home);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        for (int session = 1; session <= 2; ++session)
        {
            SCOPED_TRACE ("session " + std::to_string (session));
            {
                ForeignFiles foreign (home.folder);
                if (c.owner != Owner::user)
                    foreign.makeUnreadable (session == 1 ? file : file.getSiblingFile (file.getFileName() + c.aside));
                if (c.owner == Owner::anotherUserInTheirFolder)
                    foreign.makeUnchangeable (file.getParentDirectory());
                foreign.actAsUser();
                aWholeLife();
            }

            if (c.aside == nullptr)
            {
                EXPECT_EQ (favouritesIn (file), favourites.joinIntoString ("\n"));
                EXPECT_TRUE (keptAside (file).isEmpty());
                continue;
            }
            const auto kept = juce::String (c.aside).isEmpty() ? file : file.getSiblingFile (file.getFileName() + c.aside);
            EXPECT_TRUE (bytesOf (kept) == c.bytes) << kept.getFileName() << " does not hold the bytes as they were";
            EXPECT_EQ (keptAside (file).size(), kept == file ? 0 : 1);
            EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), kept == file ? 1 : 2);
        }
    }
}

// Another writer holds the settings file's lock while the process's last instance closes, on a
// first run: what the instance queued to store (the plug-in's name) is waited for at most about
// 2 s when the plug-in's part of JUCE ends, and stored once the lock frees within that time;
// otherwise it is given up (and logged) and nothing is written afterwards.
TEST (HostedUserFiles, TheLastInstanceClosingWaitsAWhileForALockHeldElsewhere)
{
    for (const bool freedMeanwhile : { true, false })
    {
        SCOPED_TRACE (freedMeanwhile ? "freed after a second" : "held throughout");
        TemporaryHome home;
        const auto file = settingsFile (home);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const int held = ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ (::flock (held, LOCK_EX | LOCK_NB), 0);

        // Longer than a whole life takes under AddressSanitizer, shorter than the wait.
        std::thread freer ([held, freedMeanwhile] {
            if (freedMeanwhile)
            {
                std::this_thread::sleep_for (1s);
                ::flock (held, LOCK_UN);
            }
        });
        const auto seconds = aWholeLife();
        freer.join();

        EXPECT_GT (seconds, freedMeanwhile ? 0.9 : 1.9) << "the close waited for the lock";
        EXPECT_LT (seconds, bound);
        EXPECT_EQ (file.existsAsFile(), freedMeanwhile);
        ::close (held);
    }
}
