/*
 * Shows one parameter as a curve view with an optional small switch, and keeps the view in step
 * with the parameter state. `attach` registers this block as a state listener and points the view
 * at the host parameter, its default and the engine's live values. `parameterChanged` may run on
 * any thread, so it only raises the view's atomic flags. `refresh`, on the editor's timer, copies
 * changed marker and live values into the view and repaints once when a flag is up. The destructor
 * removes the listeners only when `attach` set the view's state.
 */
#include "ui/controls/SimpleCurveContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/EngineLink.h"
#include "ui/views/ParameterEdits.h"

SimpleCurveContainer::SimpleCurveContainer (Parameter* primary, std::string titleText, ParameterUI* marker, Parameter* switchParameter)
    : UIContainer (primary, titleText), view (std::make_unique<SimpleCurveView>()), markerParameter (marker)
{
    // The view's live and marker values are polled, so this block needs the editor's timer.
    refreshOnTimer = true;
    addAndMakeVisible (*view);

    if (primary != nullptr)
        primaryId = juce::String (primary->id);

    if (switchParameter != nullptr)
    {
        // The switch ID is kept so `parameterChanged` can tell the switch's changes from the
        // primary's.
        switchId = juce::String (switchParameter->id);
        // No option texts are passed in, and the switch's own title is hidden because the block
        // already shows one.
        radio = std::make_unique<RadioContainer> (switchParameter, titleText, std::vector<std::string>());
        radio->lookAndFeel.maxTextLength = 3;
        radio->setTitleShown (false);
        addAndMakeVisible (*radio);
    }
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    // The view's state is set only by `attach` with a primary ID, so an unattached block has no
    // listeners to remove.
    if (auto* state = view->state)
    {
        if (primaryId.isNotEmpty())
            state->removeParameterListener (primaryId, this);
        if (radio != nullptr)
            state->removeParameterListener (switchId, this);
    }
    // The radio is destroyed before the view.
    radio.reset();
    view.reset();
}

void SimpleCurveContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Without a primary ID nothing is attached: no listener, no marker values and no switch.
    if (primaryId.isEmpty())
        return;

    // The state is stored first, because the destructor relies on it to remove the listeners added
    // below.
    view->state = &state;
    state.addParameterListener (primaryId, this);

    if (auto* host = state.getParameter (primaryId))
    {
        view->parameter = host;
        // The host default is normalised, so it is clamped to 0..1 and mapped to the plain range
        // the curve is drawn in.
        view->defaultValue = host->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, host->getDefaultValue()));
        // Without a host parameter there is no range to show a live value in.
        view->liveValue = EngineLink::liveValuesOf (state, parameter);
    }
    // Marker values are read from the engine even when the primary has no host parameter.
    if (markerParameter != nullptr)
        view->markerValues = EngineLink::liveValuesOf (state, markerParameter);

    if (radio != nullptr)
    {
        radio->attach (state);
        state.addParameterListener (switchId, this);
        if (auto* switchHost = state.getParameter (switchId))
            view->bipolar.store (juce::roundToInt (switchHost->getValue()) != 0);
        // Forces one repaint so the first timer tick draws the curve in the switch's mode.
        view->dirty.store (true);
    }
}

void SimpleCurveContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The release store pairs with the acquire exchange in `refresh`, which then repaints on the
    // message thread.
    if (parameterID == primaryId)
        view->dirty.store (true, std::memory_order_release);
    else if (radio != nullptr && parameterID == switchId)
    {
        // The relaxed store is published by the release store on the next line, so a `refresh`
        // that sees the flag also sees the new mode.
        view->bipolar.store (juce::roundToInt (newValue) != 0, std::memory_order_relaxed);
        view->dirty.store (true, std::memory_order_release);
    }
}

void SimpleCurveContainer::refresh()
{
    auto& v = *view;
    // At most 16 markers are read, even when `markerCount` is larger.
    if (v.markerValues != nullptr)
        for (int i = 0; i < (int) v.markerCount && i < 16; ++i)
        {
            const float marker = v.markerValues[i].load (std::memory_order_relaxed);
            // Exact comparison: only a changed marker raises the flag, so an idle display is not
            // redrawn.
            if (marker != v.markers[i])
            {
                v.markers[i] = marker;
                v.dirty.store (true, std::memory_order_relaxed);
            }
        }

    if (v.liveValue != nullptr && v.parameter != nullptr)
    {
        const float live = v.liveValue->load (std::memory_order_relaxed);
        if (live != v.lastLiveValue)
        {
            v.lastLiveValue = live;
            // The live value is normalised, so it is clamped and mapped into the parameter's plain
            // range before it is stored for drawing.
            v.livePlainValue = v.parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, live));
            v.dirty.store (true, std::memory_order_relaxed);
        }
    }

    // Clears the flag and reads it in one step, so a change that arrives during the repaint still
    // leaves the flag raised for the next tick.
    if (v.dirty.exchange (false, std::memory_order_acq_rel))
        v.repaint();

    // The switch refreshes on every tick, whether or not the curve changed.
    if (radio != nullptr)
        radio->refresh();
}

void SimpleCurveContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->setAccentColour (colour);
    if (radio != nullptr)
        radio->setAccentColour (colour);
}

void SimpleCurveContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
    if (radio != nullptr)
        radio->setDimmed (shouldBeDimmed);
}

void SimpleCurveContainer::resized()
{
    UIContainer::resized();

    const float left = paddingLeft();
    const float top = paddingTop() + currentTitleHeight;
    // Inner width and height below the title, used only to place the switch.
    const float W = (float) getWidth() - (paddingLeft() + paddingRight());
    const float H = (float) getHeight() - currentTitleHeight - (paddingTop() + paddingBottom());
    // The curve takes the whole area below the title, and the switch is drawn over its corner.
    view->setBounds (ContentArea::belowTitle (*this));

    if (radio != nullptr)
    {
        const float rw = 0.2f * W;
        // The switch is a fifth of the inner width wide and a quarter of the inner height tall for
        // each option. With W 200, H 120 and two options it is 40 by 60, at left + 160 and top +
        // 60.
        const float rh = (float) radio->optionCount() * (0.25f * H);
        radio->setBounds ((int) (left + W - rw), (int) (top + H - rh), (int) rw, (int) rh);
    }
}
