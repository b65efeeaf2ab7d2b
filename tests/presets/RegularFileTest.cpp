/*
 * Checks that RegularFile::read and RegularFile::isRegular accept only regular files, or links
 * that lead to one, whatever kind of entry a name points at, and that presetFilesIn lists only
 * those. FilesOfEveryType builds one entry of each kind in a temporary home, so each case is just
 * a name passed to file(). A second test reads a kernel file that reports a size of 0. It shows
 * that reading goes on to the end of the data and that the byte limit still applies.
 */
#include "presets/DataFolders.h"
#include "presets/RegularFile.h"

#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Files of every type a folder anyone can fill may hold, each named "<what>.nbprs".
struct FilesOfEveryType
{
    FilesOfEveryType()
    {
        folder.createDirectory();
        file ("regular").replaceWithText ("<plist/>");
        file ("large").replaceWithText (juce::String::repeatedString ("x", 2000));
        file ("folder").createDirectory();
        // The FIFO lives in the presets folder itself, so "pipe" is the named entry, not a link to
        // one.
        mkfifo (path ("pipe"), 0600);
        // mkfifo makes no folders, so "elsewhere" must exist before its pipe can be created.
        outside.getChildFile ("pipe").getParentDirectory().createDirectory();
        mkfifo (outside.getChildFile ("pipe").getFullPathName().toRawUTF8(), 0600);
        // The link's target lies outside the presets folder. The entry is a symlink, but following
        // it reaches a FIFO, so the type must be judged on the target.
        symlink (outside.getChildFile ("pipe").getFullPathName().toRawUTF8(), path ("link-to-pipe"));
        // /dev/zero is a character device whose reads never end, so following this link must not
        // lead to reading it.
        symlink ("/dev/zero", path ("link-to-device"));
        symlink (path ("regular"), path ("link-to-regular"));
        // "nowhere.nbprs" is never created, so following the link fails and the read reports
        // missing rather than notRegular.
        symlink (path ("nowhere"), path ("dangling-link"));

        // Binding a Unix socket to a path leaves an entry of socket type in the folder. The
        // descriptor is kept so the destructor can close it.
        socketDescriptor = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // snprintf fits the path into sun_path and always ends it with a NUL.
        std::snprintf (address.sun_path, sizeof (address.sun_path), "%s", path ("socket"));
        ::bind (socketDescriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
    }

    ~FilesOfEveryType() { ::close (socketDescriptor); }

    juce::File file (const char* what) const { return folder.getChildFile (juce::String (what) + ".nbprs"); }
    // Each string is kept in a std::list so the returned pointer stays valid. List elements never
    // move when more are added. The constructor passes two path() results to one symlink call, and
    // a vector's reallocation would move the first.
    const char* path (const char* what)
    {
        paths.push_back (file (what).getFullPathName().toStdString());
        return paths.back().c_str();
    }

    TemporaryHome home;
    juce::File folder = home.folder.getChildFile ("presets");
    juce::File outside = home.folder.getChildFile ("elsewhere");
    std::list<std::string> paths;
    int socketDescriptor = -1;
};
} // namespace

// A pipe waits for a writer when opened and a device never ends: only regular files are opened,
// and looking never blocks.
TEST (RegularFile, OnlyRegularFilesAreOpenedWhateverANameLeadsTo)
{
    FilesOfEveryType files;
    using Status = RegularFile::Status;
    const struct
    {
        const char* what;
        Status status;
    } cases[] = {
        { "regular", Status::loaded },          { "link-to-regular", Status::loaded },
        { "large", Status::tooLarge },           { "missing", Status::missing },
        { "dangling-link", Status::missing },    { "folder", Status::notRegular },
        { "pipe", Status::notRegular },          { "link-to-pipe", Status::notRegular },
        { "link-to-device", Status::notRegular }, { "socket", Status::notRegular },
    };

    for (const auto& c : cases)
    {
        // With a limit of 1000 bytes, "regular" (8 bytes) loads and "large" (2000 bytes) is
        // tooLarge.
        const auto read = RegularFile::read (files.file (c.what), 1000);
        EXPECT_EQ (read.status, c.status) << c.what;
        // isRegular looks only at what the name leads to. A file too large to load still counts as
        // regular.
        EXPECT_EQ (RegularFile::isRegular (files.file (c.what)), c.status == Status::loaded || c.status == Status::tooLarge) << c.what;
        // A refused read carries no partial data, whatever the reason for refusing it.
        if (c.status == Status::loaded)
            EXPECT_EQ (read.data.toString(), "<plist/>") << c.what;
        else
            EXPECT_EQ (read.data.getSize(), 0u) << c.what;
    }

    // The preset folders list the regular files alone.
    juce::StringArray listed;
    for (const auto& f : presetFilesIn (files.folder, "nbprs"))
        listed.add (f.getFileNameWithoutExtension());
    // Only regular files and links to them are listed. The expected names are in alphabetical
    // order, so the comparison relies on presetFilesIn returning sorted names.
    EXPECT_EQ (listed, juce::StringArray ({ "large", "link-to-regular", "regular" }));
}

// A file is read to its end whatever size it reports: the kernel's files report 0 and hold text.
// The limit still holds, told by the one byte past it.
TEST (RegularFile, IsReadToItsEndWhateverSizeItReports)
{
    const juce::File version ("/proc/version");
    std::string text;
    {
        // The text is read byte by byte through stdio, independently of RegularFile, to give the
        // reference content.
        std::FILE* file = std::fopen ("/proc/version", "rb");
        ASSERT_NE (file, nullptr);
        for (int c; (c = std::fgetc (file)) != EOF;)
            text += (char) c;
        std::fclose (file);
    }
    ASSERT_FALSE (text.empty());
    // The test depends on juce::File::getSize reporting 0 for this file. Otherwise it would not
    // show a read that ignores the reported size.
    ASSERT_EQ (version.getSize(), 0) << "reports no size";

    const auto whole = RegularFile::read (version, text.size());
    EXPECT_EQ (whole.status, RegularFile::Status::loaded);
    EXPECT_EQ (whole.data.toString().toStdString(), text);

    // The limit is one byte short of the text. The reader must look one byte past the limit to
    // find more data, and then it refuses the whole read. For example, 150 bytes with a limit of
    // 149 gives tooLarge and no data.
    const auto cut = RegularFile::read (version, text.size() - 1);
    EXPECT_EQ (cut.status, RegularFile::Status::tooLarge);
    EXPECT_EQ (cut.data.getSize(), 0u);
}
