#pragma once

// A host's editor window, as a DAW shows a plug-in's editor: a top-level window sized to the
// editor, following the editor's size (the plug-in may ask for another one). Owns the editor;
// deleting it first, as a window deletes its content, is how JUCE's hosts close an editor. The
// hosted editor tests and the editor benchmark use it.

#include "juce/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// No editor paints this: wherever it shows, the plug-in's window did not cover the editor.
inline const juce::Colour hostBackground (0xffff00ff);

class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* e) : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (*editor);
        setBounds (editor->getBounds().withPosition (40, 40));
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    ~HostWindow() override
    {
        settle();
        editor = nullptr;
    }

    // Other hosts take their window down first and then tell the plug-in its view is gone.
    void closeWindowFirst()
    {
        removeFromDesktop();
        settle();
        editor = nullptr;
    }

    // JUCE's X embedding (the host's side of the plug-in's window) answers each move or resize of
    // the plug-in's window with a call it posts to the message thread, holding a bare pointer to
    // itself: one still queued when the host's editor goes runs on a deleted object. So the
    // window serves the event loop until the X events of the last resize are in and every call
    // posted before then has run (the queue is first in, first out), as a host's loop does
    // between a user's resize and closing the window.
    static void settle()
    {
        runMessageLoop (10);
        runMessageLoop (0); // what the last one's X events posted
    }

    void paint (juce::Graphics& g) override { g.fillAll (hostBackground); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            setSize (child->getWidth(), child->getHeight());
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
