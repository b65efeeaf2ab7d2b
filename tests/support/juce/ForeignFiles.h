#pragma once

// Files the plug-in's user may not read or change, as another user leaves them behind (a DAW
// once run with sudo writes root's files into the user's folders). A file's mode does not keep
// root out, so a test run as root hands the folder to the user "nobody" and acts as nobody
// while the plug-in works there; a test run as a plain user only takes the rights away.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ftw.h>
#include <utility>
#include <vector>

class ForeignFiles
{
public:
    // Everything below `folder` becomes the acting user's.
    explicit ForeignFiles (const juce::File& folder)
    {
        if (asRoot)
        {
            EXPECT_EQ (nftw (folder.getFullPathName().toRawUTF8(), handOver, 16, FTW_PHYS), 0);
        }
    }

    ~ForeignFiles()
    {
        actAsSelf();
        for (const auto& [path, mode] : modes)
            ::chmod (path.c_str(), mode);
    }

    // Another user's file, mode 600.
    void makeUnreadable (const juce::File& file) { takeAway (file, asRoot ? 0600 : 0); }

    // Another user's folder, mode 755: nothing in it can be renamed, removed or added.
    void makeUnchangeable (const juce::File& folder) { takeAway (folder, 0555 | (asRoot ? 0200 : 0)); }

    // From here on the process works as the acting user (root as nobody), until actAsSelf().
    void actAsUser()
    {
        if (asRoot && ! acting)
            acting = ::setegid (nobody) == 0 && ::seteuid (nobody) == 0;
    }

    void actAsSelf()
    {
        if (acting)
        {
            EXPECT_EQ (::seteuid (0), 0);
            EXPECT_EQ (::setegid (0), 0);
            acting = false;
        }
    }

private:
    static constexpr uid_t nobody = 65534;
    static constexpr uid_t someoneElse = 4242;

    static int handOver (const char* path, const struct stat*, int, struct FTW*)
    {
        return ::lchown (path, nobody, nobody);
    }

    void takeAway (const juce::File& file, mode_t mode)
    {
        const std::string path = file.getFullPathName().toStdString();
        struct stat info;
        ASSERT_EQ (::stat (path.c_str(), &info), 0) << path;
        modes.emplace_back (path, info.st_mode & 07777);
        if (asRoot)
        {
            ASSERT_EQ (::chown (path.c_str(), someoneElse, someoneElse), 0) << path;
        }
        ASSERT_EQ (::chmod (path.c_str(), mode), 0) << path;
    }

    const bool asRoot = ::geteuid() == 0;
    bool acting = false;
    std::vector<std::pair<std::string, mode_t>> modes;
};
