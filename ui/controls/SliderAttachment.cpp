/*
 * Binds a slider to a host parameter in both directions. The user's moves are written through
 * `ParameterEdits`. Each drag is one undo transaction and one host gesture. The parameter's value
 * reaches the slider only when `refresh` is polled. The `ignoreCallbacks` flag keeps the slider's
 * own change notification from writing a polled value back to the parameter.
 */
#include "ui/controls/SliderAttachment.h"

#include "ui/views/ParameterEdits.h"

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& p, juce::Slider& s, juce::AudioProcessorValueTreeState& st)
    : parameter (p), slider (s), state (st)
{
    // Text typed into the slider is parsed into the normalised value and then mapped into the
    // plain value the slider holds. Text shown for a value goes the other way.
    slider.valueFromTextFunction = [&p] (const juce::String& text) { return (double) p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()));

    // The parameter's own mapping, applied to whatever range the slider is given (as JUCE's
    // attachment does).
    auto range = p.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange {
        (double) range.start, (double) range.end,
        [range] (double start, double end, double normalised) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.convertFrom0to1 ((float) normalised);
        },
        [range] (double start, double end, double mapped) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.convertTo0to1 ((float) mapped);
        },
        [range] (double start, double end, double mapped) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.snapToLegalValue ((float) mapped);
        }
    };
    // Copied so the slider's own snapping and skew fields agree with the parameter's.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // `shownValue` starts at -1, which no normalised value equals, so this first `refresh` always
    // sets the slider.
    refresh();
    // Runs the slider's own change hook once for the initial value, because the listener below is
    // not added yet.
    slider.valueChanged();
    // Added last, so setting the initial value sends no edit back to the parameter.
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
}

void SliderAttachment::refresh()
{
    const float value = parameter.getValue();
    if (value == shownValue)
        return;

    shownValue = value;
    // While set, the synchronous notification from `setValue` is ignored by `sliderValueChanged`,
    // so the polled value is not recorded as a user edit.
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    slider.setValue (parameter.convertFrom0to1 (value), juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks)
        return;

    // The value is a plain one, not normalised. With a step of 1, a drag to 2.4 stores 2, and the
    // `refresh` below moves the slider to 2.
    ParameterEdits::assignPlainValue (&state, &parameter, (float) slider.getValue());
    // The slider shows what the parameter took (its step, its range) at once, as with JUCE's.
    refresh();
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    // The transaction is opened before the gesture so the whole drag is one undo step.
    ParameterEdits::beginTransaction (&state);
    parameter.beginChangeGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    parameter.endChangeGesture();
}
