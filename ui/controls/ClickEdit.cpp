/*
 * Writes one click as a new undo transaction around begin gesture, value and end gesture, in that
 * order, and does nothing without a parameter.
 */
#include "ui/controls/ClickEdit.h"

#include "ui/views/ParameterEdits.h"

namespace ClickEdit
{
void write (juce::AudioProcessorValueTreeState* state, juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;
    ParameterEdits::beginTransaction (state);
    ParameterEdits::beginGesture (parameter);
    ParameterEdits::assignPlainValue (state, parameter, plainValue);
    ParameterEdits::endGesture (parameter);
}
} // namespace ClickEdit
