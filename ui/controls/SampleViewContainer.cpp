/*
 * Connects a sample view to up to eight parameters in both directions. attach listens to each
 * distinct ID the state knows, resolves the three cursor hosts and pushes the current values to
 * the view. parameterChanged converts a value and parks it, and refresh applies the parked values
 * and then refreshes the view. Cursor drags come back from the view through cursorMoved and are
 * written as percentages. Loop mode, loop switch and crossfade are cached in members because
 * updateLoopDisplay needs all three at once.
 */
#include "ui/controls/SampleViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "presets/DataFolders.h"
#include "ui/controls/ContentArea.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

SampleViewContainer::SampleViewContainer (ParameterUI* display, std::vector<Parameter*> linked, std::string titleText)
    : UIContainer (display, std::move (titleText)), view (std::make_unique<SampleView> (this))
{
    refreshOnTimer = true;
    addAndMakeVisible (*view);

    // Entries past the eighth are ignored; a null entry keeps an empty ID, which the later steps
    // skip.
    for (int k = 0; k < roleCount && k < (int) linked.size(); ++k)
        if ((sampleParameters[k] = linked[(std::size_t) k]) != nullptr)
            ids[k] = juce::String (sampleParameters[k]->id);

    auto desktop = userFolder (juce::File::userDesktopDirectory);
    fileChooser = std::make_unique<juce::FileChooser> ("Open audio file...", desktop, view->supportedFileWildcard());
}

SampleViewContainer::~SampleViewContainer()
{
    // Listeners are removed only when attach has set the state.
    if (parameterState != nullptr)
        for (const auto& id : ids)
            if (id.isNotEmpty())
                parameterState->removeParameterListener (id, this);
    fileChooser.reset();
    view.reset();
}

float SampleViewContainer::convert (int role, float x)
{
    switch (role)
    {
        case reverse:
        case loopModeRole:
        case loopSwitch: return (float) std::lround (x); // halves away from zero
        // Decibels become a factor: -6 dB gives 10^-0.3 ≈ 0.50, and 0 dB gives 1.
        case gain: return std::pow (10.0f, 0.05f * x);
        // 25 (percent) becomes 0.25.
        default: return x / 100.0f; // the cursors and the crossfade are percentages
    }
}

void SampleViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    parameterState = &state;
    for (int k = 0; k < roleCount; ++k)
    {
        const auto& id = ids[k];
        // Once per ID, and only for IDs the state knows.
        if (id.isNotEmpty() && state.getParameter (id) != nullptr && std::find (ids, ids + k, id) == ids + k)
            state.addParameterListener (id, this);
    }

    // The cursor roles are consecutive from firstCursor, so c = 0..2 matches the cursor index
    // cursorMoved receives.
    for (int c = 0; c < 3; ++c)
        cursorHostParameters[c] = ids[firstCursor + c].isNotEmpty() ? state.getParameter (ids[firstCursor + c]) : nullptr;

    // Current values go straight to the view, so it matches the state before any change arrives.
    for (int k = 0; k < roleCount; ++k)
        if (auto* host = ids[k].isNotEmpty() ? state.getParameter (ids[k]) : nullptr)
            apply (k, convert (k, ParameterEdits::plainValue (host)));
}

void SampleViewContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The first role with a matching ID takes the value; an ID linked to two roles updates only
    // the first.
    for (int k = 0; k < roleCount; ++k)
        if (ids[k] == parameterID)
        {
            // The value is stored before the flag is released, so refresh's acquiring exchange of
            // the flag sees that value.
            pendingValues[k].value.store (convert (k, newValue), std::memory_order_relaxed);
            pendingValues[k].pending.store (true, std::memory_order_release);
            return;
        }
}

void SampleViewContainer::refresh()
{
    // Several changes between two refreshes collapse into the last value stored.
    for (int k = 0; k < roleCount; ++k)
        if (pendingValues[k].pending.exchange (false, std::memory_order_acq_rel))
            apply (k, pendingValues[k].value.load (std::memory_order_relaxed));

    // The view is refreshed on every call, whether or not a value changed.
    view->refresh();
}

void SampleViewContainer::apply (int role, float v)
{
    switch (role)
    {
        case reverse: view->setReversed (v != 0.0f); break;
        case gain:
            // A gain change flags every waveform to be rebuilt and repainted.
            for (auto& waveform : view->window->waveforms)
            {
                waveform->setGain (v);
                waveform->needsRebuild = true;
                waveform->needsRepaint = true;
            }
            break;
        case firstCursor: view->setFirstCursorPosition (v); break;
        case secondCursor: view->setSecondCursorPosition (v); break;
        case thirdCursor: view->setThirdCursorPosition (v); break;
        case loopModeRole: loopMode = (int) v; updateLoopDisplay(); break;
        case loopSwitch: loopEnabled = (int) v; updateLoopDisplay(); break;
        case crossfadeRole: crossfade = v; updateLoopDisplay(); break;
        default: break;
    }
}

void SampleViewContainer::updateLoopDisplay()
{
    auto& controls = *view->window->controls;
    const bool visible = loopEnabled != 0 && loopMode != 2;
    controls.setShowLoopFade (visible);
    // The last cursor the controls hold is shown or hidden together with the loop.
    if (! controls.cursors.empty())
        controls.cursors.back()->setVisible (visible);
    // In mode 1 with the loop on, the loop shows with a fade of 0; only mode 0 uses the crossfade.
    controls.setLoopFade (loopMode == 0 ? crossfade : 0.0f);
    controls.repaint();
}

void SampleViewContainer::mouseDown (const juce::MouseEvent& e)
{
    UIContainer::mouseDown (e);
    // Every press anywhere in the block (a cursor's included) starts a new gesture: the next
    // cursor move opens an undo transaction of its own.
    if (e.mods.isLeftButtonDown())
        pressPending = true;
}

void SampleViewContainer::cursorMoved (int cursor, float position)
{
    auto* host = cursorHostParameters[cursor];
    if (host == nullptr)
        return;

    // Only the first move after a press opens a transaction; the rest of the drag writes into it.
    if (pressPending)
    {
        ParameterEdits::beginTransaction (parameterState);
        pressPending = false;
    }
    // A position of 0.25 is written as 25 percent.
    ParameterEdits::assignPlainValue (parameterState, host, position * 100.0f);
}

void SampleViewContainer::resized()
{
    UIContainer::resized();
    // Unlike the other layers, the view is laid over the title area too.
    view->setBounds (ContentArea::overTitle (*this));
}
