#pragma once

// The product's processor: the preset library with the factory archive, one stereo output bus
// and the instrument's kernel. A new editor opens on the second page; the editor's header
// names the update page after `pluginIdentifier`.

#include "processor/InstrumentProcessor.h"

class NimboProcessor final : public InstrumentProcessor
{
public:
    NimboProcessor();

    juce::AudioProcessorEditor* createEditor() override;

    static BusesProperties buses();
};
