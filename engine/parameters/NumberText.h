#pragma once

// Numbers as the instrument shows them, in hosts and in its own editor: always with a point.
// printf follows the C library's locale, which a host may set to one with a decimal comma; a
// comma would then show beside points elsewhere and, before three digits, read as a thousands
// separator ("192,771"). These read back wherever they are typed.

#include <string>

namespace NumberText
{
// Fixed notation with `decimals` digits after the point, rounded to nearest ("%.*f"). A value
// that rounds to zero reads "0", never "-0": a negative zero looks like another value.
std::string fixed (double value, int decimals);

// Six significant digits, in exponent notation only for very small or very large values
// ("%g": 0.5, 1234.57, 1e-07).
std::string general (double value);
} // namespace NumberText
