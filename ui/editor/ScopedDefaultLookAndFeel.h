#pragma once

// While an editor window is open, JUCE's default look-and-feel is the editor's common one, whose
// default typeface is Oswald Light. JUCE resolves every font given only by the default name (the
// text of a plain label, text field or popup menu) through the default look-and-feel, whatever
// look-and-feel the component itself has; without this such text would come out in whatever
// font the machine offers.
//
// The first scope installs it and the last one to go puts JUCE's own back; both times JUCE's
// typeface cache is emptied, as it keeps what a default-named font resolved to before. Every
// plug-in instance in the process shares it. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

class ScopedDefaultLookAndFeel
{
public:
    ScopedDefaultLookAndFeel() = default;

private:
    struct Installed
    {
        Installed();
        ~Installed();

        std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    };

    juce::SharedResourcePointer<Installed> installed;
};
