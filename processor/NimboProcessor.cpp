/*
 * Builds the product's processor: its kernel, its preset manager with the factory archive and
 * parser, and a single stereo output bus. It also sets the page a new editor opens on and the
 * identifier, then starts upkeep.
 */
#include "processor/NimboProcessor.h"

#include "engine/kernel/NimboDSPKernel.h"
#include "presets/PresetParser.h"
#include "ui/editor/NimboEditor.h"

#include <PresetBinaryData.h>

namespace
{
PresetManager* createPresetManager()
{
    // A new manager is made for each processor, from the embedded factory archive and its size.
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
    pluginIdentifier = "vrklbrimtal";
    // Runs last, once the page and identifier are set.
    startUpkeep();
}

juce::AudioProcessorEditor* NimboProcessor::createEditor()
{
    return new NimboEditor (*this);
}
