/*
 * Holds the editor's dependency rules. Each condition's currentValue is written by the editor's
 * parameter listener and read by holds(), and targetsDimmed() combines the conditions according to
 * the rule's anyMode.
 */
#include "ui/editor/DesignRules.h"

#include <algorithm>

DimmingCondition::DimmingCondition (int parameter, std::vector<int> accepted)
    : parameterIndex (parameter), acceptedValues (std::move (accepted))
{
}

// std::atomic cannot be copied, so the copy loads the value; this is what lets conditions be
// stored in a vector.
DimmingCondition::DimmingCondition (const DimmingCondition& other)
    : parameterIndex (other.parameterIndex), acceptedValues (other.acceptedValues), currentValue (other.currentValue.load())
{
}

bool DimmingCondition::holds (bool anyMode) const noexcept
{
    const int value = currentValue.load (std::memory_order_relaxed);
    // Accepted values, when given, decide alone in either mode.
    if (! acceptedValues.empty())
        return std::find (acceptedValues.begin(), acceptedValues.end(), value) != acceptedValues.end();
    // "On": above 0 where one condition suffices, anything but 0 where all must hold.
    return anyMode ? value > 0 : value != 0;
}

DimmingRule::DimmingRule (std::vector<DimmingCondition> ruleConditions, std::vector<int> ruleTargets)
    : conditions (std::move (ruleConditions)), targets (std::move (ruleTargets))
{
}

bool DimmingRule::targetsDimmed() const noexcept
{
    if (anyMode)
        return std::none_of (conditions.begin(), conditions.end(), [] (const DimmingCondition& c) { return c.holds (true); });
    return ! std::all_of (conditions.begin(), conditions.end(), [] (const DimmingCondition& c) { return c.holds (false); });
}

SwitchRule::SwitchRule (int selector, std::vector<std::vector<int>> selectorGroups)
    : parameterIndex (selector), groups (std::move (selectorGroups))
{
}
