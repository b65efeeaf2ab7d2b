#pragma once

// The two typefaces compiled into the plug-in, Oswald Light (all control, view and editor text)
// and Oswald Bold (the About overlay), both under the SIL Open Font License 1.1
// (resources/fonts/OFL.txt). The editor draws with nothing else.
//
// They are made once, on first use from any thread, and shared by every editor in the process.
// JUCE deletes them when it shuts down (before its font engine goes); a plug-in instance that
// starts JUCE again later makes them anew.

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

class EmbeddedFonts : private juce::DeletedAtShutdown
{
public:
    static juce::Typeface::Ptr oswaldLight();
    static juce::Typeface::Ptr oswaldBold();

    // Shared fonts at the typeface's default height. Never changed: copy one and set the copy's
    // height.
    static const juce::Font& lightFont();
    static const juce::Font& boldFont();

    ~EmbeddedFonts() override;

    JUCE_DECLARE_SINGLETON (EmbeddedFonts, false)

private:
    EmbeddedFonts();

    juce::Typeface::Ptr light, bold;
    juce::Font lightDefault, boldDefault;
};

// The fonts the drop-down lists and the preset buttons start from: Oswald Light.
const juce::Font& comboBoxBaseFont();
const juce::Font& presetButtonBaseFont();
