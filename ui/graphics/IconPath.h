#pragma once

// The editor's small vector icons. Each builds a path laid out from (0, 0) over the given width and
// height (x and y are not used: owners place the path with a transform or by drawing at the
// right origin) and leaves filling, stroking and mirroring to its owner.
//
//   SquareWaveformPath, TriangleWaveformPath, SawtoothWaveformPath, NoiseWaveformPath,
//   PulseWidthPath   the oscillator-mix controls' title icons, all in one frame sized by the height
//   UndoPath         the header's undo (redo is the same path mirrored)
//   DicePath         the header's randomise: a die showing five
//   WebUrlPath       a pack's web link: a box open at the top right with an arrow leaving it
//   PresetPackPath   a pack row: a folder with a tab
//   StarPath         a favourite: a five-pointed star in the square of the height

#include <juce_graphics/juce_graphics.h>

class IconPath
{
public:
    virtual ~IconPath() = default;
    virtual juce::Path createPath (float x, float y, float width, float height) = 0;
};

#define BRIMTAL_ICON_PATH(Name)                                                            \
    class Name : public IconPath                                                           \
    {                                                                                      \
    public:                                                                                \
        juce::Path createPath (float x, float y, float width, float height) override;      \
    };

BRIMTAL_ICON_PATH (SquareWaveformPath)
BRIMTAL_ICON_PATH (TriangleWaveformPath)
BRIMTAL_ICON_PATH (SawtoothWaveformPath)
BRIMTAL_ICON_PATH (NoiseWaveformPath)
BRIMTAL_ICON_PATH (PulseWidthPath)
BRIMTAL_ICON_PATH (UndoPath)
BRIMTAL_ICON_PATH (DicePath)
BRIMTAL_ICON_PATH (WebUrlPath)
BRIMTAL_ICON_PATH (PresetPackPath)
BRIMTAL_ICON_PATH (StarPath)

#undef BRIMTAL_ICON_PATH
