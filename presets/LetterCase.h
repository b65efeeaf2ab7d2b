#pragma once

// Letter case alike on every machine and in every host: preset and pack names, categories, stars,
// and the words people type for values all go through here, never through the C library.
// JUCE's toUpperCase, toLowerCase and its ...IgnoreCase comparisons follow the C library's
// locale, which a plug-in shares with its host and must not change. Under the "C" locale most
// hosts run in, they leave every letter beyond ASCII as it is ("Bäss" became "BäSS"); under a
// Turkish or Azerbaijani one, i becomes the dotted capital İ and I the dotless ı, so
// "Electricity" was no longer found as "ELECTRICITY" and "PITCH" was no choice "Pitch".
//
// Names are shown in the editor's Oswald typeface, so the table maps exactly the small letters
// whose capitals Oswald draws: Latin with its extensions, Cyrillic and pi. A letter whose capital
// Oswald lacks stays as it is rather than turn into a missing glyph. The sharp s becomes the
// capital sharp s, one letter for one, so two names never meet by it. Lower case is the same
// table read backwards: each capital becomes the small letter it is the capital of (I becomes
// i, not the dotless ı; a digraph's title case becomes its small form).

#include <juce_core/juce_core.h>

juce::juce_wchar upperCaseLetter (juce::juce_wchar c) noexcept;
juce::juce_wchar lowerCaseLetter (juce::juce_wchar c) noexcept;

juce::String upperCase (const juce::String& text);
juce::String lowerCase (const juce::String& text);

// Case-blind comparisons: letters compare by their capitals.
bool equalsIgnoringCase (const juce::String& a, const juce::String& b);
bool startsWithIgnoringCase (const juce::String& text, const juce::String& start);
bool endsWithIgnoringCase (const juce::String& text, const juce::String& end);
