/*
 * The shared Installed object makes the common look-and-feel JUCE's default on creation and
 * removes it on destruction, each time flushing cached typefaces.
 */
#include "ui/editor/ScopedDefaultLookAndFeel.h"

#include "ui/graphics/CommonLookAndFeel.h"

ScopedDefaultLookAndFeel::Installed::Installed() : lookAndFeel (std::make_unique<CommonLookAndFeel>())
{
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
}

ScopedDefaultLookAndFeel::Installed::~Installed()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
