#pragma once

// One coloured group of controls on a page: its title in the section colour above a faint
// vertical gradient of that colour, and a grid of columns and cells in which the editor places
// the control blocks. Sizes are relative units (the design's), turned into pixels by resized().
// A section may also carry an on/off switch and a lamp in its title row.
//
// The design makes the section; the editor asks which parameters it shows
// (getParameterIndices), hands it their blocks (addContainer, which makes each a child) and
// colours them (finalise) before the section is first sized. The section owns neither the blocks
// nor the page it sits on. Message thread only.
//
// The section is opaque: it draws the editor's background under its gradient, so the editor is
// not drawn beneath it. Both are drawn once into an image, kept until the section's size or
// colour changes; the moving meters and knobs above it then cost one copy per frame instead of
// two fills.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class LEDContainer;
class OnOffContainer;
class UIContainer;
struct DimmingRule;

// One cell of a section column, top to bottom: the block of `parameterIndex`, `heightUnits`
// high after `gapUnits` of space, `widthFactor` times its column's width (above 1 it reaches
// into the columns to its right). The blocks of `alternates` share the cell's bounds; a switch
// rule shows one of them at a time.
struct SectionCell
{
    int parameterIndex = -1;
    float heightUnits = 1.0f;
    float gapUnits = 0.0f;
    float widthFactor = 1.0f;
    std::vector<int> alternates;
};

struct SectionColumn
{
    std::vector<SectionCell> cells;
    float widthUnits = 1.0f;
};

class Section : public juce::Component
{
public:
    // `title` is shown upper-cased; `colour` is ARGB.
    Section (std::vector<SectionColumn> columns, std::string title, juce::uint32 colour);
    ~Section() override;

    // The title-row switch and lamp (when set), then every cell's parameter followed by its
    // alternates, column by column from the top.
    std::vector<int> getParameterIndices() const;

    // Makes the block a child. The switch parameter's block becomes the title-row power switch,
    // the lamp parameter's the title-row lamp; every other block fills its cell.
    void addContainer (int parameterIndex, UIContainer* container);

    // Gives every block the section colour and hides the alternates; a switch rule shows the
    // one its selector picks.
    void finalise();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The background as the section draws it, at one pixel per unit: the editor's colour under
    // the gradient. Built again when the size or colour changed since the last call.
    const juce::Image& background();

    juce::uint32 colour;
    std::unique_ptr<DimmingRule> dimmingRule; // a rule of the section's own; optional
    std::string title;
    std::vector<SectionColumn> columns;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Rectangle<int> contentBounds;
    float titleHeight = 0.0f;
    std::map<int, UIContainer*> containers; // the cells' and alternates' blocks; not owned
    bool titleHidden = false;
    bool drawBackground = true;
    int switchParameter = -1;
    int ledParameter = -1;
    OnOffContainer* switchContainer = nullptr;
    bool hasSwitch = false;
    LEDContainer* ledContainer = nullptr;

private:
    UIContainer* blockOf (int parameterIndex) const;
    void layOutCells();
    void paintBackground (juce::Graphics& g) const;

    juce::Image cachedBackground;
    juce::uint32 cachedColour = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
};
