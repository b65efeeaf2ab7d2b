#pragma once

// Strict UTF-8, by the Unicode rules: every character in its shortest form (no overlong forms
// such as C1 8A for "J"), no UTF-16 surrogates (U+D800..U+DFFF), nothing above U+10FFFF, no
// continuation byte without its lead byte, no lead byte without all its continuation bytes, and
// no byte that never occurs in UTF-8 (C0, C1, F5..FF). NUL is a character like any other.
//
// Why it matters: JUCE trusts the bytes a juce::String is made from. It sizes a copy by the
// characters it decodes and then copies the raw bytes, so a string made of an overlong form
// (two bytes decoding to a one-byte character) writes past the end of its copy, and a stray
// continuation byte decodes as the end of the text while the raw copy goes on. Every reader of
// bytes from outside (preset files, pack information, archive entries, folder listings, the
// settings file, a host's state chunk) runs this check before any juce::String is made of them,
// and refuses what fails it as "not UTF-8 text".

#include <cstddef>
#include <cstdint>

class Utf8Validator
{
public:
    // Checks the next bytes of a text that arrives in pieces (a sequence may be split between
    // two calls). False from the first byte on that no UTF-8 text can hold.
    bool append (const void* data, size_t size) noexcept;

    // True when every byte appended so far is UTF-8 and the last character is complete.
    bool isComplete() const noexcept { return ! failed && pending == 0; }

    static bool isValid (const void* data, size_t size) noexcept;

private:
    int pending = 0;        // continuation bytes still owed by the current character
    uint8_t lowest = 0x80;  // the range the next continuation byte must lie in: narrower than
    uint8_t highest = 0xBF; // 80..BF right after E0, ED, F0 and F4
    bool failed = false;
};
