#pragma once

// The maker's web page, which the About page's link (and the header's brand button) opens.

#include <juce_core/juce_core.h>

inline juce::String makerPageText()
{
    return "vorkal.example";
}

inline juce::URL makerPage()
{
    return juce::URL ("https://" + makerPageText());
}
