#pragma once

// The product logo compiled into the plug-in (resources/images/Logo.svg): a tall accent-blue
// trapezoid standing on a lower white one, on a transparent 400 x 400 view box.

#include <juce_core/juce_core.h>

#include <memory>

// The logo's SVG document, parsed anew for each caller.
std::unique_ptr<juce::XmlElement> parseProductLogo();
