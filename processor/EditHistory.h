#pragma once

// A processor that keeps the history Undo and Redo work on: the user's own edits in the editor,
// never what the host changes. Its parameter state keeps no undo history of its own (that would
// record every value the state writes into its tree, host automation included), so the editor's
// controls find this one behind the state they are attached to and record their edits in it as
// ParameterEdit actions.

#include <juce_audio_processors/juce_audio_processors.h>

class EditHistory
{
public:
    virtual ~EditHistory() = default;

    virtual juce::UndoManager& getEditHistory() noexcept = 0;

    // The history of the processor behind the state; null without a state or when its processor
    // keeps none.
    static juce::UndoManager* of (juce::AudioProcessorValueTreeState* state)
    {
        auto* owner = state != nullptr ? dynamic_cast<EditHistory*> (&state->processor) : nullptr;
        return owner != nullptr ? &owner->getEditHistory() : nullptr;
    }
};
