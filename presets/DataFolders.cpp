#include "presets/DataFolders.h"

namespace
{
const char* const makerFolder = "VORKAL";
const char* const productFolder = "VORKAL Brimtal";

juce::File userBaseFolder()
{
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isEmpty())
        documents = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return documents;
}
} // namespace

bool ensureDirectory (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return false;
    if (folder.exists())
        return true;
    return folder.createDirectory().wasOk();
}

juce::File userDataFolder (const juce::String& sub)
{
    auto folder = userBaseFolder();
    juce::StringArray steps { makerFolder, productFolder };
    if (sub.isNotEmpty())
        steps.add (sub);

    for (const auto& step : steps)
    {
        folder = folder.getChildFile (step);
        if (! ensureDirectory (folder))
            return {};
    }
    return folder;
}

juce::File sharedDataFolder (const juce::String& sub)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                            .getChildFile (makerFolder)
                            .getChildFile (productFolder)
                            .getChildFile (sub);
    return folder.isDirectory() ? folder : juce::File();
}
