/*
 * Turns the embedded logo bytes into a fresh XML tree for each call.
 */
#include "ui/editor/ProductLogo.h"

#include <EditorBinaryData.h>

std::unique_ptr<juce::XmlElement> parseProductLogo()
{
    return juce::parseXML (juce::String::fromUTF8 (EditorBinaryData::Logo_svg, EditorBinaryData::Logo_svgSize));
}
