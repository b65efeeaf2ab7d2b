#pragma once

// The render tool's command line (usage in renderUsage, which --help prints).

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

struct RenderOptions
{
    // Names as typed: the system, not juce::File's tidying, decides what they lead to (RenderPaths.h).
    juce::String input;
    juce::String output;                  // "-": standard output. Default: the input's name with
                                          // .wav, in the current folder
    juce::String preset;                  // empty: the plug-in's initial preset
    std::vector<juce::String> overrides;  // "ID=VALUE", in command-line order
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::optional<double> tempo;          // empty: the input's tempo
    int numerator = 4;
    int denominator = 4;
    bool playing = true;
    double startPosition = 0.0;
    double loopStart = 0.0;
    double loopEnd = 0.0;                 // a cycle only when above loopStart
    double tailSeconds = 2.0;
    juce::uint32 seed = 1;
    bool vst3 = false;
    juce::String bundle;                  // empty: the bundle built with the tool
    bool listPresets = false;
    bool listParameters = false;
    bool help = false;
};

extern const char* const renderUsage;

// False, with the reason, for a command line the tool cannot run.
bool parseRenderOptions (const juce::StringArray& arguments, RenderOptions& options, juce::String& error);
