#include "engine/parameters/NumberText.h"

#include <charconv>
#include <system_error>

namespace
{
// Room for any double in fixed notation (up to 309 digits before the point) and the few
// decimals the instrument asks for.
constexpr int capacity = 400;

// std::to_chars writes as printf does in the "C" locale, whatever locale is set.
std::string formatted (double value, std::chars_format format, int precision)
{
    char text[capacity];
    const auto [end, error] = std::to_chars (text, text + capacity, value, format, precision);
    if (error != std::errc())
        return {};
    return std::string (text, end);
}
} // namespace

namespace NumberText
{
std::string fixed (double value, int decimals)
{
    auto text = formatted (value, std::chars_format::fixed, decimals);
    if (! text.empty() && text[0] == '-' && text.find_first_not_of ("0.", 1) == std::string::npos)
        text.erase (0, 1);
    return text;
}

std::string general (double value)
{
    return formatted (value, std::chars_format::general, 6);
}
} // namespace NumberText
