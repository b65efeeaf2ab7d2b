#pragma once

#include <vector>

// Helpers for the editor tests: the process's own editor metrics set per fixture, components drawn
// into images with JUCE's software renderer, pictures saved for people to look at, and pixel
// probes with a tolerance (font rasterisers differ between machines, so whole pictures are never
// compared).

#include "ui/graphics/EditorMetrics.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cmath>

namespace editortest
{
// The metrics of an editor first opened at `initialHeight` (with pages and a keyboard, as the
// instrument's), now `currentHeight` high: what components outside any editor draw with, and the
// units an editor opened at a saved size starts from.
inline void setMetrics (float initialHeight, float currentHeight, int pageCount = 2, bool hasKeyboard = true)
{
    EditorMetrics::shared().computeFor (initialHeight, pageCount, hasKeyboard);
    EditorMetrics::shared().currentHeight = currentHeight;
}

// The metrics as they are before any editor opened: 1.0 each.
inline void resetMetrics()
{
    EditorMetrics::shared() = EditorMetrics();
}

// The editor at its design size (1200 x 540) scaled by `scale` (0.5 to 1.2), as after a resize.
inline void setDesignMetrics (float scale = 1.0f)
{
    setMetrics (540.0f, 540.0f * scale);
}

// Base fixture: every test starts from the design-size metrics.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { setDesignMetrics(); }
};

// build/test-output/<relativePath>, its folder created (BRIMTAL_TEST_OUTPUT is set by CTest).
inline juce::File outputFile (const juce::String& relativePath)
{
    const char* root = std::getenv ("BRIMTAL_TEST_OUTPUT");
    auto base = root != nullptr ? juce::File (root) : juce::File::getCurrentWorkingDirectory().getChildFile ("test-output");
    auto file = base.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    return file;
}

inline bool savePng (const juce::Image& image, const juce::String& relativePath)
{
    auto file = outputFile (relativePath);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// The component drawn with its children at `scale` (pixels per component unit) on an opaque
// background, as it shows inside the editor.
inline juce::Image render (juce::Component& component, float scale = 1.0f, juce::Colour background = juce::Colour (0xff1d1d1d))
{
    component.setVisible (true);
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    juce::Image image (juce::Image::ARGB, snapshot.getWidth(), snapshot.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.drawImageAt (snapshot, 0, 0);
    return image;
}

// Every pixel, row by row: two pictures drawn in one process compare exactly.
inline std::vector<juce::uint32> pixelsOf (const juce::Image& image)
{
    std::vector<juce::uint32> values;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            values.push_back (image.getPixelAt (x, y).getARGB());
    return values;
}

// What `colour` drawn over an opaque `background` gives.
inline juce::Colour over (juce::Colour colour, juce::Colour background)
{
    return background.overlaidWith (colour);
}

// True when every channel of the pixel is within `tolerance` of `expected`.
inline ::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 6)
{
    if (! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the "
                                             << image.getWidth() << " x " << image.getHeight() << " image";
    const auto actual = image.getPixelAt (x, y);
    const auto far = [tolerance] (int a, int b) { return std::abs (a - b) > tolerance; };
    if (far (actual.getRed(), expected.getRed()) || far (actual.getGreen(), expected.getGreen())
        || far (actual.getBlue(), expected.getBlue()) || far (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is #" << actual.toDisplayString (true)
                                             << ", expected #" << expected.toDisplayString (true) << " +-" << tolerance;
    return ::testing::AssertionSuccess();
}

// pixelNear for a thin stroke: true when any pixel within one pixel of (x, y) matches, as an
// anti-aliased line may fall between two pixel columns.
inline ::testing::AssertionResult pixelNearAround (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 6)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pixelNear (image, x + dx, y + dy, expected, tolerance))
                return ::testing::AssertionSuccess();
    return pixelNear (image, x, y, expected, tolerance) << " (nor any pixel next to it)";
}

// How many pixels inside `area` differ from `background` by more than `tolerance` in a channel.
inline int pixelsDifferingFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance = 24)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - background.getRed()) > tolerance || std::abs (p.getGreen() - background.getGreen()) > tolerance
                || std::abs (p.getBlue() - background.getBlue()) > tolerance)
                ++count;
        }
    return count;
}

// A mouse event on `component` at `position`, as JUCE's dispatch would make it. Events of one
// gesture should be at least 500 ms apart in `milliseconds` so that no two make a double click.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers,
                                    juce::int64 milliseconds = 0, int clicks = 1)
{
    const auto time = juce::Time (milliseconds);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, time, position, time, clicks, false);
}
} // namespace editortest
