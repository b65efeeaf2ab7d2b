/*
 * Checks the two embedded Oswald typefaces: the family and style their TrueType name tables give,
 * the names JUCE's font engine reports, that the editor's font functions and CommonLookAndFeel
 * hand out the shared light typeface, and that text drawn with it yields outlines. nameTableEntry
 * walks the table directory to the name table and returns the first Windows Unicode BMP record
 * with the requested name ID.
 */
#include "EditorTestSupport.h"

#include "ui/graphics/CommonLookAndFeel.h"
#include "ui/graphics/EmbeddedFonts.h"

#include "FontBinaryData.h"

namespace
{
// The family and style a font's name table gives for Windows (platform 3, Unicode BMP), by name ID:
// 1 family, 2 style. Empty when the table or the record is missing.
juce::String nameTableEntry (const void* fontData, int size, int nameId)
{
    const auto* bytes = static_cast<const juce::uint8*> (fontData);
    // Each read returns -1 when it would pass the end of the data.
    const auto u16 = [&] (int at) { return at + 2 <= size ? (int) juce::ByteOrder::bigEndianShort (bytes + at) : -1; };
    const auto u32 = [&] (int at) { return at + 4 <= size ? (int) juce::ByteOrder::bigEndianInt (bytes + at) : -1; };

    // The table count is at offset 4, and the 16-byte directory records start at 12, each
    // beginning with its four-character tag.
    for (int table = 0, tables = u16 (4); table < tables; ++table)
    {
        const int record = 12 + table * 16;
        if (u32 (record) != (int) juce::ByteOrder::bigEndianInt ("name"))
            continue;
        // The record's offset field at +8 locates the name table; its record count is at +2 and
        // its string storage offset at +4, relative to the table.
        const int name = u32 (record + 8);
        const int strings = name + u16 (name + 4);
        for (int i = 0, count = u16 (name + 2); i < count; ++i)
        {
            const int entry = name + 6 + i * 12;
            // Name records are 12 bytes: platform, encoding, language, name ID, length and offset;
            // platform 3 with encoding 1 is Windows Unicode BMP.
            if (u16 (entry) != 3 || u16 (entry + 2) != 1 || u16 (entry + 6) != nameId)
                continue;
            const int length = u16 (entry + 8), offset = strings + u16 (entry + 10);
            // A string running past the end of the data gives an empty result, not a partial name.
            if (offset + length > size)
                return {};
            juce::String text;
            // The strings are big-endian UTF-16; each 16-bit unit becomes one character.
            for (int c = 0; c < length; c += 2)
                text += (juce::juce_wchar) u16 (offset + c);
            return text;
        }
    }
    return {};
}

TEST (EmbeddedFonts, FamilyAndStyleNamesOfTheEmbeddedFiles)
{
    EXPECT_EQ (nameTableEntry (FontBinaryData::Oswald_300Light_ttf, FontBinaryData::Oswald_300Light_ttfSize, 1), "Oswald Light");
    EXPECT_EQ (nameTableEntry (FontBinaryData::Oswald_300Light_ttf, FontBinaryData::Oswald_300Light_ttfSize, 2), "Regular");
    EXPECT_EQ (nameTableEntry (FontBinaryData::Oswald_700Bold_ttf, FontBinaryData::Oswald_700Bold_ttfSize, 1), "Oswald");
    EXPECT_EQ (nameTableEntry (FontBinaryData::Oswald_700Bold_ttf, FontBinaryData::Oswald_700Bold_ttfSize, 2), "Bold");

    // JUCE's font engine names them by their typographic family and style.
    EXPECT_EQ (EmbeddedFonts::oswaldLight()->getName(), "Oswald");
    EXPECT_EQ (EmbeddedFonts::oswaldLight()->getStyle(), "Light");
    EXPECT_EQ (EmbeddedFonts::oswaldBold()->getName(), "Oswald");
    EXPECT_EQ (EmbeddedFonts::oswaldBold()->getStyle(), "Bold");
}

TEST (EmbeddedFonts, EveryFontFunctionDrawsWithTheSharedLightTypeface)
{
    const auto light = EmbeddedFonts::oswaldLight();
    // Compared by pointer: each function must hand out the very typeface object that oswaldLight
    // or oswaldBold returns.
    EXPECT_EQ (scaledFont().getTypefacePtr(), light);
    EXPECT_EQ (comboBoxBaseFont().getTypefacePtr(), light);
    EXPECT_EQ (presetButtonBaseFont().getTypefacePtr(), light);
    EXPECT_EQ (EmbeddedFonts::boldFont().getTypefacePtr(), EmbeddedFonts::oswaldBold());
    // The shared holders keep the typeface's default height; callers change copies only.
    EXPECT_EQ (presetButtonBaseFont().getHeight(), 14.0f);
}

TEST (EmbeddedFonts, TheLookAndFeelsResolveTheDefaultFontToOswaldLight)
{
    CommonLookAndFeel lookAndFeel;
    // A Font built from a height alone carries JUCE's default sans-serif name; the look-and-feel
    // must map that to Oswald Light.
    const juce::Font byDefaultName (15.0f);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (byDefaultName), EmbeddedFonts::oswaldLight());
}

TEST (EmbeddedFonts, GlyphsHaveOutlines)
{
    juce::GlyphArrangement glyphs;
    // Capitals, lower case and digits at height 20; bounds over 60 wide and 10 high show that the
    // glyphs produced outlines, not empty paths.
    glyphs.addLineOfText (scaledFont().withHeight (20.0f), "VORKAL Brimtal 0123", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    EXPECT_GT (outline.getBounds().getWidth(), 60.0f);
    EXPECT_GT (outline.getBounds().getHeight(), 10.0f);
}
} // namespace
