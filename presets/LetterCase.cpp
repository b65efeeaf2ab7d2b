#include "presets/LetterCase.h"

#include <iterator>
#include <vector>

namespace
{
// Each run maps first, first + step, ... up to last by adding `offset`; runs are in code point
// order.
struct CaseRun
{
    juce::juce_wchar first, last;
    int offset;
    int step;
};

constexpr CaseRun runs[] = {
    { 0x0061, 0x007a, -32, 1 },   // a-z
    { 0x00df, 0x00df, 7615, 1 },  // sharp s to the capital sharp s
    { 0x00e0, 0x00f6, -32, 1 },   // Latin-1
    { 0x00f8, 0x00fe, -32, 1 },
    { 0x00ff, 0x00ff, 121, 1 },
    { 0x0101, 0x012f, -1, 2 },    // Latin Extended-A: pairs, capital first
    { 0x0131, 0x0131, -232, 1 },  // dotless i
    { 0x0133, 0x0137, -1, 2 },
    { 0x013a, 0x0148, -1, 2 },
    { 0x014b, 0x0177, -1, 2 },
    { 0x017a, 0x017e, -1, 2 },
    { 0x017f, 0x017f, -300, 1 },  // long s
    { 0x01a1, 0x01a1, -1, 1 },    // Latin Extended-B
    { 0x01b0, 0x01b0, -1, 1 },
    { 0x01c5, 0x01cb, -1, 3 },    // the digraphs DŽ, LJ, NJ: title case and small to capital
    { 0x01c6, 0x01cc, -2, 3 },
    { 0x01ce, 0x01ce, -1, 1 },
    { 0x01d4, 0x01d4, -1, 1 },
    { 0x01e5, 0x01eb, -1, 2 },
    { 0x01ef, 0x01ef, -1, 1 },
    { 0x01f2, 0x01f2, -1, 1 },
    { 0x01f3, 0x01f3, -2, 1 },
    { 0x01f5, 0x01f5, -1, 1 },
    { 0x01fb, 0x021b, -1, 2 },
    { 0x021f, 0x021f, -1, 1 },
    { 0x022b, 0x022d, -1, 2 },
    { 0x0231, 0x0233, -1, 2 },
    { 0x0259, 0x0259, -202, 1 },  // schwa
    { 0x0292, 0x0292, -219, 1 },  // ezh
    { 0x03c0, 0x03c0, -32, 1 },   // pi
    { 0x0430, 0x044f, -32, 1 },   // Cyrillic
    { 0x0450, 0x045f, -80, 1 },
    { 0x0463, 0x0463, -1, 1 },
    { 0x046b, 0x046b, -1, 1 },
    { 0x0473, 0x0475, -1, 2 },
    { 0x048b, 0x04bf, -1, 2 },
    { 0x04c2, 0x04ce, -1, 2 },
    { 0x04cf, 0x04cf, -15, 1 },
    { 0x04d1, 0x04ff, -1, 2 },
    { 0x0511, 0x0513, -1, 2 },
    { 0x051d, 0x051d, -1, 1 },
    { 0x0525, 0x0529, -1, 2 },
    { 0x052f, 0x052f, -1, 1 },
    { 0x1e03, 0x1e0b, -1, 8 },    // Latin Extended Additional
    { 0x1e1f, 0x1e1f, -1, 1 },
    { 0x1e41, 0x1e41, -1, 1 },
    { 0x1e57, 0x1e57, -1, 1 },
    { 0x1e61, 0x1e6b, -1, 10 },
    { 0x1e81, 0x1e85, -1, 2 },
    { 0x1ea1, 0x1ef9, -1, 2 },    // Vietnamese
};

bool isSmallFormOfAnother (juce::juce_wchar c) noexcept
{
    // Small letters whose capital is another's: the dotless i and the long s (I is i's, S is s's),
    // and the title case of the digraphs DŽ, LJ, NJ and DZ.
    return c == 0x0131 || c == 0x017f || c == 0x01c5 || c == 0x01c8 || c == 0x01cb || c == 0x01f2;
}

template <typename MapLetter>
juce::String mapped (const juce::String& text, MapLetter mapLetter)
{
    // Appending to a juce::String looks for its end each time, which is quadratic over a long
    // name (a host state may name a preset of a megabyte): the letters are gathered first.
    std::vector<juce::juce_wchar> letters;
    letters.reserve (text.getNumBytesAsUTF8() + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        letters.push_back (mapLetter (p.getAndAdvance()));
    letters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (letters.data()));
}
} // namespace

juce::juce_wchar upperCaseLetter (juce::juce_wchar c) noexcept
{
    for (const auto& run : runs)
    {
        if (c < run.first)
            break;
        if (c <= run.last && (c - run.first) % (juce::juce_wchar) run.step == 0)
            return (juce::juce_wchar) ((int) c + run.offset);
    }
    return c;
}

juce::juce_wchar lowerCaseLetter (juce::juce_wchar c) noexcept
{
    if (c == 0x01c5 || c == 0x01c8 || c == 0x01cb || c == 0x01f2)
        return c + 1; // a digraph's title case: its small form follows it

    for (const auto& run : runs)
    {
        const auto small = (juce::juce_wchar) ((int) c - run.offset);
        if (small >= run.first && small <= run.last && (small - run.first) % (juce::juce_wchar) run.step == 0
            && ! isSmallFormOfAnother (small))
            return small;
    }
    return c;
}

juce::String upperCase (const juce::String& text)
{
    return mapped (text, upperCaseLetter);
}

juce::String lowerCase (const juce::String& text)
{
    return mapped (text, lowerCaseLetter);
}

bool equalsIgnoringCase (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer(), q = b.getCharPointer();
    for (;;)
    {
        const auto x = p.getAndAdvance(), y = q.getAndAdvance();
        if (x != y && upperCaseLetter (x) != upperCaseLetter (y))
            return false;
        if (x == 0)
            return true;
    }
}

bool startsWithIgnoringCase (const juce::String& text, const juce::String& start)
{
    const auto length = start.length();
    return text.length() >= length && equalsIgnoringCase (text.substring (0, length), start);
}

bool endsWithIgnoringCase (const juce::String& text, const juce::String& end)
{
    const auto length = end.length();
    return text.length() >= length && equalsIgnoringCase (text.substring (text.length() - length), end);
}
