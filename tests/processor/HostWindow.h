#pragma once

// A host's editor window, as a DAW shows a plug-in's editor: a top-level window sized to the
// editor, following the editor's size (the plug-in may ask for another one). Owns the editor;
// deleting it first, as a window deletes its content, is how JUCE's hosts close an editor. The
// hosted editor tests and the editor benchmark use it.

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

    ~HostWindow() override { editor = nullptr; }

    // Other hosts take their window down first and then tell the plug-in its view is gone.
    void closeWindowFirst()
    {
        removeFromDesktop();
        editor = nullptr;
    }

    void paint (juce::Graphics& g) override { g.fillAll (hostBackground); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            setSize (child->getWidth(), child->getHeight());
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
