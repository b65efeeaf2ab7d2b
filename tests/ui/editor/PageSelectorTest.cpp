// The page selector: one toggle per page, laid out edge to edge, the chosen one lit.

#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "ui/editor/PageSelector.h"

using namespace editortest;
using R = juce::Rectangle<int>;

namespace
{
// Each reported index is kept in order, so a second click on the same page shows up as a repeated
// entry.
struct Choices : PageSelectorDelegate
{
    void pageSelected (int index) override { chosen.push_back (index); }
    std::vector<int> chosen;
};
} // namespace

using PageSelectors = EditorTest;

TEST_F (PageSelectors, LayOutOneButtonPerPageAndReportClicks)
{
    // The click checks need a real window, so the whole test is skipped where no display can be
    // opened.
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    Choices choices;
    PageSelector selector (&choices);
    selector.setBounds (0, 0, 1200, 37);
    selector.setPages ({ "GENERAL", "OSCILLATORS", "FILTER / MOD" }, 1);

    ASSERT_EQ (selector.buttons.size(), 3u);
    // The bar is 1200 by 37. A one-pixel border leaves 1198 by 35, and 1198 / 3 truncates to 399
    // per button. The buttons run edge to edge from x 1 to 400 to 799.
    const R expected[] = { { 1, 1, 399, 35 }, { 400, 1, 399, 35 }, { 799, 1, 399, 35 } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (selector.buttons[i]->getBounds(), expected[i]);
        // Only the button at the remembered index 1 starts switched on.
        EXPECT_EQ (selector.buttons[i]->getToggleState(), i == 1);
    }
    EXPECT_EQ (selector.buttons[2]->getButtonText(), "FILTER / MOD");

    // The shown page is light with dark text, the others a dim blue, darker at the top.
    const auto image = render (selector);
    EXPECT_TRUE (savePng (image, "editor/page-selector.png"));
    // Row 3 is near the buttons' top and row 34 near their bottom. The chosen middle button is
    // light at the top. The first, unchosen button is a translucent blue over the background at
    // the bottom, and less blue at its top.
    EXPECT_TRUE (pixelNearAround (image, 600, 3, juce::Colour (0xffeee2df), 8));
    EXPECT_TRUE (pixelNearAround (image, 200, 34, over (juce::Colour (0x3300b8f8), juce::Colour (0xff1d1d1d)), 8));
    EXPECT_LT (image.getPixelAt (200, 3).getBlue(), image.getPixelAt (200, 34).getBlue());

    DesktopWindow window (selector);
    window.clickCentre (*selector.buttons[2]);
    // A click on the page already chosen is still reported, which is why 2 appears twice.
    window.clickCentre (*selector.buttons[2]);
    window.clickCentre (*selector.buttons[0]);
    EXPECT_EQ (choices.chosen, (std::vector<int> { 2, 2, 0 }));
    EXPECT_TRUE (selector.buttons[0]->getToggleState());
    EXPECT_FALSE (selector.buttons[1]->getToggleState());
    EXPECT_FALSE (selector.buttons[2]->getToggleState());
}

// An index past the page count lights no button instead of failing. An empty list builds no
// buttons. Neither case needs a delegate, so null is passed.
TEST_F (PageSelectors, ARememberedIndexOfNoPageLightsNone)
{
    PageSelector selector (nullptr);
    selector.setSize (600, 20);
    selector.setPages ({ "A", "B" }, 5);
    for (auto& button : selector.buttons)
        EXPECT_FALSE (button->getToggleState());

    PageSelector empty (nullptr);
    empty.setSize (600, 20);
    empty.setPages ({}, 0);
    EXPECT_TRUE (empty.buttons.empty());
}
