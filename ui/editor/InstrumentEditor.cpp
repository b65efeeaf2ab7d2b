/*
 * Turns presses on the strip's keys and wheels into three-byte MIDI messages and posts them to the
 * outbox, which each timer tick flushes after the generic editor's own work. Notes are stamped in
 * tenths of milliseconds since the editor opened, and the strip is laid along the window's bottom
 * edge.
 */
#include "ui/editor/InstrumentEditor.h"

#include <cmath>

namespace
{
double tenthsOfMillisecondsNow()
{
    // The high-resolution millisecond counter times ten, so a reading of 2.5 ms gives 25.0.
    return juce::Time::getMillisecondCounterHiRes() * 10.0;
}
} // namespace

InstrumentEditor::InstrumentEditor (InstrumentProcessor& processorToUse, PluginDesign* designToUse, ContainerBuilder* builderToUse)
    : Editor (processorToUse, designToUse, builderToUse),
      instrumentProcessor (&processorToUse),
      outbox (processorToUse.getKernel()),
      performanceView (std::make_unique<PerformanceView> (this, this))
{
    instrumentProcessor->setProcessorDelegate (performanceView.get());
    addAndMakeVisible (*performanceView);
    // Runs again now that the strip exists, since any layout during the base constructor came
    // before it.
    resized();
    startTime = tenthsOfMillisecondsNow();
}

InstrumentEditor::~InstrumentEditor()
{
    // The processor lets go of the strip before it goes; what the mouse still plays ends.
    instrumentProcessor->setProcessorDelegate (nullptr);
    performanceView->releaseMouseGestures();
    performanceView = nullptr;
}

void InstrumentEditor::resized()
{
    Editor::resized();
    // The strip is null before the constructor makes it and after the destructor resets it.
    if (performanceView == nullptr)
        return;

    const float height = metrics.scale() * metrics.keyboardHeight;
    performanceView->setBounds (0, (int) ((float) getHeight() - height), getWidth(), (int) height);
}

void InstrumentEditor::timerCallback()
{
    Editor::timerCallback();
    outbox.flush();
    if (performanceView != nullptr)
        performanceView->refresh();
}

juce::int64 InstrumentEditor::eventTime() const
{
    return (juce::int64) (tenthsOfMillisecondsNow() - startTime);
}

void InstrumentEditor::noteOn (int note)
{
    sendToEngine (0x90, (juce::uint8) (note & 0x7f), 100, eventTime());
}

void InstrumentEditor::noteOff (int note)
{
    sendToEngine (0x80, (juce::uint8) (note & 0x7f), 0, eventTime());
}

void InstrumentEditor::wheelMoved (int wheelNumber, float value)
{
    if (wheelNumber == WheelView::pitchWheelNumber)
    {
        // A value of 0.5 rounds to 8192 and goes out low seven bits first, as 0x00 then 0x40; 1.0
        // gives 16383, or 0x7f twice.
        const auto bend = (int) std::round (value * 16383.0f);
        sendToEngine (0xe0, (juce::uint8) (bend & 0x7f), (juce::uint8) ((bend >> 7) & 0x7f), 0);
    }
    else if (wheelNumber == WheelView::modWheelNumber)
    {
        // Controller 1 gets the value scaled to 0..127; wheel messages carry time 0, while notes
        // carry eventTime.
        sendToEngine (0xb0, 0x01, (juce::uint8) ((int) std::round (value * 127.0f) & 0x7f), 0);
    }
}

void InstrumentEditor::sendToEngine (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, juce::int64 time)
{
    outbox.post (status, data1, data2, time);
}
