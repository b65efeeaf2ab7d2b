/*
 * Places a section's blocks on a unit grid scaled to its content area, puts the optional switch
 * and lamp in the title row, and paints a cached gradient background. The editor reads
 * getParameterIndices, passes each block to addContainer, which files it as switch, lamp or cell
 * block, then calls finalise to colour them. resized derives contentBounds and titleHeight, which
 * layOutCells uses to turn cell units into pixels.
 */
#include "ui/editor/Section.h"

#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/editor/DesignRules.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/Palette.h"

#include <algorithm>

Section::Section (std::vector<SectionColumn> sectionColumns, std::string sectionTitle, juce::uint32 sectionColour)
    : colour (sectionColour), title (std::move (sectionTitle)), columns (std::move (sectionColumns)),
      titleLabel (std::make_unique<juce::Label>())
{
    // Byte by byte: only ASCII letters change, UTF-8 passes through.
    std::transform (title.begin(), title.end(), title.begin(), [] (char c) { return c >= 'a' && c <= 'z' ? (char) (c - 'a' + 'A') : c; });
    titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (colour));
    titleLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*titleLabel);
}

Section::~Section() = default;

std::vector<int> Section::getParameterIndices() const
{
    std::vector<int> indices;
    // The switch counts only when hasSwitch is set, as in addContainer, which treats its block as
    // the power switch only then.
    if (switchParameter >= 0 && hasSwitch)
        indices.push_back (switchParameter);
    if (ledParameter >= 0)
        indices.push_back (ledParameter);
    for (const auto& column : columns)
        for (const auto& cell : column.cells)
        {
            indices.push_back (cell.parameterIndex);
            indices.insert (indices.end(), cell.alternates.begin(), cell.alternates.end());
        }
    return indices;
}

void Section::addContainer (int parameterIndex, UIContainer* container)
{
    addAndMakeVisible (container);

    // The switch test comes first; without hasSwitch, the switch parameter's block falls through
    // to the lamp test or the cell map.
    if (parameterIndex == switchParameter && hasSwitch)
    {
        switchContainer = dynamic_cast<OnOffContainer*> (container);
        jassert (switchContainer != nullptr); // a title-row switch is an on/off block
        if (switchContainer != nullptr)
        {
            switchContainer->setTitleShown (false);
            auto& lf = switchContainer->lookAndFeel;
            lf.powerIcon = true;
            lf.drawIcon = true;
            lf.onText = {};
            lf.offText = {};
        }
    }
    else if (parameterIndex == ledParameter)
    {
        ledContainer = dynamic_cast<LEDContainer*> (container);
        jassert (ledContainer != nullptr); // a title-row lamp is a lamp block
        if (ledContainer != nullptr)
        {
            ledContainer->setTitleShown (false);
            ledContainer->setFlashDecay (true);
        }
    }
    else
    {
        // A second block for the same index replaces the first in the map, and only the map's
        // entry is laid out and coloured.
        containers[parameterIndex] = container;
    }
}

UIContainer* Section::blockOf (int parameterIndex) const
{
    const auto found = containers.find (parameterIndex);
    return found != containers.end() ? found->second : nullptr;
}

void Section::finalise()
{
    const auto accent = juce::Colour (colour);
    for (const auto& column : columns)
        for (const auto& cell : column.cells)
        {
            if (switchContainer != nullptr)
                switchContainer->setAccentColour (accent);
            if (ledContainer != nullptr)
                ledContainer->setAccentColour (accent);
            // A parameter given no block yields null here, so its cell is skipped.
            if (auto* block = blockOf (cell.parameterIndex))
                block->setAccentColour (accent);
            for (const int alternate : cell.alternates)
                if (auto* block = blockOf (alternate))
                {
                    // Alternates start hidden but still take the colour, so whichever one a switch
                    // rule later shows already matches.
                    block->setVisible (false);
                    block->setAccentColour (accent);
                }
        }
}

void Section::paint (juce::Graphics& g)
{
    if (! drawBackground)
        return;

    // The image holds one pixel per unit: drawn 1:1 only (a scaled context, such as a snapshot
    // at another scale or a high-density display, draws the gradient itself, crisp).
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
        g.drawImageAt (background(), 0, 0);
    else
        paintBackground (g);
}

const juce::Image& Section::background()
{
    const int w = std::max (1, getWidth());
    const int h = std::max (1, getHeight());
    // Rebuilt only when the size or colour changed since the image was drawn; otherwise every
    // frame reuses the same image.
    if (cachedBackground.isNull() || cachedBackground.getWidth() != w || cachedBackground.getHeight() != h || cachedColour != colour)
    {
        cachedBackground = juce::Image (juce::Image::ARGB, w, h, false);
        cachedColour = colour;
        juce::Graphics g (cachedBackground);
        paintBackground (g);
    }
    return cachedBackground;
}

void Section::paintBackground (juce::Graphics& g) const
{
    g.fillAll (Palette::background);
    // A 1-pixel border of plain background is left: a 100 x 50 section fills (1, 1, 98, 48),
    // fading from alpha 0x36 at y = 1 to 0x03 at y = 48.
    const float w = std::max (0.0f, (float) getWidth() - 2.0f);
    const float h = std::max (0.0f, (float) getHeight() - 2.0f);
    const auto base = juce::Colour (colour);
    g.setGradientFill (juce::ColourGradient (base.withAlpha ((juce::uint8) 0x36), 0.0f, 1.0f, base.withAlpha ((juce::uint8) 0x03), 0.0f, h, false));
    g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, w, h));
}

void Section::resized()
{
    // Opaque exactly when it paints its background, so JUCE skips what lies behind it only then.
    setOpaque (drawBackground);
    const auto& m = EditorMetrics::current();
    const float s = m.scale();
    const float c = m.contentFraction;
    // The margin is the scaled thick unit times the content fraction, at least 1 pixel: scale 2,
    // fraction 0.5 and thick unit 3 give k = 3, so a 200 x 100 section gets content bounds (6, 3,
    // 188, 94).
    const float k = (float) std::max (1.0, (double) (s * (c * m.thickUnit)));
    const int vertical = (int) k;
    const int horizontal = (int) (2.0f * k);
    contentBounds = { horizontal, vertical, std::max (0, getWidth() - 2 * horizontal), std::max (0, getHeight() - 2 * vertical) };

    titleLabel->setVisible (! titleHidden);
    if (titleHidden)
    {
        titleHeight = 0.0f;
    }
    else
    {
        auto font = scaledFont();
        // The title font is 1.5 times the scaled font; its row is 1.1 times that height.
        font.setHeight (font.getHeight() * 1.5f);
        titleLabel->setFont (font);
        titleHeight = font.getHeight() * 1.1f;
        titleLabel->setBounds (contentBounds.getX(), contentBounds.getY(), contentBounds.getWidth(), (int) titleHeight);
    }

    // The switch sits square at the left edge and the lamp at the right, one title row high; with
    // the title hidden both get zero size.
    const int t = (int) titleHeight;
    if (switchContainer != nullptr)
        switchContainer->setBounds (0, contentBounds.getY(), t, t);
    if (ledContainer != nullptr)
        ledContainer->setBounds (getWidth() - t, contentBounds.getY(), t, t);

    layOutCells();
}

void Section::layOutCells()
{
    const float cx = (float) contentBounds.getX();
    const float cy = (float) contentBounds.getY();
    const float cw = (float) contentBounds.getWidth();
    const float ch = (float) contentBounds.getHeight();

    // Width units add up across columns; the height units are the tallest column's cells plus
    // their gaps.
    float sumW = 0.0f;
    float maxH = 0.0f;
    for (const auto& column : columns)
    {
        sumW += column.widthUnits;
        float columnHeight = 0.0f;
        for (const auto& cell : column.cells)
            columnHeight += cell.heightUnits + cell.gapUnits;
        maxH = std::max (maxH, columnHeight);
    }
    // With no width or height units there is nothing to scale against, so the blocks keep their
    // bounds.
    if (sumW <= 0.0f || maxH <= 0.0f)
        return;

    // Columns of 1 and 3 units in 188 pixels give xScale 47; a tallest column of 2 units in 94
    // pixels under a 20-pixel title gives yScale 37. A first cell in the second column then lands
    // at x 53 with width 3 x 47 + 1 = 142.
    const float xScale = cw / sumW;
    const float yScale = (ch - titleHeight) / maxH;
    float xUnits = 0.0f;
    for (const auto& column : columns)
    {
        float yUnits = 0.0f;
        for (const auto& cell : column.cells)
        {
            yUnits += cell.gapUnits;
            // One pixel more each way: neighbouring blocks overlap by a pixel, leaving no seam.
            const float x = cx + xScale * xUnits;
            const float y = yUnits * yScale + cy + titleHeight;
            const float w = cell.widthFactor * column.widthUnits * xScale + 1.0f;
            const float h = cell.heightUnits * yScale + 1.0f;
            const juce::Rectangle<int> bounds ((int) x, (int) y, (int) w, (int) h);

            if (auto* block = blockOf (cell.parameterIndex))
                block->setBounds (bounds);
            for (const int alternate : cell.alternates)
                if (auto* block = blockOf (alternate))
                    block->setBounds (bounds);

            // The cell's height is added after placing it, so the next cell starts below it, after
            // its own gap.
            yUnits += cell.heightUnits;
        }
        xUnits += column.widthUnits;
    }
}
