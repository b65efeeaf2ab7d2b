#include "processor/NimboProcessor.h"
#include "processor/ParameterListEditor.h"

#include "engine/kernel/NimboDSPKernel.h"
#include "presets/PresetParser.h"

#include <PresetBinaryData.h>

namespace
{
PresetManager* createPresetManager()
{
    return new PresetManager ("nbprs", PresetBinaryData::FactoryPresets_zip, (size_t) PresetBinaryData::FactoryPresets_zipSize,
                              "Electricity", new PresetParser());
}
} // namespace

NimboProcessor::BusesProperties NimboProcessor::buses()
{
    return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

NimboProcessor::NimboProcessor()
    : InstrumentProcessor (buses(), new NimboDSPKernel(), createPresetManager())
{
    currentPage = 1;
}

juce::AudioProcessorEditor* NimboProcessor::createEditor()
{
    // The instrument's own editor replaces this generic one.
    return new ParameterListEditor (*this);
}
