#pragma once

// The instrument's editor on a real processor, in a window of its own under the test's X server,
// and the mouse gestures a person makes in it.

#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "juce/TemporaryHome.h"
#include "processor/NimboProcessor.h"
#include "ui/editor/Editor.h"
#include "ui/graphics/EditorMetrics.h"

#include <memory>
#include <thread>

namespace editortest
{
// A left-button drag on `target` from `from` by `delta` pixels, in ten steps.
inline void drag (DesktopWindow& window, juce::Component& target, juce::Point<int> from, juce::Point<int> delta)
{
    const int steps = 10;
    for (int i = 0; i <= steps; ++i)
        window.press (target, from + delta * i / steps, juce::ModifierKeys::leftButtonModifier);
    window.release (target, from + delta);
}

// A right click, as a person opens the control editor.
inline void rightClick (DesktopWindow& window, juce::Component& target)
{
    const auto centre = target.getLocalBounds().getCentre();
    window.press (target, centre, juce::ModifierKeys::rightButtonModifier);
    window.release (target, centre);
}

// A processor with its preset library in a temporary home, and its editor.
class EditorRig : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
        processor = std::make_unique<NimboProcessor>();
        processor->prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        window = nullptr;
        editor = nullptr;
        processor = nullptr;
    }

    // The editor as it opens again after a first opening at the design size on a wide display.
    Editor& openAtDesignSize (int page = 0)
    {
        EditorMetrics::shared().computeFor (540.0f, 3, true);
        processor->editorSizeSaved = true;
        processor->savedEditorWidth = 1200.0f;
        processor->savedEditorHeight = 540.0f;
        processor->currentPage = page;
        return open();
    }

    Editor& open()
    {
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
        return *editor;
    }

    void showInAWindow() { window = std::make_unique<DesktopWindow> (*editor); }

    // A host parameter by ID, and its plain value.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor->parameters.getParameter (id); }
    float plain (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    // Sets a plain value with host notification on a thread of its own, as automation arrives.
    void setFromAnotherThread (const char* id, float value);

    UIContainer& block (int index) { return *editor->containers.at (index); }

    TemporaryHome home;
    std::unique_ptr<NimboProcessor> processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<DesktopWindow> window;
};

inline void EditorRig::setFromAnotherThread (const char* id, float value)
{
    auto& p = parameter (id);
    std::thread ([&p, value] { p.setValueNotifyingHost (p.convertTo0to1 (value)); }).join();
}

// The first child (depth first) of type T.
template <typename T>
T* findChild (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child))
            return found;
        if (auto* found = findChild<T> (*child))
            return found;
    }
    return nullptr;
}
} // namespace editortest
