#pragma once

// Upper-cases preset names alike on every machine and in every host. JUCE's toUpperCase follows
// the C library's locale, which a plug-in shares with its host and must not change; under the
// "C" locale most hosts run in, it leaves every letter beyond ASCII as it is ("Bäss" became
// "BäSS"). The names are shown in the editor's Oswald typeface, so the table maps exactly the
// small letters whose capitals Oswald draws: Latin with its extensions, Cyrillic and pi. A
// letter whose capital Oswald lacks stays as it is rather than turn into a missing glyph. The
// sharp s becomes the capital sharp s, one letter for one, so two names never meet by it.

#include <juce_core/juce_core.h>

juce::juce_wchar upperCaseLetter (juce::juce_wchar c) noexcept;

juce::String upperCase (const juce::String& text);
