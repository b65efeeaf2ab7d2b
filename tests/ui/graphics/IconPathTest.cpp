/*
 * Checks the icon path generators: each icon, asked for a 60 x 40 area, must give a non-empty path
 * that stays inside that area and does not depend on the area's x and y. Then the star, undo arrow
 * and dice are split into their sub-paths, so the tests can count the parts, see which are closed
 * and check where particular points fall. The split keeps one point per path element, so the tests
 * compare only starts and first coordinates.
 */
#include "EditorTestSupport.h"

#include "ui/graphics/IconPath.h"

#include <memory>
#include <vector>

namespace
{
struct NamedIcon
{
    const char* name;
    std::shared_ptr<IconPath> icon;
};

// Each icon type paired with the name printed when an expectation fails; an icon type left out of
// this list is not covered by the layout test.
std::vector<NamedIcon> allIcons()
{
    return { { "square", std::make_shared<SquareWaveformPath>() }, { "triangle", std::make_shared<TriangleWaveformPath>() },
             { "sawtooth", std::make_shared<SawtoothWaveformPath>() }, { "noise", std::make_shared<NoiseWaveformPath>() },
             { "pulse width", std::make_shared<PulseWidthPath>() }, { "undo", std::make_shared<UndoPath>() },
             { "dice", std::make_shared<DicePath>() }, { "web link", std::make_shared<WebUrlPath>() },
             { "preset pack", std::make_shared<PresetPackPath>() }, { "star", std::make_shared<StarPath>() } };
}

// The sub-paths of a path: each its points and whether it was closed.
struct SubPath
{
    std::vector<juce::Point<float>> points;
    bool closed = false;
};

// A startNewSubPath opens an entry holding its start point, a closePath marks the current entry
// closed, and any other element adds its first coordinate pair, which for a curve is a control
// point rather than its end.
std::vector<SubPath> subPaths (const juce::Path& path)
{
    std::vector<SubPath> result;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            result.push_back ({ { { it.x1, it.y1 } } });
        else if (it.elementType == juce::Path::Iterator::closePath)
            result.back().closed = true;
        else
            result.back().points.push_back ({ it.x1, it.y1 });
    }
    return result;
}

TEST (IconPath, EveryIconIsLaidOutFromTheOriginInsideItsArea)
{
    for (const auto& [name, icon] : allIcons())
    {
        const auto atOrigin = icon->createPath (0.0f, 0.0f, 60.0f, 40.0f);
        // Equality with the path built for (100, 100) shows that x and y do not move the path, so
        // it is always laid out from the origin.
        EXPECT_TRUE (atOrigin == icon->createPath (100.0f, 100.0f, 60.0f, 40.0f)) << name;
        EXPECT_FALSE (atOrigin.isEmpty()) << name;
        EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 60.0f, 40.0f).contains (atOrigin.getBounds())) << name;
    }
}

TEST (IconPath, StarLiesInTheSquareOfTheHeight)
{
    // In a 40 x 20 area the star must fit the 20 x 20 square at the left with its centre at x 10,
    // so the width does not stretch it.
    const auto star = StarPath().createPath (0.0f, 0.0f, 40.0f, 20.0f);
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 20.0f).contains (star.getBounds()));
    EXPECT_NEAR (star.getBounds().getCentreX(), 10.0f, 0.5f);
    const auto parts = subPaths (star);
    ASSERT_EQ (parts.size(), 1u);
    EXPECT_TRUE (parts[0].closed);
    // With the centre at y 10, the first point at y 3 lies 7 above it.
    EXPECT_NEAR (parts[0].points[0].y, 10.0f - 7.0f, 1.0e-4f) << "the first point straight up";
}

TEST (IconPath, UndoArrowheadIsClosedAndItsShaftOpen)
{
    // The arrowhead's three points are its start and two line ends; closing it adds no point.
    const auto parts = subPaths (UndoPath().createPath (0.0f, 0.0f, 50.0f, 50.0f));
    ASSERT_EQ (parts.size(), 2u);
    EXPECT_TRUE (parts[0].closed);
    EXPECT_EQ (parts[0].points.size(), 3u);
    EXPECT_FALSE (parts[1].closed);
}

TEST (IconPath, DiceDotsStartAtTheirCentresAndRunRoundThem)
{
    const float h = 50.0f;
    const auto dice = DicePath().createPath (0.0f, 0.0f, 50.0f, h);
    const auto parts = subPaths (dice);
    ASSERT_EQ (parts.size(), 6u); // the face and five dots
    // q is the dots' offset from the centre, here 0.25 * 0.64 * 50 = 8, so the corner dots sit at
    // 17 and 33 on each axis.
    const float q = 0.25f * 0.64f * h;
    const juce::Point<float> centres[] = { { 25, 25 }, { 25 - q, 25 - q }, { 25 - q, 25 + q }, { 25 + q, 25 - q }, { 25 + q, 25 + q } };
    for (int i = 0; i < 5; ++i)
    {
        const auto& dot = parts[(size_t) i + 1].points;
        ASSERT_GT (dot.size(), 2u);
        EXPECT_NEAR (dot[0].getDistanceFrom (centres[i]), 0.0f, 1.0e-4f) << "dot " << i;
        // The second point lies 0.02 * 50 = 1 from the centre, a line out to the circle's edge.
        EXPECT_NEAR (dot[1].getDistanceFrom (centres[i]), 0.02f * h, 1.0e-3f) << "a radius line out to the circle";
    }
}
} // namespace
