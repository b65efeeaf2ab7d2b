#include "ui/graphics/EditorMetrics.h"

#include "ui/graphics/EmbeddedFonts.h"

#include <algorithm>

void EditorMetrics::computeFor (float height, int pageCount, bool hasKeyboard)
{
    const float unit = height / 360.0f;
    const float header = unit * 35.0f;
    const float selector = pageCount >= 2 ? unit * 25.0f : 0.0f;
    const float keyboard = hasKeyboard ? unit * 50.0f : 0.0f;

    initialHeight = height;
    lineUnit = unit * 1.5f;
    fontUnit = unit * 20.0f;
    thickUnit = unit * 2.2f;
    headerHeight = header;
    selectorHeight = selector;
    keyboardHeight = keyboard;
    contentFraction = (height - header - selector - keyboard) / height;
}

float EditorMetrics::scale()
{
    return currentHeight.load() / initialHeight.load();
}

namespace
{
// s x (contentFraction x unit), in single precision and in that order, kept at 1 or above.
float scaledUnitAtLeastOne (float unit)
{
    const float scaled = EditorMetrics::scale() * (EditorMetrics::contentFraction.load() * unit);
    return (float) std::max (1.0, (double) scaled);
}
} // namespace

juce::Font scaledFont()
{
    auto font = EmbeddedFonts::lightFont();
    font.setHeight (EditorMetrics::scale() * (EditorMetrics::contentFraction.load() * EditorMetrics::fontUnit.load()));
    return font;
}

float lineWidth()
{
    return scaledUnitAtLeastOne (EditorMetrics::lineUnit.load());
}

float halfLineWidth()
{
    return lineWidth() * 0.5f;
}

float thickLineWidth()
{
    return scaledUnitAtLeastOne (EditorMetrics::thickUnit.load()) * 2.0f;
}
