#pragma once

// A real top-level window under the test's X server holding one component, and mouse presses
// sent through the window's peer, as a person's clicks arrive: JUCE's own dispatch, hit-testing
// and button click rules apply.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace editortest
{
inline bool hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr;
}

class DesktopWindow : public juce::Component
{
public:
    explicit DesktopWindow (juce::Component& c) : content (c)
    {
        setOpaque (true);
        addAndMakeVisible (content);
        setBounds (content.getBounds().withPosition (20, 20));
        content.setTopLeftPosition (0, 0);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    ~DesktopWindow() override
    {
        removeFromDesktop();
        removeChildComponent (&content);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // A left press and release at `local` in `target`'s coordinates; each click a second after
    // the last one, so no two make a double click.
    void click (juce::Component& target, juce::Point<int> local)
    {
        press (target, local, juce::ModifierKeys::leftButtonModifier);
        release (target, local);
    }

    void press (juce::Component& target, juce::Point<int> local, int buttons)
    {
        time += 1000;
        send (target, local, juce::ModifierKeys (buttons));
    }

    void release (juce::Component& target, juce::Point<int> local)
    {
        time += 50;
        send (target, local, juce::ModifierKeys());
    }

    void clickCentre (juce::Component& target) { click (target, target.getLocalBounds().getCentre()); }

private:
    void send (juce::Component& target, juce::Point<int> local, juce::ModifierKeys mods)
    {
        auto* peer = getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = getLocalPoint (&target, local).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& content;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace editortest
