#pragma once

// How the design makes controls depend on other parameters.
//
// A dimming rule greys out its target controls unless its conditions hold (all of them, or with
// `anyMode` one of them). A switch rule shows, of several groups of controls sharing one place,
// the group the selector parameter's value picks.
//
// Threads. The editor's parameter listener stores an input (`currentValue`, then `dirty`) on
// whichever thread changed the parameter, the audio thread included; the editor's timer takes
// `dirty` back and reads the inputs on the message thread. Both are atomics for that hand-over:
// a value that arrives while a rule is being applied marks it dirty again for the next tick.

#include <atomic>
#include <vector>

struct DimmingCondition
{
    // With no accepted values the condition holds while the parameter is on.
    explicit DimmingCondition (int parameter, std::vector<int> accepted = {});
    DimmingCondition (const DimmingCondition& other);

    // Whether the condition holds for the last known value, in a rule of this mode.
    bool holds (bool anyMode) const noexcept;

    int parameterIndex;
    std::vector<int> acceptedValues;
    std::atomic<int> currentValue { 0 };
};

struct DimmingRule
{
    DimmingRule (std::vector<DimmingCondition> ruleConditions, std::vector<int> ruleTargets);

    // The targets' state for the current inputs: with `anyMode`, dimmed when no condition holds;
    // without, dimmed as soon as one does not hold.
    bool targetsDimmed() const noexcept;

    std::vector<DimmingCondition> conditions;
    std::vector<int> targets;
    bool anyMode = false;
    std::atomic<bool> dirty { false };
};

struct SwitchRule
{
    // One group of parameter indices per selector value, value 0 first.
    SwitchRule (int selector, std::vector<std::vector<int>> selectorGroups);

    int parameterIndex;
    std::vector<std::vector<int>> groups;
    std::atomic<bool> dirty { false };
    std::atomic<int> currentValue { 0 };
};
