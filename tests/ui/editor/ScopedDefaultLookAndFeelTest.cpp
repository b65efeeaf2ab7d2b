// Text that JUCE draws in its default font comes out in the editor's typeface while an editor is
// open, and JUCE's own default comes back when the last one closes.

#include "EditorTestSupport.h"

#include "ui/editor/ScopedDefaultLookAndFeel.h"
#include "ui/graphics/CommonLookAndFeel.h"
#include "ui/graphics/EmbeddedFonts.h"

#include <optional>

namespace
{
// What a font given only by size (a plain label's, a text field's) is drawn with.
juce::Typeface* defaultNamedTypeface()
{
    return juce::Font (15.0f).getTypefacePtr().get();
}

bool defaultIsTheEditors()
{
    return dynamic_cast<CommonLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}
} // namespace

TEST (ScopedDefaultLookAndFeel, DefaultNamedFontsAreOswaldWhileAnyEditorIsOpen)
{
    // A font resolved before any editor opened is cached by JUCE: the scope must not find it.
    ASSERT_NE (defaultNamedTypeface(), EmbeddedFonts::oswaldLight().get());
    ASSERT_FALSE (defaultIsTheEditors());

    std::optional<ScopedDefaultLookAndFeel> first (std::in_place), second (std::in_place);
    EXPECT_TRUE (defaultIsTheEditors());
    EXPECT_EQ (defaultNamedTypeface(), EmbeddedFonts::oswaldLight().get());

    // A plain label with its default font, drawn as JUCE draws it.
    juce::Label label ({}, "CUTOFF");
    EXPECT_EQ (label.getLookAndFeel().getLabelFont (label).getTypefacePtr().get(), EmbeddedFonts::oswaldLight().get());

    first.reset();
    EXPECT_TRUE (defaultIsTheEditors()) << "another editor is still open";
    EXPECT_EQ (defaultNamedTypeface(), EmbeddedFonts::oswaldLight().get());

    second.reset();
    EXPECT_FALSE (defaultIsTheEditors());
    EXPECT_NE (defaultNamedTypeface(), EmbeddedFonts::oswaldLight().get());
}
