/*
 * Makes Oswald Light the default sans-serif typeface for every derived look-and-feel.
 */
#include "ui/graphics/CommonLookAndFeel.h"

#include "ui/graphics/EmbeddedFonts.h"

CommonLookAndFeel::CommonLookAndFeel()
{
    setDefaultSansSerifTypeface (EmbeddedFonts::oswaldLight());
}
