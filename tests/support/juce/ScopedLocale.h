#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

// The C library's locale (LC_ALL) set to a named one for the object's life, as a host sets the
// user's locale in the plug-in's process; the one it replaced is set back afterwards. A locale
// such as "de_DE.UTF-8" that the system lacks is generated with localedef into a temporary folder
// that LOCPATH names meanwhile.
class ScopedLocale
{
public:
    explicit ScopedLocale (const std::string& name) : previous (std::setlocale (LC_ALL, nullptr))
    {
        set = std::setlocale (LC_ALL, name.c_str()) != nullptr;
        if (! set && generate (name))
            set = std::setlocale (LC_ALL, name.c_str()) != nullptr;
    }

    ~ScopedLocale()
    {
        std::setlocale (LC_ALL, previous.c_str());
        if (folder != juce::File())
        {
            if (previousPath)
                setenv ("LOCPATH", previousPath->c_str(), 1);
            else
                unsetenv ("LOCPATH");
            folder.deleteRecursively();
        }
    }

    bool isSet() const { return set; }

private:
    // "de_DE.UTF-8": the source "de_DE" in the character set "UTF-8".
    bool generate (const std::string& name)
    {
        const auto dot = name.find ('.');
        if (dot == std::string::npos)
            return false;
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brimtal-locales-" + juce::Uuid().toString());
        if (! folder.createDirectory())
            return false;

        juce::ChildProcess localedef;
        const juce::StringArray command { "localedef", "-i", name.substr (0, dot), "-f", name.substr (dot + 1),
                                          folder.getChildFile (name).getFullPathName() };
        // localedef exits with 1 for mere warnings: the locale's folder says whether it was made.
        if (! localedef.start (command, 0) || ! localedef.waitForProcessToFinish (120000) || ! folder.getChildFile (name).isDirectory())
            return false;

        if (const char* path = std::getenv ("LOCPATH"))
            previousPath = path;
        setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        return true;
    }

    std::string previous;
    bool set = false;
    juce::File folder;
    std::optional<std::string> previousPath;
};
