// The default and heavy patches of BenchPatches at 48 kHz in 128-sample blocks, twice: in-process
// (the engine driven as the processor drives it) and through the built VST3 bundle, loaded with
// JUCE's VST3 hosting as a DAW loads it (the way the hosted tests load it). The counter
// `realTimeFactor` is seconds of audio rendered per second of CPU time; `usPerBlock` is the CPU
// time of one block. After the runs a summary gives each patch's real-time factors and the
// host path: what a block costs through the host beyond the engine (hosted - in-process).
// Run on one core: taskset -c 0 build/bench/brimtal-hosted-bench

#include "BenchPatches.h"
#include "KernelDriver.h"

#include "HostedPlugin.h"
#include "engine/parameters/NimboParameterList.h"
#include "tools/render/HostParameterView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 128;

// The plug-in in a host with a playing transport; parameters travel as host automation with
// the next block, MIDI in the block's event list.
class HostedDriver : public juce::AudioPlayHead
{
public:
    HostedDriver()
        : view (parameters)
    {
        juce::String error;
        plugin = HostedPlugin::load (juce::File (BRIMTAL_VST3_BUNDLE), BenchPatches::sampleRate, blockSize, error);
        if (plugin == nullptr)
            throw std::runtime_error (error.toStdString());

        for (auto* p : plugin->automatableParameters())
            byId[p->getName (256)] = p;
        for (const auto* parameter : parameters.parameters)
            byIndex[parameter->index] = byId.at (juce::String (parameter->id));
        plugin->instance().setPlayHead (this);
        output.setSize (std::max (1, plugin->instance().getTotalNumOutputChannels()), blockSize);
    }

    ~HostedDriver() override { plugin->instance().setPlayHead (nullptr); }

    // A new instance plays the preset it starts with: every parameter goes to its default
    // first, then to the patch's settings.
    void load (const BenchPatch& p)
    {
        patch = p;
        for (const auto* parameter : parameters.parameters)
            set (*parameter, parameter->defaultValue);
        for (const auto& [index, plain] : patch.settings)
            set (*parameters.getParameter (index), plain);
        for (const auto& m : patch.start)
            midi.addEvent (m.length() == 2 ? juce::MidiMessage (m.status, m.data1) : juce::MidiMessage (m.status, m.data1, m.data2), 0);
    }

    void playBlock (int n)
    {
        if (BenchAutomation a; patch.automation (blocks, (std::size_t) n, BenchPatches::sampleRate, a))
            byIndex.at (a.index)->setValue (a.normalised);

        output.setSize (output.getNumChannels(), n, false, false, true);
        plugin->instance().processBlock (output, midi);
        midi.clear();

        samples += n;
        position += (double) n * BenchPatches::tempo / (60.0 * BenchPatches::sampleRate);
        ++blocks;
    }

    [[gnu::noinline]] void measuredBlock (int n) { playBlock (n); } // see KernelDriver

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (BenchPatches::tempo);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setPpqPosition (position);
        info.setPpqPositionOfLastBarStart (std::floor (position / 4.0) * 4.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / BenchPatches::sampleRate);
        return info;
    }

private:
    void set (const Parameter& parameter, float plain)
    {
        byIndex.at (parameter.index)->setValue (view.normalised (parameter, plain));
    }

    NimboParameterList parameters;
    HostParameterView view;
    std::unique_ptr<HostedPlugin> plugin;
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    std::map<int32_t, juce::AudioProcessorParameter*> byIndex;
    BenchPatch patch;
    juce::AudioBuffer<float> output;
    juce::MidiBuffer midi;
    juce::int64 samples = 0;
    double position = 0.0;
    uint64_t blocks = 0;
};

void report (benchmark::State& state)
{
    const double audioSeconds = (double) state.iterations() * blockSize / BenchPatches::sampleRate;
    state.counters["realTimeFactor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["usPerBlock"] = benchmark::Counter ((double) state.iterations() * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Driver>
void play (benchmark::State& state, const BenchPatch& patch)
{
    Driver driver;
    driver.load (patch);
    for (int i = 0; i < (int) (BenchPatches::warmUpSeconds * BenchPatches::sampleRate) / blockSize; ++i)
        driver.playBlock (blockSize);

    for (auto _ : state)
        driver.measuredBlock (blockSize);
    report (state);
}

BenchPatch heavy()
{
    NimboParameterList parameters;
    return BenchPatches::heavyPatch (parameters);
}

void InProcessDefault (benchmark::State& state) { play<KernelDriver> (state, BenchPatches::defaultPatch()); }
void HostedDefault (benchmark::State& state) { play<HostedDriver> (state, BenchPatches::defaultPatch()); }
void InProcessHeavy (benchmark::State& state) { play<KernelDriver> (state, heavy()); }
void HostedHeavy (benchmark::State& state) { play<HostedDriver> (state, heavy()); }

// Keeps the CPU time per block of every run (the median when repetitions are aggregated).
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        const Run* chosen = nullptr;
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : chosen == nullptr || chosen->run_type != Run::RT_Aggregate)
                chosen = &run;
        if (chosen != nullptr)
            microseconds[chosen->run_name.function_name] = chosen->GetAdjustedCPUTime(); // in the runs' unit, microseconds
    }

    void printSummary() const
    {
        const auto factor = [] (double us) { return us > 0.0 ? blockSize / BenchPatches::sampleRate * 1e6 / us : 0.0; };
        std::printf ("\n%-8s %14s %14s %18s\n", "patch", "in-process", "hosted", "host path");
        for (const char* patch : { "Default", "Heavy" })
        {
            const auto in = microseconds.find (std::string ("InProcess") + patch);
            const auto out = microseconds.find (std::string ("Hosted") + patch);
            if (in == microseconds.end() || out == microseconds.end())
                continue;
            std::printf ("%-8s %13.0fx %13.0fx %12.2f us/block\n", patch, factor (in->second), factor (out->second),
                         out->second - in->second);
        }
    }

private:
    std::map<std::string, double> microseconds;
};

// --blocks=N: each run measures exactly N blocks (the same blocks for every build), as instruction
// counts want: valgrind --tool=callgrind --toggle-collect='*measuredBlock*' ... --blocks=200
int takeBlockCount (int& argc, char** argv)
{
    int blocks = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp (argv[i], "--blocks=", 9) != 0)
            continue;
        blocks = std::max (1, std::atoi (argv[i] + 9));
        for (int k = i; k + 1 < argc; ++k)
            argv[k] = argv[k + 1];
        --argc;
        break;
    }
    return blocks;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blocks = takeBlockCount (argc, argv);
    const std::pair<const char*, void (*) (benchmark::State&)> runs[] = {
        { "InProcessDefault", InProcessDefault }, { "HostedDefault", HostedDefault },
        { "InProcessHeavy", InProcessHeavy },     { "HostedHeavy", HostedHeavy },
    };
    for (const auto& [name, function] : runs)
    {
        auto* run = benchmark::RegisterBenchmark (name, function)->Unit (benchmark::kMicrosecond);
        if (blocks > 0)
            run->Iterations (blocks);
    }
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
