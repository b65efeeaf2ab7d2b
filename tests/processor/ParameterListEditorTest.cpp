// The interim parameter editor in-process: edits reach the parameters as host gestures with the
// parameters' own steps and texts, and changes made on other threads show on the next timer
// tick, while an audio thread renders.

#include "processor/NimboProcessor.h"
#include "processor/ParameterListEditor.h"

#include "juce/MessageLoop.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// The control of type T in the row named after the parameter.
template <typename T>
T* controlFor (juce::Component& root, const juce::String& name)
{
    // If root is a label whose text equals the name, the first child of that label's parent that
    // is a T is taken as the row's control; otherwise the search goes depth first.
    if (auto* label = dynamic_cast<juce::Label*> (&root); label != nullptr && label->getText() == name)
        for (auto* sibling : label->getParentComponent()->getChildren())
            if (auto* control = dynamic_cast<T*> (sibling))
                return control;
    // Children are searched in order, so the first matching label in the tree wins; nullptr comes
    // back when no label carries the name.
    for (auto* child : root.getChildren())
        if (auto* control = controlFor<T> (*child, name))
            return control;
    return nullptr;
}

// Counts the begin and end gestures a parameter reports; value changes are ignored.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // The flag picks the counter: true increments begun, false increments ended.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
    int begun = 0, ended = 0;
};
} // namespace

TEST (ParameterListEditor, EditsReachTheParametersAndOtherThreadsChangesShow)
{
    TemporaryHome home;
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<ParameterListEditor*> (editor.get()), nullptr);

    std::atomic<bool> running { true };
    // Renders without pause until running is cleared, so every edit below happens while blocks are
    // processed.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running)
            processor.processBlock (buffer, midi);
    });

    struct Case
    {
        const char* id;
        // For the voice count, 0.37 snaps to 3 of 1 to 7 voices, stored as (3 - 1) / 6 = 2/6; the
        // choice's 0.9 snaps to its last option, 1.0.
        float edit, stored; // normalised
    };
    // A curved float, a stepped integer (1 to 7 voices: 0.37 snaps to 3 voices), a choice of three.
    for (const auto& c : { Case { "Volume", 0.25f, 0.25f }, Case { "UnisonVoiceCount", 0.37f, 2.0f / 6.0f },
                           Case { "UnisonTarget", 0.9f, 1.0f } })
    {
        SCOPED_TRACE (c.id);
        auto& parameter = *processor.parameters.getParameter (c.id);
        auto* slider = controlFor<juce::Slider> (*editor, c.id);
        ASSERT_NE (slider, nullptr);
        // The slider must format its value with the parameter's own text.
        EXPECT_EQ (slider->getTextFromValue (slider->getValue()), parameter.getCurrentValueAsText());

        GestureCount gestures;
        parameter.addListener (&gestures);
        // Synchronous notification makes the edit reach the parameter before the checks; one edit
        // must give exactly one begin and one end gesture.
        slider->setValue (c.edit, juce::sendNotificationSync);
        parameter.removeListener (&gestures);
        EXPECT_NEAR (parameter.getValue(), c.stored, 1.0e-6f);
        EXPECT_EQ (gestures.begun, 1);
        EXPECT_EQ (gestures.ended, 1);
        EXPECT_EQ (slider->getTextFromValue (slider->getValue()), parameter.getCurrentValueAsText());

        // A change from another thread shows on the slider only after the message loop lets the
        // editor's timer tick.
        std::thread ([&] { parameter.setValueNotifyingHost (0.0f); }).join();
        runMessageLoop (100);
        EXPECT_EQ (slider->getValue(), 0.0);
    }

    auto& retrigger = *processor.parameters.getParameter ("Retrigger");
    auto* toggle = controlFor<juce::ToggleButton> (*editor, "Retrigger");
    ASSERT_NE (toggle, nullptr);
    // A value at or above 0.5 counts as on.
    const bool before = retrigger.getValue() >= 0.5f;
    EXPECT_EQ (toggle->getToggleState(), before);
    toggle->triggerClick();
    runMessageLoop (20);
    EXPECT_EQ (retrigger.getValue() >= 0.5f, ! before);
    std::thread ([&] { retrigger.setValueNotifyingHost (before ? 1.0f : 0.0f); }).join();
    runMessageLoop (100);
    EXPECT_EQ (toggle->getToggleState(), before);

    // The audio thread must be joined before it is destroyed: destroying a joinable std::thread
    // calls std::terminate.
    running = false;
    audio.join();
}
