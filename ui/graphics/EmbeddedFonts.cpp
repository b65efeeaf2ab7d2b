/*
 * Builds the two typefaces from the font data compiled into the binary. A JUCE singleton serves
 * them and is created on the first call to getInstance.
 */
#include "ui/graphics/EmbeddedFonts.h"

#include "FontBinaryData.h"

// Supplies getInstance and the instance pointer that the destructor clears.
JUCE_IMPLEMENT_SINGLETON (EmbeddedFonts)

EmbeddedFonts::EmbeddedFonts()
    : light (juce::Typeface::createSystemTypefaceFor (FontBinaryData::Oswald_300Light_ttf, (size_t) FontBinaryData::Oswald_300Light_ttfSize)),
      bold (juce::Typeface::createSystemTypefaceFor (FontBinaryData::Oswald_700Bold_ttf, (size_t) FontBinaryData::Oswald_700Bold_ttfSize)),
      lightDefault (light),
      boldDefault (bold)
{
}

EmbeddedFonts::~EmbeddedFonts()
{
    // Clearing the pointer lets a later getInstance build a new instance rather than return the
    // deleted one.
    clearSingletonInstance();
}

juce::Typeface::Ptr EmbeddedFonts::oswaldLight() { return getInstance()->light; }
juce::Typeface::Ptr EmbeddedFonts::oswaldBold() { return getInstance()->bold; }
const juce::Font& EmbeddedFonts::lightFont() { return getInstance()->lightDefault; }
const juce::Font& EmbeddedFonts::boldFont() { return getInstance()->boldDefault; }

// Both bases are the one shared light font, so callers copy it before setting a height.
const juce::Font& comboBoxBaseFont() { return EmbeddedFonts::lightFont(); }
const juce::Font& presetButtonBaseFont() { return EmbeddedFonts::lightFont(); }
