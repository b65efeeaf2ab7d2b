/*
 * Finds the kernel by casting the state's processor to the plug-in processor, then asks it for a
 * parameter's live values by the parameter's index. A missing processor, kernel or parameter
 * yields null.
 */
#include "ui/controls/EngineLink.h"

#include "processor/PluginProcessor.h"

namespace EngineLink
{
DSPKernel* kernelOf (juce::AudioProcessorValueTreeState& state)
{
    auto* processor = dynamic_cast<PluginProcessor*> (&state.processor);
    return processor != nullptr ? processor->kernel.get() : nullptr;
}

std::atomic<float>* liveValuesOf (juce::AudioProcessorValueTreeState& state, const ParameterBase* parameter)
{
    auto* kernel = kernelOf (state);
    if (kernel == nullptr || parameter == nullptr)
        return nullptr;
    return kernel->getLiveValues (parameter->index);
}
} // namespace EngineLink
