#include "presets/Utf8Validator.h"

bool Utf8Validator::append (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (data);

    for (size_t i = 0; i < size && ! failed; ++i)
    {
        const uint8_t b = bytes[i];

        if (pending > 0)
        {
            if (b < lowest || b > highest)
                failed = true;
            --pending;
            lowest = 0x80;
            highest = 0xBF;
            continue;
        }

        // The well-formed byte sequences (the Unicode standard's table 3-7): a lead byte fixes
        // how many continuation bytes follow and, for four lead bytes, the range of the first.
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF)
            pending = 1;
        else if (b >= 0xE0 && b <= 0xEF)
        {
            pending = 2;
            if (b == 0xE0)
                lowest = 0xA0; // below: overlong
            else if (b == 0xED)
                highest = 0x9F; // above: surrogates
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            pending = 3;
            if (b == 0xF0)
                lowest = 0x90; // below: overlong
            else if (b == 0xF4)
                highest = 0x8F; // above: beyond U+10FFFF
        }
        else
            failed = true; // a stray continuation byte, C0, C1 or F5..FF
    }
    return ! failed;
}

bool Utf8Validator::isValid (const void* data, size_t size) noexcept
{
    Utf8Validator validator;
    return validator.append (data, size) && validator.isComplete();
}
