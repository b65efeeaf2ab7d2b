// What listing the user presets costs per preset: the preset library's scan of the user folders
// as an instance runs it when it is made, in-process against the plug-in's shared code (no
// factory presets, no categories task). Folders, each made once in a temporary home, of 1,000
// and 4,000 presets; a scan that grows linearly costs the same per preset at both sizes:
//   Ordinary   - presets as the plug-in writes them (75 parameter keys, two categories);
//   OwnNames   - presets of 16 KB, each using 250 element names that no other file uses;
//   LargeLinks - hard links to one preset of 1 MiB with thousands of categories: the scan reads
//                within its budget and lists the rest by name.
// The counter `perPreset` is the CPU time per listed preset.
// Run: build/bench/brimtal-preset-bench

#include "presets/ParameterState.h"
#include "presets/PresetManager.h"

#include "engine/parameters/NimboParameterList.h"
#include "juce/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace
{
class Processor : public PresetManagerDelegate
{
public:
    void loadState (juce::ValueTree) override {}
    void storeFavourite (const Favourites::Action&) override {}
    void reloadFavourites() override {}
    ParameterList* getParameterList() override { return &parameters; }
    juce::ValueTree copyState() override { return state.createCopy(); }

    NimboParameterList parameters;
    juce::ValueTree state = makeDefaultParameterState (parameters);
};

juce::File presetFile (const juce::File& folder, const char* name, int index)
{
    return folder.getChildFile (juce::String (name) + " " + juce::String (index).paddedLeft ('0', 5) + ".nbprs");
}

void writeOrdinary (const juce::File& folder, int presets)
{
    Processor processor;
    PresetParser parser;
    std::unique_ptr<juce::XmlElement> xml (parser.writePreset (processor.state, &processor.parameters, { "bass", "lead" }));
    juce::MemoryOutputStream text;
    xml->writeTo (text);
    for (int i = 0; i < presets; ++i)
        presetFile (folder, "Ordinary", i).replaceWithData (text.getData(), text.getDataSize());
}

void writeOwnNames (const juce::File& folder, int presets)
{
    for (int i = 0; i < presets; ++i)
    {
        std::string text = "<plist version=\"1.0\"><dict><key>Categories</key><array><string>bass</string></array><key>Own</key><dict>";
        for (int k = 0; k < 250; ++k)
        {
            const auto name = "n" + std::to_string (i) + "_" + std::to_string (k);
            text += "<" + name + ">x</" + name + ">";
        }
        const std::string end = "</dict><key>Volume</key><real>-12</real></dict></plist>";
        text += "<!--" + std::string (16384 - text.size() - end.size() - 7, 'p') + "-->" + end;
        presetFile (folder, "Own Names", i).replaceWithData (text.data(), text.size());
    }
}

void writeLargeLinks (const juce::File& folder, int presets)
{
    std::string text = "<plist version=\"1.0\"><dict><key>Categories</key><array>";
    for (int i = 0; i < 4000; ++i)
        text += "<string>" + std::string (50, 'c') + std::to_string (i) + "</string>";
    const std::string end = "</array><key>Volume</key><real>-12</real></dict></plist>";
    text += end;
    text.insert (text.size() - 8, std::string ((1 << 20) - text.size(), ' '));
    const auto first = presetFile (folder, "Large", 0);
    first.replaceWithData (text.data(), text.size());
    for (int i = 1; i < presets; ++i)
        ::link (first.getFullPathName().toRawUTF8(), presetFile (folder, "Large", i).getFullPathName().toRawUTF8());
}

void listUserPresets (benchmark::State& state, void (*write) (const juce::File&, int))
{
    TemporaryHome home;
    const auto presets = (int) state.range (0);
    home.userPresets().createDirectory();
    write (home.userPresets(), presets);

    Processor processor;
    for (auto _ : state)
    {
        PresetManager manager ("nbprs", nullptr, 0, "", new PresetParser());
        manager.running = false;
        manager.initialise (&processor, nullptr, processor.state);
        if ((int) manager.presets.size() != presets + 1)
            state.SkipWithError ("not every preset was listed");
    }
    state.counters["perPreset"] = benchmark::Counter ((double) state.iterations() * presets,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Ordinary (benchmark::State& state) { listUserPresets (state, writeOrdinary); }
void OwnNames (benchmark::State& state) { listUserPresets (state, writeOwnNames); }
void LargeLinks (benchmark::State& state) { listUserPresets (state, writeLargeLinks); }
} // namespace

BENCHMARK (Ordinary)->Arg (1000)->Arg (4000)->Unit (benchmark::kMillisecond);
BENCHMARK (OwnNames)->Arg (1000)->Arg (4000)->Unit (benchmark::kMillisecond);
BENCHMARK (LargeLinks)->Arg (1000)->Arg (4000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
