/*
 * Paints the editor's buttons. Text buttons become a pill in the accent colour. Toggles become a
 * box holding text, a power or record symbol, or an icon picked by matching the button's text
 * against a word table. Each icon function adds lines to a path that drawToggleButton strokes once
 * afterwards. It fills any dots or arrowheads immediately, in the colour already set, so those lie
 * under the stroke.
 */
#include "ui/graphics/ButtonLookAndFeel.h"

#include "ui/graphics/EditorMetrics.h"

#include <cmath>

namespace
{
// The area a toggle's icon is laid out in, measured from the button's top-left corner. H is
// negative: it points up.
struct IconFrame
{
    // Initialised in declaration order, which W, H, CX and CY rely on. For a 40 by 20 box: L 6, R
    // 34, T 5, B 15, W 28, H -10, CX 20, CY 10, M 10.
    float L, R, T, B, W, H, CX, CY, M;

    IconFrame (float boxWidth, float boxHeight)
        : L ((float) (boxWidth * 0.15)), R ((float) (boxWidth * 0.85)),
          T ((float) (boxHeight * 0.25)), B ((float) (boxHeight * 0.75)),
          W (R - L), H (T - B), CX (L + W * 0.5f), CY (B + H * 0.5f), M (boxHeight * 0.5f)
    {
    }

    // k x W + L and k x H + B, formed in double precision.
    float x (double k) const { return (float) (k * W + L); }
    // k is a fraction of the frame measured from its bottom. With the 40 by 20 box, y (0.75) = 7.5
    // and y (1.5) = 0, the button's top edge, so values above 1 or below 0 reach outside the
    // frame.
    float y (double k) const { return (float) (k * H + B); }
};

using IconDrawer = void (*) (juce::Path&, juce::Graphics&, const IconFrame&);

// Filled at once in the current colour, not added to the icon path, so it is never stroked.
void fillTriangle (juce::Graphics& g, float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path triangle;
    triangle.addTriangle (x1, y1, x2, y2, x3, y3);
    g.fillPath (triangle);
}

void fillDot (juce::Graphics& g, float centreX, float centreY, float radius)
{
    g.fillEllipse (centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f);
}

// The list must hold at least one point. The first point starts a sub-path, and each later one is
// joined to the one before.
void polyline (juce::Path& p, std::initializer_list<juce::Point<float>> points)
{
    auto it = points.begin();
    p.startNewSubPath (*it);
    for (++it; it != points.end(); ++it)
        p.lineTo (*it);
}

void sine (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    // The curve starts at mid-height, and each of the 200 points lies at most half the frame
    // height from there, so it stays between T and B.
    p.startNewSubPath (f.L, f.M);
    for (int i = 0; i < 200; ++i)
        p.lineTo (f.L + (float) i * f.W / 200.0f,
                  (float) (f.M + std::sin (((double) i / 200.0) / 0.1570796326795) * f.H * 0.5));
}

void triangle (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    // Up from the middle to the top at a quarter, down to the bottom at three quarters, then back
    // to the middle at the right edge.
    polyline (p, { { f.L, f.M }, { f.x (0.25), f.T }, { f.x (0.75), f.B }, { f.R, f.M } });
}

void saw (juce::Path& p, juce::Graphics&, const IconFrame& f) { polyline (p, { { f.L, f.B }, { f.R, f.T }, { f.R, f.B } }); }
void inverseSaw (juce::Path& p, juce::Graphics&, const IconFrame& f) { polyline (p, { { f.L, f.T }, { f.R, f.B }, { f.R, f.T } }); }

void square (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    polyline (p, { { f.L, f.M }, { f.L, f.T }, { f.CX, f.T }, { f.CX, f.B }, { f.R, f.B }, { f.R, f.M } });
}

// Sample-and-hold steps, snapped to whole pixels.
void random (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    // Each level is read as thousandths of the frame height above B.
    static constexpr int levels[] = { 400, 753, 104, 333, 912, 543 };
    p.startNewSubPath (f.L, f.M);
    for (int i = 0; i < 6; ++i)
    {
        // The height is cut to whole pixels before and after scaling. With H -10 and level 753,
        // -7.53 becomes -7, so the step lies 7 pixels above B. Each step spans a sixth of W, with
        // its ends also cut to whole pixels.
        const float y = (float) (int) ((int) f.H * levels[i] / 1000.0) + f.B;
        p.lineTo ((float) (int) ((float) i * f.W / 6.0f + f.L), y);
        p.lineTo ((float) (int) ((float) (i + 1) * f.W / 6.0f + f.L), y);
    }
}

void lowpass (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    const float y1 = f.y (0.75);
    p.startNewSubPath (f.L, y1);
    p.lineTo (f.x (0.4), y1);
    // The control point at y 1.5 lies above the frame, so the curve bows up before falling to the
    // bottom-right corner.
    p.cubicTo (f.x (0.69), y1, f.x (0.7), f.y (1.5), f.R, f.B);
}

void highpass (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    p.startNewSubPath (f.L, f.B);
    // This mirrors lowpass: it rises from the bottom-left corner to 0.75 at 60% across, then runs
    // flat.
    p.cubicTo (f.x (0.3), f.y (1.5), f.x (0.29), f.y (0.75), f.x (0.6), f.y (0.75));
    p.lineTo (f.R, f.y (0.75));
}

void bandpass (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    p.startNewSubPath (f.L, f.B);
    p.lineTo (f.x (0.25), f.B);
    // Both control points sit at 1.15, so the bump peaks at 0.75 x 1.15, about 0.86 of the height.
    p.cubicTo (f.x (0.5), f.y (1.15), f.x (0.5), f.y (1.15), f.x (0.75), f.B);
    p.lineTo (f.R, f.B);
}

void notch (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    const float y1 = f.y (0.75);
    p.startNewSubPath (f.L, y1);
    p.lineTo (f.x (0.35), y1);
    // Both control points sit below B, so the dip from 0.75 bottoms out at 0.25 x 0.75 - 0.75 x
    // 0.15 = 0.075 of the height.
    p.cubicTo (f.x (0.5), f.y (-0.15), f.x (0.5), f.y (-0.15), f.x (0.65), y1);
    p.lineTo (f.R, y1);
}

void lowShelf (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    // The shape starts at 0.35 of the height and climbs in an S-curve to 0.75 between a quarter
    // and three quarters across.
    const float y1 = f.y (0.35), y2 = f.y (0.75);
    p.startNewSubPath (f.L, y1);
    p.lineTo (f.x (0.25), y1);
    p.cubicTo (f.x (0.5), y1, f.x (0.5), y2, f.x (0.75), y2);
    p.lineTo (f.R, y2);
}

// Envelope and ramp shapes: a line along the top that dips to the bottom in between.
void stop (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    polyline (p, { { f.L, f.T }, { f.L + 0.2f * f.W, f.T }, { f.L + 0.2f * f.W, f.B }, { f.L + 0.8f * f.W, f.B }, { f.L + 0.8f * f.W, f.T }, { f.R, f.T } });
}

void rampUpAndDown (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    polyline (p, { { f.L, f.T }, { f.L + 0.2f * f.W, f.T }, { f.L + 0.4f * f.W, f.B }, { f.L + 0.6f * f.W, f.B }, { f.L + 0.8f * f.W, f.T }, { f.R, f.T } });
}

void rampDown (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    // This one slopes down from 20% to 50% and rises straight at 80%; rampUp is its mirror image.
    polyline (p, { { f.L, f.T }, { f.L + 0.2f * f.W, f.T }, { f.L + 0.5f * f.W, f.B }, { f.L + 0.8f * f.W, f.B }, { f.L + 0.8f * f.W, f.T }, { f.R, f.T } });
}

void rampUp (juce::Path& p, juce::Graphics&, const IconFrame& f)
{
    polyline (p, { { f.L, f.T }, { f.L + 0.2f * f.W, f.T }, { f.L + 0.2f * f.W, f.B }, { f.L + 0.5f * f.W, f.B }, { f.L + 0.8f * f.W, f.T }, { f.R, f.T } });
}

// One wire of a routing diagram: from a node, over a bend, to an end.
void addWire (juce::Path& p, juce::Point<float> from, juce::Point<float> bend, juce::Point<float> to)
{
    // Each wire is its own sub-path, so consecutive wires are never joined into one line.
    p.startNewSubPath (from);
    p.lineTo (bend);
    p.lineTo (to);
}

// The wire from the right edge into the last node of a parallel diagram.
void addOutputWire (juce::Path& p, const IconFrame& f)
{
    p.startNewSubPath (f.R, f.CY);
    p.lineTo (f.R - f.W / 4.0f, f.CY);
}

// Signal routing: four sources into one node, one after the other.
void serial (juce::Path& p, juce::Graphics& g, const IconFrame& f)
{
    p.startNewSubPath (f.R, f.CY);
    p.lineTo (f.CX, f.CY);
    for (int i = 0; i < 4; ++i)
    {
        // Rows are spread evenly from the bottom up. With B 15 and H -10 they fall at 13.75,
        // 11.25, 8.75 and 6.25.
        const float yi = f.B + ((float) i + 0.5f) * f.H * 0.25f;
        addWire (p, { f.CX, f.CY }, { f.L + f.W / 4.0f, yi }, { f.L, yi });
    }
    fillDot (g, f.R - f.W / 4.0f, f.CY, f.W / 10.0f);
}

// Two pairs of sources, each pair joined in a node, both nodes joined.
void parallelPairs (juce::Path& p, juce::Graphics& g, const IconFrame& f)
{
    const float r = f.W / 10.0f;
    addOutputWire (p, f);
    for (int j = 0; j < 2; ++j)
    {
        // The pair centres fall at 12.5 and 7.5 in the 40 by 20 box. Each pair's sources lie an
        // eighth of H either side, at 13.75 and 11.25 for the first pair.
        const float yj = f.B + ((float) j + 0.5f) * f.H * 0.5f;
        addWire (p, { f.R - f.W / 4.0f, f.CY }, { f.CX, yj }, { f.L + f.W / 4.0f, yj });
        for (int k = 0; k < 2; ++k)
        {
            const float yk = yj + ((float) k - 0.5f) * f.H * 0.25f;
            addWire (p, { f.L + f.W / 4.0f, yj }, { f.L + f.W / 6.0f, yk }, { f.L, yk });
        }
        fillDot (g, f.CX, yj, r);
    }
}

// Four sources side by side into one output.
void parallelFour (juce::Path& p, juce::Graphics& g, const IconFrame& f)
{
    const float r = f.W / 10.0f;
    addOutputWire (p, f);
    for (int i = 0; i < 4; ++i)
    {
        const float yi = f.B + ((float) i + 0.5f) * f.H * 0.25f;
        // Each source runs from the output point, over a bend at the centre, to the left edge,
        // with its dot a quarter of the way across.
        addWire (p, { f.R - f.W / 4.0f, f.CY }, { f.CX, yi }, { f.L, yi });
        fillDot (g, f.L + f.W / 4.0f, yi, r);
    }
}

// Playing directions: an arrow to a bar, two arrows the same way, two arrows opposite ways.
void forward (juce::Path& p, juce::Graphics& g, const IconFrame& f)
{
    // a is 0.4 of the frame height, 4 for a 20-high box. It is both the arrowhead's depth and its
    // half-width at the base.
    const float a = (f.B - f.T) * 0.4f;
    p.startNewSubPath (f.L, f.CY);
    p.lineTo (f.R, f.CY);
    p.startNewSubPath (f.R, f.T);
    p.lineTo (f.R, f.B);
    fillTriangle (g, f.R, f.CY, f.R - a, f.CY - a, f.R - a, f.CY + a);
}

void forwardForward (juce::Path& p, juce::Graphics& g, const IconFrame& f)
{
    const float a = (f.B - f.T) * 0.4f, y1 = f.CY - a, y2 = f.CY + a, lw = lineWidth();
    p.startNewSubPath (f.L, y1);
    // At a line width from the tip, the arrowhead is already two line widths tall, so the line's
    // blunt end stays inside it.
    p.lineTo (f.R - lw, y1);
    p.startNewSubPath (f.L, y2);
    p.lineTo (f.R - lw, y2);
    fillTriangle (g, f.R, y1, f.R - a, f.CY, f.R - a, f.CY - 2.0f * a);
    fillTriangle (g, f.R, y2, f.R - a, f.CY, f.R - a, f.CY + 2.0f * a);
}

void forwardBackward (juce::Path& p, juce::Graphics& g, const IconFrame& f)
{
    const float a = (f.B - f.T) * 0.4f, y1 = f.CY - a, y2 = f.CY + a, lw = lineWidth();
    p.startNewSubPath (f.L, y1);
    p.lineTo (f.R - lw, y1);
    // The second arrow points left, so its line starts a line width in from L instead.
    p.startNewSubPath (f.L + lw, y2);
    p.lineTo (f.R, y2);
    fillTriangle (g, f.R, y1, f.R - a, f.CY, f.R - a, f.CY - 2.0f * a);
    fillTriangle (g, f.L, y2, f.L + a, f.CY, f.L + a, f.CY + 2.0f * a);
}

struct IconWord
{
    const char* word;
    IconDrawer draw;
};

// Matched exactly and case-sensitively, in this order.
constexpr IconWord iconWordTable[] = {
    { "sin", sine },
    { "tri", triangle },
    { "saw", saw },
    { "isaw", inverseSaw },
    { "sqr", square },
    { "rand", random },
    { "lowpass", lowpass },
    { "hipass", highpass },
    { "bandpass", bandpass },
    { "notch", notch },
    { "lowshelf", lowShelf },
    { "stop", stop },
    { "rampUpAndDown", rampUpAndDown },
    { "rampDown", rampDown },
    { "rampUp", rampUp },
    { "serial", serial },
    { "parallel2", parallelPairs },
    { "parallel4", parallelFour },
    { "forward", forward },
    { "forward/forward", forwardForward },
    { "forward/backward", forwardBackward },
};

// A linear search that returns null for text outside the table. drawToggleButton then draws only
// the box, with no icon and no text.
IconDrawer findIcon (const juce::String& text)
{
    for (const auto& entry : iconWordTable)
        if (text == entry.word)
            return entry.draw;
    return nullptr;
}
} // namespace

const juce::StringArray& ButtonLookAndFeel::iconWords()
{
    static const juce::StringArray words = []
    {
        juce::StringArray list;
        for (const auto& entry : iconWordTable)
            list.add (entry.word);
        return list;
    }();
    return words;
}

void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    // The colour passed in is ignored: white while pressed, the accent brightened while hovered,
    // otherwise the accent.
    auto colour = accentColour;
    if (down)
        colour = juce::Colours::white;
    else if (highlighted)
        colour = colour.brighter (0.4f);

    const auto height = (float) button.getHeight();
    g.setColour (Palette::dimmedIf (colour, dimmed));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), height, height * 0.5f);
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    auto font = scaledFont();
    // The font follows the button, for example 0.9 x 30 = 27 for a 30-high button.
    if (heightFromButton)
        font.setHeight ((float) button.getHeight() * 0.9f);
    return font;
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (juce::Colours::black);

    const auto height = (float) button.getHeight();
    // The layout height is clamped to 10%..80% of the button. For a 30-high button, a 14 font
    // gives 14 and is placed at y 8; a 30 font gives 24.
    const auto textHeight = juce::jmax (juce::jmin (font.getHeight(), height * 0.8f), height * 0.1f);
    g.drawFittedText (button.getButtonText(), 0, (int) (height * 0.5f - textHeight * 0.5f), button.getWidth(), (int) textHeight,
                      juce::Justification::centred, 2, 0.0f);
}

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const bool on = button.getToggleState();
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    const auto boxColour = Palette::dimmedIf (useCustomColours ? (on ? onBoxColour : offBoxColour) : accentColour, dimmed);
    g.setColour (boxColour);

    float boxWidth = w, boxHeight = h;
    // A square box shrinks for the icons. For 60 by 20 the side is 20, 12 with the power icon and
    // 10 with the record icon; with both set, the factors multiply.
    if (squareBox || powerIcon || recordIcon)
    {
        auto side = juce::jmin (w, h);
        if (powerIcon)
            side *= 0.6f;
        if (recordIcon)
            side *= 0.5f;
        boxWidth = boxHeight = side;
    }
    const juce::Rectangle<float> box ((float) ((w - boxWidth) * 0.5), (float) ((h - boxHeight) * 0.5), boxWidth, boxHeight);

    // Power and record symbols get no box behind them and set their own colours.
    if (! powerIcon && ! recordIcon)
    {
        if (on)
        {
            g.fillRect (box);
            g.setColour (useCustomColours ? onTextColour : juce::Colours::black);
        }
        else
        {
            if (gradientWhenOff)
            {
                const auto bottom = offBoxColour.withAlpha ((juce::uint8) 0x33);
                // The gradient runs from the off colour at 0.4 of each channel at the top to the
                // full off colour at the bottom, both at alpha 0x33.
                const auto top = juce::Colour ((juce::uint8) (bottom.getRed() * 0.4f), (juce::uint8) (bottom.getGreen() * 0.4f),
                                               (juce::uint8) (bottom.getBlue() * 0.4f), (juce::uint8) 0x33);
                g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
                g.fillRect (box);
            }
            if (outlineWhenOff)
                g.drawRect (box, halfLineWidth());
            if (useCustomColours)
                g.setColour (offTextColour);
        }
    }

    if (! drawIcon)
    {
        drawToggleText (g, button, w, h);
        return;
    }

    if (powerIcon)
        drawPowerSymbol (g, on, box);
    else if (recordIcon)
        drawRecordSymbol (g, on, box);
    else if (auto* draw = findIcon (button.getButtonText()))
    {
        // Word icons are laid out from the button's top-left corner, not centred in the box.
        g.setColour (Palette::dimmedIf (juce::Colours::white, dimmed));
        juce::Path icon;
        draw (icon, g, IconFrame (boxWidth, boxHeight));
        g.strokePath (icon, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

juce::String ButtonLookAndFeel::toggleText (const juce::Button& button) const
{
    auto text = button.getButtonText();
    // Empty text falls back to the on or off text by state. A positive maxTextLength cuts it
    // short: 3 turns "Filter" into "Fil".
    if (text.isEmpty())
        text = button.getToggleState() ? onText : offText;
    if (maxTextLength > 0 && text.length() > maxTextLength)
        text = text.substring (0, maxTextLength);
    return text;
}

void ButtonLookAndFeel::drawToggleText (juce::Graphics& g, juce::ToggleButton& button, float w, float h)
{
    auto font = scaledFont();
    // The layout box keeps the clamped height even when heightFromButton sets the font to 0.6 of
    // h. For h 20 and a 14 font, it is 14 high at y 3.
    const auto textHeight = juce::jmax (juce::jmin (font.getHeight(), h * 0.9f), h * 0.1f);
    font.setHeight (heightFromButton ? h * 0.6f : textHeight);
    g.setFont (font);
    g.drawFittedText (toggleText (button), 0, (int) (h * 0.5 - textHeight * 0.5), (int) w, (int) textHeight, juce::Justification::centred, 2, 0.0f);
}

// A stroke up from the centre inside a ring open at the top; faint while the switch is off.
void ButtonLookAndFeel::drawPowerSymbol (juce::Graphics& g, bool on, juce::Rectangle<float> box)
{
    g.setColour (on ? accentColour : accentColour.withAlpha (Palette::dimmedAlpha));
    const auto centre = box.getCentre();
    juce::Path symbol;
    symbol.startNewSubPath (centre);
    symbol.lineTo (centre.x, box.getY());
    // The arc starts its own sub-path, so it is not joined to the stroke. Its radii are half the
    // box, so it touches the box's edges.
    symbol.addCentredArc (centre.x, centre.y, box.getWidth() * 0.5f, box.getHeight() * 0.5f, 0.0f, 0.62831855f, 5.6548667f, true);
    g.strokePath (symbol, juce::PathStrokeType (1.5f * lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// A light ring around a red dot (stopped) or a red square (recording).
void ButtonLookAndFeel::drawRecordSymbol (juce::Graphics& g, bool on, juce::Rectangle<float> box)
{
    const float lw = lineWidth();
    g.setColour (Palette::text);
    juce::Path ring;
    // The ring lies four line widths outside the box and is stroked three wide, so its inner edge
    // stays 2.5 line widths clear of the dot or square.
    ring.addEllipse (box.expanded (4.0f * lw));
    g.strokePath (ring, juce::PathStrokeType (3.0f * lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colours::red);
    if (on)
        g.fillRoundedRectangle ((float) (box.getX() + box.getWidth() * 0.2), (float) (box.getY() + box.getHeight() * 0.2),
                                (float) (box.getWidth() * 0.6), (float) (box.getHeight() * 0.6), 3.0f * lw);
    else
        g.fillEllipse (box);
}
