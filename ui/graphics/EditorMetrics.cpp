#include "ui/graphics/EditorMetrics.h"

#include "ui/graphics/EmbeddedFonts.h"

#include <algorithm>

namespace
{
// The set of the innermost Scope alive, and the set last put in force (which stays in force
// after its scope ends). Message thread only.
EditorMetrics* scoped = nullptr;
EditorMetrics* lastInForce = nullptr;

// Hands a child's paint back to JUCE with its editor's set in force. It caches nothing: every
// repaint goes on to the parent as without it.
class PaintWithOwnersMetrics final : public juce::CachedComponentImage
{
public:
    explicit PaintWithOwnersMetrics (juce::Component& c) : child (c) {}

    void paint (juce::Graphics& g) override
    {
        const EditorMetrics::Scope scope (child);
        child.paintEntireComponent (g, false);
    }

    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Component& child;
};
} // namespace

EditorMetrics::~EditorMetrics()
{
    if (lastInForce == this)
        lastInForce = nullptr;
}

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

void EditorMetrics::takeUnitsOf (const EditorMetrics& other)
{
    const float height = currentHeight;
    *this = other;
    currentHeight = height;
}

float EditorMetrics::scale() const
{
    return currentHeight / initialHeight;
}

EditorMetrics& EditorMetrics::current()
{
    if (scoped != nullptr)
        return *scoped;
    return lastInForce != nullptr ? *lastInForce : shared();
}

EditorMetrics& EditorMetrics::shared()
{
    static EditorMetrics metrics;
    return metrics;
}

EditorMetrics* EditorMetrics::of (juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* owner = dynamic_cast<EditorMetrics::Owner*> (c))
            return &owner->metrics;
    return nullptr;
}

EditorMetrics::Scope::Scope (EditorMetrics& metrics) : previous (scoped)
{
    scoped = lastInForce = &metrics;
}

EditorMetrics::Scope::Scope (juce::Component& component) : previous (scoped)
{
    if (auto* metrics = of (component))
        scoped = lastInForce = metrics;
}

EditorMetrics::Scope::~Scope()
{
    scoped = previous;
    if (previous != nullptr)
        lastInForce = previous;
}

void EditorMetrics::drawWithOwnersMetrics (juce::Component& child)
{
    if (child.getCachedComponentImage() == nullptr)
        child.setCachedComponentImage (new PaintWithOwnersMetrics (child));
}

namespace
{
// s x (contentFraction x unit), in single precision and in that order, kept at 1 or above.
float scaledUnitAtLeastOne (const EditorMetrics& m, float unit)
{
    const float scaled = m.scale() * (m.contentFraction * unit);
    return (float) std::max (1.0, (double) scaled);
}
} // namespace

juce::Font scaledFont()
{
    const auto& m = EditorMetrics::current();
    auto font = EmbeddedFonts::lightFont();
    font.setHeight (m.scale() * (m.contentFraction * m.fontUnit));
    return font;
}

float lineWidth()
{
    const auto& m = EditorMetrics::current();
    return scaledUnitAtLeastOne (m, m.lineUnit);
}

float halfLineWidth()
{
    return lineWidth() * 0.5f;
}

float thickLineWidth()
{
    const auto& m = EditorMetrics::current();
    return scaledUnitAtLeastOne (m, m.thickUnit) * 2.0f;
}
