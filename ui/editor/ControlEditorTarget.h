#pragma once

// One parameter the control editor edits: the host parameter the typed value goes to, and what
// the control block asked to show for it (name, descriptor, optional scale of its own).

#include "ui/controls/ControlEditorEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

struct ControlEditorTarget
{
    juce::RangedAudioParameter* hostParameter = nullptr;
    ControlEditorEntry entry;
};
