// The plug-in's entry point for JUCE's wrappers.

#include "processor/NimboProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NimboProcessor();
}
