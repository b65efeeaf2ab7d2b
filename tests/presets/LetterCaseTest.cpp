// Letter case alike in every C library locale: each small letter the editor's typefaces draw
// becomes the capital they draw, checked against the C library's Unicode tables; lower case and
// case-blind comparisons follow the same table, also where the host's locale is Turkish.

#include "presets/LetterCase.h"

#include "FontBinaryData.h"
#include "juce/ScopedLocale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwctype>
#include <locale.h>
#include <set>

namespace
{
// The characters a TrueType font has glyphs for, from the Unicode subtables (formats 4 and 12)
// of its character map.
std::set<juce::juce_wchar> charactersOf (const void* fontData, int size)
{
    const auto* bytes = static_cast<const juce::uint8*> (fontData);
    const auto u16 = [&] (int at) { return at + 2 <= size ? (int) juce::ByteOrder::bigEndianShort (bytes + at) : 0; };
    const auto u32 = [&] (int at) { return at + 4 <= size ? (juce::uint32) juce::ByteOrder::bigEndianInt (bytes + at) : 0u; };

    std::set<juce::juce_wchar> characters;
    for (int table = 0, tables = u16 (4); table < tables; ++table)
    {
        const int record = 12 + table * 16;
        if (u32 (record) != juce::ByteOrder::bigEndianInt ("cmap"))
            continue;
        const int cmap = (int) u32 (record + 8);
        for (int i = 0, count = u16 (cmap + 2); i < count; ++i)
        {
            const int sub = cmap + (int) u32 (cmap + 4 + i * 8 + 4);
            if (u16 (sub) == 4)
            {
                const int segments = u16 (sub + 6) / 2;
                const int ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                          offsets = deltas + 2 * segments;
                for (int s = 0; s < segments; ++s)
                {
                    const int start = u16 (starts + 2 * s), end = u16 (ends + 2 * s), delta = u16 (deltas + 2 * s),
                              offset = u16 (offsets + 2 * s);
                    for (int c = start; c <= end && c != 0xFFFF; ++c)
                    {
                        int glyph = offset == 0 ? c : u16 (offsets + 2 * s + offset + 2 * (c - start));
                        if (offset == 0 || glyph != 0)
                            glyph = (glyph + delta) & 0xFFFF;
                        if (glyph != 0)
                            characters.insert ((juce::juce_wchar) c);
                    }
                }
            }
            else if (u16 (sub) == 12)
            {
                for (juce::uint32 g = 0, groups = u32 (sub + 12); g < groups; ++g)
                    for (auto c = u32 (sub + 16 + (int) g * 12); c <= u32 (sub + 20 + (int) g * 12); ++c)
                        characters.insert ((juce::juce_wchar) c);
            }
        }
    }
    return characters;
}
} // namespace

TEST (LetterCase, NamesInTheLanguagesTheTypefaceDraws)
{
    const struct
    {
        const char* name;
        const char* upper;
    } cases[] = {
        { "Bass 2 (dark)", "BASS 2 (DARK)" },
        { "B\xc3\xa4ss", "B\xc3\x84SS" },                           // Bäss
        { "stra\xc3\x9f" "e", "STRA\xe1\xba\x9e" "E" },             // straße, with the capital sharp s
        { "\xc5\x93uvre \xc3\xbf", "\xc5\x92UVRE \xc5\xb8" },       // œuvre ÿ
        { "\xc4\xb1\xc5\x9f\xc4\xb1k", "I\xc5\x9eIK" },             // ışık
        { "\xd0\xb7\xd0\xb2\xd1\x83\xd0\xba \xd1\x91", "\xd0\x97\xd0\x92\xd0\xa3\xd0\x9a \xd0\x81" }, // звук ё
        { "ph\xe1\xbb\x9f", "PH\xe1\xbb\x9e" },                    // phở
        { "\xc7\x86" "ez", "\xc7\x84" "EZ" },                      // the digraph dž
        { "\xc2\xb5-law \xcf\x89", "\xc2\xb5-LAW \xcf\x89" },       // µ and ω: the typeface has no capital for them
    };
    for (const auto& c : cases)
        EXPECT_EQ (upperCase (juce::CharPointer_UTF8 (c.name)), juce::String (juce::CharPointer_UTF8 (c.upper))) << c.name;
}

// A host state may name a preset of a megabyte, and the name is upper-cased to look it up: linear
// time (appending a letter at a time to a juce::String took seconds for it).
TEST (LetterCase, AMegabyteNameInLinearTime)
{
    const juce::String name (std::string (1 << 20, 'x'));
    const auto start = std::chrono::steady_clock::now();
    const auto upper = upperCase (name);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ (upper, juce::String (std::string (1 << 20, 'X')));
    // About 120 ms under AddressSanitizer on two busy cores; appending took minutes there.
    EXPECT_LT (std::chrono::duration<double> (elapsed).count(), 3.0);
}

// Every small letter of the typefaces whose capital they draw maps to it, and nothing maps to a
// character they cannot draw.
TEST (LetterCase, CoversEveryLetterTheTypefacesDrawInBothCases)
{
    const auto light = charactersOf (FontBinaryData::Oswald_300Light_ttf, FontBinaryData::Oswald_300Light_ttfSize);
    const auto bold = charactersOf (FontBinaryData::Oswald_700Bold_ttf, FontBinaryData::Oswald_700Bold_ttfSize);
    ASSERT_GT (light.size(), 800u);
    ASSERT_EQ (light, bold);

    const auto unicode = newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) 0);
    ASSERT_NE (unicode, (locale_t) 0) << "the C library's Unicode locale";
    int letters = 0;
    for (const auto c : light)
    {
        auto expected = (juce::juce_wchar) towupper_l ((wint_t) c, unicode);
        if (c == 0xDF)
            expected = 0x1E9E;
        if (light.count (expected) == 0)
            expected = c;
        letters += expected != c ? 1 : 0;
        EXPECT_EQ (upperCaseLetter (c), expected) << std::hex << c;
    }
    freelocale (unicode);
    EXPECT_GT (letters, 300);

    for (juce::juce_wchar c = 0; c < 0x110000; ++c)
    {
        if (upperCaseLetter (c) != c)
        {
            EXPECT_TRUE (light.count (c) == 1 && light.count (upperCaseLetter (c)) == 1) << std::hex << c;
        }
    }
}

// Lower case is the table read backwards: every capital it makes turns back into the small letter
// it came from (I into i, not the dotless ı; a digraph's capital into its small form), and a
// letter that is lowered keeps its capital.
TEST (LetterCase, LowerCaseIsTheUpperCaseTableReadBackwards)
{
    const std::set<juce::juce_wchar> smallFormsOfAnother { 0x0131, 0x017f, 0x01c5, 0x01c8, 0x01cb, 0x01f2 };
    int lowered = 0;
    for (juce::juce_wchar c = 0; c < 0x110000; ++c)
    {
        const auto lower = lowerCaseLetter (c);
        if (lower != c)
        {
            ++lowered;
            EXPECT_EQ (upperCaseLetter (lower), upperCaseLetter (c)) << std::hex << c;
            EXPECT_EQ (lowerCaseLetter (lower), lower) << std::hex << c;
        }
        if (upperCaseLetter (c) != c && smallFormsOfAnother.count (c) == 0)
        {
            EXPECT_EQ (lowerCaseLetter (upperCaseLetter (c)), c) << std::hex << c;
        }
    }
    EXPECT_GT (lowered, 300);
}

// Names, categories and typed words read alike whatever locale the host sets, a Turkish one
// (whose C library turns i into İ and I into ı) and an Azerbaijani one included.
TEST (LetterCase, TheSameInEveryLocale)
{
    for (const char* locale : { "C", "tr_TR.UTF-8", "az_AZ.UTF-8" })
    {
        SCOPED_TRACE (locale);
        const ScopedLocale inForce (locale);
        ASSERT_TRUE (inForce.isSet()) << "neither installed nor made with localedef";

        EXPECT_EQ (upperCase ("Electricity"), "ELECTRICITY");
        EXPECT_EQ (lowerCase ("LOFI Experimental"), "lofi experimental");
        EXPECT_EQ (lowerCase (juce::CharPointer_UTF8 ("STRA\xe1\xba\x9e" "E \xc7\x85")), juce::String (juce::CharPointer_UTF8 ("stra\xc3\x9f" "e \xc7\x86")));
        EXPECT_EQ (upperCase (juce::CharPointer_UTF8 ("\xc4\xb1")), "I"); // the dotless i has the capital I
        EXPECT_EQ (lowerCase (juce::CharPointer_UTF8 ("\xc4\xb0")), juce::String (juce::CharPointer_UTF8 ("\xc4\xb0"))) << "no capital the typeface lacks a small letter for";

        EXPECT_TRUE (equalsIgnoringCase ("PITCH", "Pitch"));
        EXPECT_TRUE (equalsIgnoringCase ("filtercutoff", "FilterCutoff"));
        EXPECT_TRUE (equalsIgnoringCase (juce::CharPointer_UTF8 ("B\xc3\xa4ss"), juce::CharPointer_UTF8 ("B\xc3\x84SS")));
        EXPECT_FALSE (equalsIgnoringCase ("Osc 2", "Osc 2 "));
        EXPECT_FALSE (equalsIgnoringCase ("Osc", "Osc 2"));
        EXPECT_FALSE (equalsIgnoringCase (juce::CharPointer_UTF8 ("\xc4\xb0"), "I"));
        EXPECT_TRUE (startsWithIgnoringCase ("HTTPS://x", "https://"));
        EXPECT_FALSE (startsWithIgnoringCase ("http", "https://"));
        EXPECT_TRUE (endsWithIgnoringCase ("Lead.NBPRS", ".nbprs"));
        EXPECT_TRUE (endsWithIgnoringCase ("5 MS", "ms"));
        EXPECT_FALSE (endsWithIgnoringCase ("s", "ms"));
    }
}
