/*
 * Checks Utf8Validator against every code point up to 0x10FFFF, a list of malformed sequences, and
 * texts split into two pieces at every byte. encode builds the bytes for a value at a chosen
 * length, so overlong forms and values beyond Unicode can be made alongside the shortest forms.
 * Validity is decided for whole texts only: a sequence cut off at the end is refused.
 */
#include "presets/Utf8Validator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Encodes any value up to 21 bits in 1 to 4 bytes; `bytes` > the shortest length gives an
// overlong form.
std::string encode (uint32_t c, int bytes)
{
    if (bytes == 1)
        return std::string (1, (char) c);
    static const uint8_t leads[] = { 0, 0, 0xC0, 0xE0, 0xF0 };
    // For example, 0x20AC in 3 bytes: the lead is 0xE0 | (0x20AC >> 12) = 0xE2, then 0x82 and
    // 0xAC. The table's first two entries are never used, because 1 byte returns early.
    std::string out (1, (char) (leads[bytes] | (c >> (6 * (bytes - 1)))));
    for (int i = bytes - 2; i >= 0; --i)
        out += (char) (0x80 | ((c >> (6 * i)) & 0x3F));
    return out;
}

int shortestLength (uint32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool valid (const std::string& s)
{
    return Utf8Validator::isValid (s.data(), s.size());
}
} // namespace

TEST (Utf8Validator, AcceptsEveryScalarValueInItsShortestFormAndNothingElse)
{
    // Covers all 0x110000 values. ASSERT stops at the first failure rather than reporting a
    // million.
    for (uint32_t c = 0; c <= 0x10FFFF; ++c)
    {
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        ASSERT_EQ (valid (encode (c, shortestLength (c))), ! surrogate) << std::hex << c;
        for (int longer = shortestLength (c) + 1; longer <= 4; ++longer)
            ASSERT_FALSE (valid (encode (c, longer))) << std::hex << c << " in " << longer << " bytes";
    }
    // These values lie past 0x10FFFF but still fit the 4-byte pattern, which holds up to 21 bits.
    for (uint32_t c : { 0x110000u, 0x13FFFFu, 0x1FFFFFu })
        EXPECT_FALSE (valid (encode (c, 4))) << std::hex << c;
}

TEST (Utf8Validator, RefusesMalformedSequences)
{
    const std::vector<std::pair<const char*, std::string>> cases {
        { "overlong J", "\xC1\x8A" },
        { "overlong NUL", "\xC0\x80" },
        { "lone continuation", "abc\x80" },
        { "continuation after a complete character", "\xC3\xA9\xA9" },
        { "two-byte lead cut off", "caf\xC3" },
        { "three-byte lead cut off", "\xE2\x82" },
        { "four-byte lead cut off", "\xF0\x9F\x98" },
        { "lead followed by ASCII", "\xC3" "A" },
        { "lead followed by a lead", "\xE2\xE2\x82\xAC" },
        { "F5", "\xF5\x80\x80\x80" },
        { "FE", "\xFE" },
        { "FF", "\xFF" },
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE (valid (bytes)) << what;

    EXPECT_TRUE (valid (""));
    // A NUL byte is valid UTF-8. Refusing binary data is left to the XML reader.
    EXPECT_TRUE (valid (std::string ("a\0b", 3)));
    EXPECT_TRUE (valid ("\xEF\xBB\xBF<plist/>")); // byte-order mark
}

TEST (Utf8Validator, TextFedInPiecesGivesTheSameAnswerWhereverItIsCut)
{
    const std::vector<std::string> texts { "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9 \xF4\x8F\xBF\xBF",
                                           "Caf\xC3\xA9 \xED\xA0\x80",
                                           "\xF0\x9F\x8E" };
    for (const auto& text : texts)
    {
        // Cuts run from 0 to the full size, so one piece may be empty. A sequence split across two
        // append calls must give the same answer as the whole text.
        for (size_t cut = 0; cut <= text.size(); ++cut)
        {
            Utf8Validator v;
            v.append (text.data(), cut);
            v.append (text.data() + cut, text.size() - cut);
            EXPECT_EQ (v.isComplete(), valid (text)) << "cut at " << cut;
        }
    }
    // Pins which texts are valid, so the loop cannot pass with both answers wrong in the same way.
    EXPECT_TRUE (valid (texts[0]));
    EXPECT_FALSE (valid (texts[1]));
    EXPECT_FALSE (valid (texts[2]));
}
