/*
 * Keeps a fixed set of panels, all made once here and hidden until show() hands them targets.
 * show() keeps at most panelCount targets, lays the panels out through resized() and reveals one
 * panel per target. A panel that finishes its edit calls closeControlEditor(), which only hides
 * the overlay.
 */
#include "ui/editor/ControlEditorOverlay.h"

#include "ui/graphics/Palette.h"

#include <algorithm>

ControlEditorOverlay::ControlEditorOverlay (juce::AudioProcessorValueTreeState* state) : Overlay (0.95f)
{
    // Every panel exists before any show(), so show() and resized() index panels without checking
    // the count.
    for (size_t i = 0; i < panelCount; ++i)
    {
        auto panel = std::make_unique<ControlEditorParameter>();
        panel->delegate = this;
        panel->parameterState = state;
        addChildComponent (*panel);
        panels.push_back (std::move (panel));
    }
}

ControlEditorOverlay::~ControlEditorOverlay() = default;

void ControlEditorOverlay::show (std::vector<ControlEditorTarget> newTargets)
{
    if (newTargets.empty())
        return;
    if (newTargets.size() > panelCount)
        newTargets.erase (newTargets.begin() + (std::ptrdiff_t) panelCount, newTargets.end());
    targets = std::move (newTargets);

    // Shown before the panels take their targets, so the first value can take the focus.
    setVisible (true);
    toFront (true);
    resized();
    // Walked from the last panel down, so the first panel's setTarget runs last and its value
    // keeps the keyboard focus; panels beyond the target count are hidden so none lingers from an
    // earlier, longer show.
    for (size_t i = panels.size(); i-- > 0;)
    {
        panels[i]->setVisible (i < targets.size());
        if (i < targets.size())
            panels[i]->setTarget (targets[i]);
    }
}

void ControlEditorOverlay::closeControlEditor()
{
    setVisible (false);
}

void ControlEditorOverlay::paint (juce::Graphics& g)
{
    g.setColour (Palette::accent.darker (2.0f)); // 0xff003d52
    g.fillRoundedRectangle (panelArea.toFloat(), 0.015f * (float) panelArea.getHeight());
}

void ControlEditorOverlay::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const int n = (int) std::max<size_t> (1, targets.size());
    // The side margin shrinks as panels are added: with one target cx is 0.4 of the width, leaving
    // the middle 0.2; with two it is 0.2, leaving 0.6, split into two panels of 0.3 each.
    const int cx = (int) (0.4f / (float) n * (float) W);
    const int cy = (int) (0.35f * (float) H);
    panelArea = { cx, cy, std::max (0, W - 2 * cx), std::max (0, H - 2 * cy) };

    const int width = panelArea.getWidth() / n;
    for (int i = n - 1; i >= 0; --i)
        panels[(size_t) i]->setBounds (panelArea.getX() + i * panelArea.getWidth() / n, panelArea.getY(), width, panelArea.getHeight());
}
