/*
 * Records the user's parameter edits as undoable actions. apply reads the current value, and
 * UndoManager::perform runs the action's first perform, which sets the value plainly inside the
 * editor's open gesture. Redo and undo later set the values again, each inside a gesture of its
 * own. Consecutive edits in one undo step are merged by createCoalescedAction, keeping one change
 * per parameter.
 */
#include "processor/ParameterEdit.h"

#include <algorithm>
#include <utility>

namespace
{
void setAsGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    // An unchanged value sends no gesture, so the host sees no empty edit.
    if (parameter.getValue() == normalised)
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

ParameterEdit::ParameterEdit (std::vector<Change> changesToMake, bool madeAlready) : changes (std::move (changesToMake)), made (madeAlready) {}

void ParameterEdit::apply (juce::UndoManager* history, juce::RangedAudioParameter& parameter, float normalised)
{
    // An undo or redo replays the history: it records nothing then (JUCE drops the action).
    if (history == nullptr || history->isPerformingUndoRedo())
    {
        parameter.setValueNotifyingHost (normalised);
        return;
    }
    // The value before is read before perform changes it; the UndoManager owns the action from
    // here.
    history->perform (new ParameterEdit ({ { &parameter, parameter.getValue(), normalised } }, false));
}

bool ParameterEdit::perform()
{
    for (const auto& change : changes)
    {
        // Only the first perform is plain. A redo, or a merged action whose values are already
        // set, wraps each value in its own gesture.
        if (made)
            setAsGesture (*change.parameter, change.after);
        else
            change.parameter->setValueNotifyingHost (change.after);
    }
    made = true;
    return true;
}

bool ParameterEdit::undo()
{
    // Values are restored in the reverse of the order they were made.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        setAsGesture (*change->parameter, change->before);
    return true;
}

juce::UndoableAction* ParameterEdit::createCoalescedAction (juce::UndoableAction* nextAction)
{
    auto* next = dynamic_cast<ParameterEdit*> (nextAction);
    if (next == nullptr)
        return nullptr;

    auto joined = changes;
    for (const auto& change : next->changes)
    {
        // For example, A 0.2→0.3 followed by A 0.3→0.5 and B 0.1→0.4 joins into A 0.2→0.5 plus B
        // 0.1→0.4: the first value before is kept and the latest value after wins.
        const auto same = std::find_if (joined.begin(), joined.end(), [&change] (const Change& c) { return c.parameter == change.parameter; });
        if (same != joined.end())
            same->after = change.after;
        else
            joined.push_back (change);
    }
    // Marked made, since the joined values are already in place, so a later redo uses gestures.
    return new ParameterEdit (std::move (joined), true);
}
