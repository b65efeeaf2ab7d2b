#pragma once

// One undo step's worth of the user's own edits to host parameters: each parameter it moved, with
// the normalised value it held before and the one it was given. Only what the user does in the
// editor (a drag, a click, a typed value, the dice) is recorded this way; what the host changes
// (automation, its own editor, a restored state) never enters the history, so Undo never takes
// it back.
//
// The first perform is the edit itself, made inside the editor's own host gesture when it has
// one. Undo and redo set the values again, each inside a host gesture of its own, so that a host
// recording automation takes them as edits. Every further edit within the same undo step joins
// the action before it, one entry per parameter: a long drag costs one entry, and the history
// grows only with the user's own steps.

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class ParameterEdit : public juce::UndoableAction
{
public:
    // Sets the parameter to a normalised value with host notification, recorded in the history's
    // current undo step; without a history the value is only set. Message thread.
    static void apply (juce::UndoManager* history, juce::RangedAudioParameter& parameter, float normalised);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return (int) changes.size(); }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* nextAction) override;

private:
    struct Change
    {
        juce::RangedAudioParameter* parameter;
        float before;
        float after;
    };

    ParameterEdit (std::vector<Change> changesToMake, bool madeAlready);

    std::vector<Change> changes;
    bool made;

    JUCE_DECLARE_NON_COPYABLE (ParameterEdit)
};
