/*
 * Builds each icon as a fresh path from fractions of the width and height; nothing is cached
 * between calls. The waveforms and the die take their sizes from the height and use the width only
 * to centre themselves. The waveform icons share one frame, and the pulse-width icon reuses the
 * square wave's outline.
 */
#include "ui/graphics/IconPath.h"

namespace
{
// The frame the waveform icons share, sized by the height: half-width a, top t and bottom b
// around the centre (c, m).
struct WaveformFrame
{
    float c, m, a, t, b;

    // For width 100 and height 50, c = 50, m = 25, a = 15, t = 15 and b = 35, so the waves span x
    // 35 to 65 and y 15 to 35.
    WaveformFrame (float width, float height)
        : c (0.5f * width), m (0.5f * height), a (0.3f * height), t (m - 0.2f * height), b (m + 0.2f * height)
    {
    }
};

// The outline starts bottom left and rises. It runs along the top to 0.12 of the height left of
// centre, drops, runs along the bottom to the right edge and rises again, leaving the path open.
void addSquareWave (juce::Path& p, const WaveformFrame& f, float height)
{
    p.startNewSubPath (f.c - f.a, f.b);
    p.lineTo (f.c - f.a, f.t);
    p.lineTo (f.c - 0.12f * height, f.t);
    p.lineTo (f.c - 0.12f * height, f.b);
    p.lineTo (f.c + f.a, f.b);
    p.lineTo (f.c + f.a, f.t);
}
} // namespace

juce::Path SquareWaveformPath::createPath (float, float, float width, float height)
{
    juce::Path p;
    addSquareWave (p, { width, height }, height);
    return p;
}

juce::Path TriangleWaveformPath::createPath (float, float, float width, float height)
{
    const WaveformFrame f (width, height);
    juce::Path p;
    p.startNewSubPath (f.c - f.a, f.b);
    p.lineTo (f.c, f.t);
    p.lineTo (f.c + f.a, f.b);
    return p;
}

juce::Path SawtoothWaveformPath::createPath (float, float, float width, float height)
{
    const WaveformFrame f (width, height);
    juce::Path p;
    p.startNewSubPath (f.c - f.a, f.b);
    p.lineTo (f.c + f.a, f.t);
    p.lineTo (f.c + f.a, f.b);
    return p;
}

juce::Path NoiseWaveformPath::createPath (float, float, float width, float height)
{
    static constexpr float levels[] = { 0.23f, -0.65f, 0.53f, -0.03f, 0.69f, -0.24f, 0.71f, -0.98f, 0.27f, -0.23f, 0.62f, -0.74f, 0.24f };
    const WaveformFrame f (width, height);
    juce::Path p;
    p.startNewSubPath (f.c - f.a, f.m);
    // Thirteen points step right by 0.6 x height / 13 from the left edge, each offset from m by
    // 0.2 x height x its level. No level exceeds 1 in size, so every point stays between t and b.
    // The last point falls short of the right edge, and the line after the loop reaches it.
    for (int i = 0; i < 13; ++i)
        p.lineTo ((float) i * 0.6f * height / 13.0f + (f.c - f.a), 0.4f * height * levels[i] * 0.5f + f.m);
    p.lineTo (f.c + f.a, f.m);
    return p;
}

// The square wave with a dashed line where its edge could move to, and a short mark of the
// distance on the top.
juce::Path PulseWidthPath::createPath (float, float, float width, float height)
{
    const WaveformFrame f (width, height);
    juce::Path p;
    addSquareWave (p, f, height);
    // The dashed edge sits 0.09 x height right of centre, to the right of the square's falling
    // edge at c - 0.12 x height.
    const float x = f.c + 0.09f * height;
    for (int i = 0; i < 3; ++i)
    {
        // There are three dashes of 0.4 x height / 6, each starting half a third of the 0.4 x
        // height rise above the one below. The top dash ends exactly at t.
        p.startNewSubPath (x, f.b - ((float) i + 0.5f) * 0.4f * height / 3.0f);
        p.lineTo (x, f.b - ((float) i + 1.0f) * 0.4f * height / 3.0f);
    }
    // A 0.06 x height stroke at the top level, lying right of the square's high part.
    p.startNewSubPath (f.c - 0.045f * height, f.t);
    p.lineTo (f.c + 0.015f * height, f.t);
    return p;
}

// A closed arrowhead pointing left, and a shaft that turns back round the right half of a circle.
juce::Path UndoPath::createPath (float, float, float width, float height)
{
    const float c = 0.5f * width, m = 0.5f * height, r = 0.2f * height;
    const float x0 = c - r, y0 = m - r;
    juce::Path p;
    // The closed arrowhead has its tip at (x0, y0), the top left of the circle's bounding square.
    // Its base is 0.12 x height to the right and 0.12 x height tall.
    p.startNewSubPath (x0, y0);
    p.lineTo (x0 + 0.12f * height, y0 - 0.06f * height);
    p.lineTo (x0 + 0.12f * height, y0 + 0.06f * height);
    p.closeSubPath();
    p.startNewSubPath (x0, y0);
    p.lineTo (c, y0);
    // Angle 0 is the top of the circle, which is (c, y0) where the shaft ends. Sweeping by pi
    // clockwise traces the right half down to the bottom, and the path then runs back left.
    p.addCentredArc (c, m, r, r, 0.0f, 0.0f, 3.1415927f, false);
    p.lineTo (x0 + 0.06f * height, m + r);
    return p;
}

juce::Path DicePath::createPath (float, float, float width, float height)
{
    const float c = 0.5f * width, m = 0.5f * height, e = 0.64f * height;
    const float q = 0.25f * e, d = 0.02f * height;
    juce::Path p;
    // A square of side 0.64 x height, centred in the area, with corners rounded by a tenth of the
    // side.
    p.addRoundedRectangle ((width - e) * 0.5f, (height - e) * 0.5f, e, e, 0.1f * e);
    // The centre dot plus four dots offset diagonally by a quarter of the side, each of radius
    // 0.02 x height.
    for (auto dot : { juce::Point<float> (c, m), { c - q, m - q }, { c - q, m + q }, { c + q, m - q }, { c + q, m + q } })
    {
        // From the centre out to the circle: stroked or filled, each dot is a disc.
        p.startNewSubPath (dot);
        p.addCentredArc (dot.x, dot.y, d, d, 0.0f, 0.0f, 6.2831855f, false);
    }
    return p;
}

juce::Path WebUrlPath::createPath (float, float, float width, float height)
{
    const float c = 0.5f * width, m = 0.5f * height;
    const float left = 0.15f * width, right = width - 0.15f * width, top = 0.15f * height;
    juce::Path p;
    // The box runs from the middle of the top edge round by the left and bottom edges to half
    // height on the right, leaving the top-right quarter open.
    p.startNewSubPath (c, top);
    p.lineTo (left, top);
    p.lineTo (left, height - 0.15f * height);
    p.lineTo (right, height - 0.15f * height);
    p.lineTo (right, m);
    // The arrow runs from the centre to the top-right corner. Its head is two strokes drawn out
    // and back from that corner: left along the top to 0.625 of the width, then down to 0.375 of
    // the height.
    p.startNewSubPath (c, m);
    p.lineTo (right, top);
    p.lineTo (width - 0.375f * width, top);
    p.lineTo (right, top);
    p.lineTo (right, 0.375f * height);
    return p;
}

juce::Path PresetPackPath::createPath (float, float, float width, float height)
{
    const float left = 0.18f * width, right = width - 0.18f * width, top = 0.25f * height;
    // The tab's top edge is at top over the left half; the right half starts 0.08 x height lower.
    const float shoulder = 0.08f * height + 0.25f * height;
    juce::Path p;
    p.startNewSubPath (left, top);
    p.lineTo (left, height - 0.25f * height);
    p.lineTo (right, height - 0.25f * height);
    p.lineTo (right, shoulder);
    p.lineTo (0.5f * width, shoulder);
    p.lineTo (0.5f * width, top);
    p.closeSubPath();
    return p;
}

juce::Path StarPath::createPath (float, float, float, float height)
{
    juce::Path p;
    // Radii 0.15 and 0.35 of the height around (0.5 x height, 0.5 x height) fit the star in the
    // square of the height at the area's left, whatever the width.
    p.addStar ({ 0.5f * height, 0.5f * height }, 5, 0.15f * height, 0.35f * height, 0.0f);
    return p;
}
