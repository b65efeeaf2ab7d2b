#pragma once

// The control editor: a centred panel over the pages in which the user types exact values for
// the parameters of a right-clicked control block, one panel per parameter (a block binds one or
// two). A press outside the panel closes it without a change, as do the panels once a value is
// confirmed or reset.

#include "ui/editor/ControlEditorParameter.h"
#include "ui/editor/Overlay.h"

#include <memory>
#include <vector>

class ControlEditorOverlay : public Overlay,
                             public ControlEditorParameterDelegate
{
public:
    static constexpr size_t panelCount = 2;

    // `state` takes the panels' edits into its undo history.
    explicit ControlEditorOverlay (juce::AudioProcessorValueTreeState* state);
    ~ControlEditorOverlay() override;

    // Fills one panel per target (the first two targets when there are more), hides the others,
    // lays the panels out and shows the overlay in front with the first value focused. Shows
    // nothing for an empty list.
    void show (std::vector<ControlEditorTarget> newTargets);

    void closeControlEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::vector<std::unique_ptr<ControlEditorParameter>> panels;
    std::vector<ControlEditorTarget> targets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorOverlay)
};
