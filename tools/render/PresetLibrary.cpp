/*
 * Wraps a PresetManager for the render tool, with this object as the manager's delegate. Loaded
 * state comes back through loadState into `state`. values() reads each parameter's value out of
 * that tree by id. load() upper-cases the name and then checks that the manager's current preset
 * is the one asked for. describe() builds a text listing from the manager's presets and
 * directories.
 */
#include "PresetLibrary.h"

#include "presets/DataFolders.h"
#include "presets/FactoryContent.h"
#include "presets/LetterCase.h"
#include "presets/ParameterState.h"

#include <set>

PresetLibrary::PresetLibrary (ParameterList& parameterList)
    : parameters (parameterList),
      state (makeDefaultParameterState (parameterList)),
      manager (presetFileExtension, factoryPresetArchive().data, factoryPresetArchive().size, initialPresetName, new PresetParser())
{
    // The delegate methods read and replace `state`, so this object is registered only once every
    // member, `state` included, has been constructed.
    manager.initialise (this, nullptr, makeDefaultParameterState (parameters));
}

bool PresetLibrary::load (const juce::String& name, juce::String& error)
{
    // The check below compares the manager's name with this trimmed, upper-cased form, so " acid
    // line " succeeds only when the preset's name is exactly "ACID LINE".
    const auto wanted = upperCase (name.trim());
    // Cleared so that a reason reported below comes only from this attempt.
    manager.lastError.clear();
    if (! manager.selectPresetByName (wanted, true))
    {
        error = "there is no preset named '" + name + "' (--list-presets lists them)";
        return false;
    }
    // Loading the preset that is already current keeps its state, which is what we want.
    if (manager.currentPreset == nullptr || manager.currentPreset->name != wanted)
    {
        // Uses the manager's own reason when it recorded one, else a general message.
        error = manager.lastError.isNotEmpty() ? manager.lastError : "the preset '" + name + "' cannot be loaded";
        return false;
    }
    return true;
}

juce::String PresetLibrary::loadedName() const
{
    // Reports "DEFAULT" when no preset is current.
    return manager.currentPreset != nullptr ? manager.currentPreset->name : juce::String ("DEFAULT");
}

std::vector<std::pair<const Parameter*, float>> PresetLibrary::values() const
{
    std::vector<std::pair<const Parameter*, float>> result;
    for (const auto* p : parameters.parameters)
    {
        const auto child = state.getChildWithProperty ("id", juce::String (p->id));
        // The stored var is read through double. A parameter without a child in the tree falls
        // back to its own default value.
        result.emplace_back (p, child.isValid() ? (float) (double) child["value"] : p->defaultValue);
    }
    return result;
}

juce::String PresetLibrary::describe()
{
    manager.refreshListIfChanged();

    juce::String text;
    std::set<juce::String> categories;
    // Prints one preset and records its categories in the set for the closing Categories line.
    auto line = [&] (Preset& preset) {
        juce::StringArray names;
        for (const auto& c : manager.getCategories (&preset))
        {
            names.add (c);
            categories.insert (c);
        }
        text << "  " << preset.name.paddedRight (' ', 24) << names.joinIntoString (", ") << "\n";
    };

    // Default-state entries appear once at the top and are excluded from the directory groups
    // below.
    for (const auto* preset : manager.presets)
        if (preset->kind == defaultState)
            text << "DEFAULT (the instrument's own default settings)\n";

    for (const auto* directory : manager.directories)
    {
        const auto kind = directory->packInfo.kind;
        // The all and favourites directories are skipped, so each preset is listed only under the
        // directory it belongs to.
        if (kind == allDirectory || kind == favouritesDirectory)
            continue;

        text << "\n" << directory->name;
        if (directory->packInfo.packName.isNotEmpty())
            text << " - " << directory->packInfo.packName;
        if (kind == userDirectoryKind)
            text << " (" << userDataFolder ("Presets").getFullPathName() << ")";
        text << "\n";

        int count = 0;
        for (auto* preset : manager.presets)
            if (preset->directory == directory && preset->kind != defaultState)
            {
                line (*preset);
                ++count;
            }
        if (count == 0)
            text << "  (none)\n";
    }

    juce::StringArray all;
    // std::set keeps the categories sorted and unique, so each one appears once, in order.
    for (const auto& c : categories)
        all.add (c);
    text << "\nCategories: " << all.joinIntoString (", ") << "\n";
    return text;
}
