// The category toggle rows of the browser's filter and of the save-as dialog.

#include "BrowserTestSupport.h"
#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "ui/editor/browser/CategoriesSelector.h"

using namespace editortest;

namespace
{
// Keeps every selection handed to categoriesChanged, in call order, so a test can count the calls
// and check any single one.
struct RecordingSelectorDelegate : CategoriesSelectorDelegate
{
    void categoriesChanged (std::vector<juce::String> selected) override { calls.push_back (selected); }
    std::vector<std::vector<juce::String>> calls;
};

// The button labels of one computed row, in stored cell order, for comparing a row with the
// expected upper-case names.
std::vector<juce::String> texts (const std::vector<CategoryCell>& row)
{
    std::vector<juce::String> result;
    for (const auto& cell : row)
        result.push_back (cell.button->getButtonText());
    return result;
}

// The summed cell widths of a row; divided by the width given to computeRows it is the row's share
// of that width.
float width (const std::vector<CategoryCell>& row)
{
    float sum = 0.0f;
    for (const auto& cell : row)
        sum += cell.width;
    return sum;
}

using Categories = EditorTest;
} // namespace

// The expected shares follow text weights of one more than the label's length (ARPEGGIATOR 12,
// BASS 5, DRUM 5, EXPERIMENTAL 13, FXS 4, LEAD 5, MPE 4) against a row capacity of 25.5. For
// example, row 0 holds 12+5+5 = 22, and adding EXPERIMENTAL would make 35, over 25.5, so it wraps.
TEST_F (Categories, TheProductsSevenWrapIntoThreeCentredRowsAtAnyWidth)
{
    CategoriesSelector selector;
    selector.setCategories (productCategories());
    ASSERT_EQ (selector.buttons.size(), 7u);
    EXPECT_EQ (selector.buttons[3]->getButtonText(), "EXPERIMENTAL");

    // Widths from 100 to 1000 give the same three rows, so the wrapping here follows the text
    // weights and not the pixel width.
    for (float w : { 100.0f, 277.8f, 1000.0f })
    {
        SCOPED_TRACE (w);
        ASSERT_EQ (selector.computeRows (w), 3u);
        EXPECT_EQ (texts (selector.rows[0]), (std::vector<juce::String> { "ARPEGGIATOR", "BASS", "DRUM" }));
        EXPECT_EQ (texts (selector.rows[1]), (std::vector<juce::String> { "EXPERIMENTAL", "FXS", "LEAD" }));
        EXPECT_EQ (texts (selector.rows[2]), (std::vector<juce::String> { "MPE" }));

        const float shares[] = { 22.0f / 25.5f, 22.0f / 25.5f, 4.0f / 25.5f };
        for (size_t r = 0; r < 3; ++r)
        {
            EXPECT_NEAR (width (selector.rows[r]) / w, shares[r], 1.0e-5f);
            // Centred: the first cell starts at half the unused width. At w = 100, row 0 is 100 ×
            // 22/25.5 ≈ 86.27 wide, so it starts at about 6.86.
            EXPECT_NEAR (selector.rows[r].front().x, (w - width (selector.rows[r])) * 0.5f, 1.0e-3f) << "centred";
            // Each cell stores its row index as a float.
            for (const auto& cell : selector.rows[r])
                EXPECT_EQ (cell.row, (float) r);
        }
    }

    // Laid out: the rows share the height, the buttons touch.
    selector.computeRows (300.0f);
    // The three rows split the 150 px height into 50 each, so MPE in row 2 sits at y 100. Its
    // width is 300 × 4/25.5 ≈ 47.06, truncated to 47, and its x is (300 − 47.06)/2 ≈ 126.47,
    // truncated to 126.
    selector.setBounds (0, 0, 300, 150);
    const auto& mpe = *selector.buttons[6];
    EXPECT_EQ (mpe.getBounds(), juce::Rectangle<int> ((int) ((300.0f - 300.0f * 4.0f / 25.5f) * 0.5f), 100, (int) (300.0f * 4.0f / 25.5f), 50));
    EXPECT_EQ (selector.buttons[1]->getX(), (int) (selector.rows[0][1].x));
}

// With singleRow set, all seven labels share one row in proportion to their weights, which sum to
// 48. At 480 px that is 10 px per unit.
TEST_F (Categories, OneRowGivesWidthsInProportionToTheTexts)
{
    CategoriesSelector selector;
    selector.singleRow = true;
    selector.setCategories (productCategories());
    ASSERT_EQ (selector.computeRows (480.0f), 1u);

    const float weights[] = { 12, 5, 5, 13, 4, 5, 4 };
    float x = 0.0f;
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_NEAR (selector.rows[0][i].width, weights[i] / 48.0f * 480.0f, 1.0e-3f);
        // Cells touch: each x is the running sum of the widths before it.
        EXPECT_NEAR (selector.rows[0][i].x, x, 1.0e-3f);
        x += selector.rows[0][i].width;
    }
    EXPECT_NEAR (selector.rows[0][3].width, 130.0f, 1.0e-3f) << "EXPERIMENTAL: 13/48 of the width";
}

TEST_F (Categories, EdgeCasesOfTheRowComputation)
{
    CategoriesSelector empty;
    // No categories gives zero rows and an empty rows vector.
    EXPECT_EQ (empty.computeRows (300.0f), 0u);
    EXPECT_TRUE (empty.rows.empty());

    // Each button wider than the whole width (a text of 25 characters or more): row 0 stays empty
    // and every button gets a row of its own.
    CategoriesSelector wide;
    wide.setCategories ({ "Twenty-five characters ok", "Another category, far too long", "And a third one, just as long" });
    // Three oversized buttons give four rows: the empty row 0 plus one row for each button.
    EXPECT_EQ (wide.computeRows (300.0f), 4u);
    EXPECT_TRUE (wide.rows[0].empty());
    EXPECT_EQ (wide.rows[3].size(), 1u);

    // Laid out before any row computation: nothing is placed.
    CategoriesSelector unplaced;
    unplaced.setCategories ({ "Bass" });
    unplaced.setBounds (0, 0, 200, 40);
    EXPECT_TRUE (unplaced.buttons[0]->getBounds().isEmpty());
}

// Clicks add lower-case names in click order and a second click removes the name. Each of the four
// clicks calls the delegate with the whole selection.
TEST_F (Categories, TogglesKeepTheLowerCaseSelectionAndTellTheWholeSelection)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    CategoriesSelector selector;
    RecordingSelectorDelegate delegate;
    selector.delegate = &delegate;
    selector.setCategories (productCategories());
    // Rows are computed before sizing, because laying out without computed rows places no button
    // (see EdgeCasesOfTheRowComputation).
    selector.computeRows (400.0f);
    selector.setSize (400, 120);
    DesktopWindow window (selector);

    auto& bass = *selector.buttons[1];
    auto& lead = *selector.buttons[5];
    window.clickCentre (bass);
    window.clickCentre (lead);
    EXPECT_EQ (selector.selectedCategories, (std::vector<juce::String> { "bass", "lead" }));
    window.clickCentre (bass);
    EXPECT_EQ (selector.selectedCategories, (std::vector<juce::String> { "lead" }));
    window.clickCentre (lead);
    EXPECT_TRUE (selector.selectedCategories.empty());

    ASSERT_EQ (delegate.calls.size(), 4u);
    EXPECT_EQ (delegate.calls[1], (std::vector<juce::String> { "bass", "lead" }));
    EXPECT_TRUE (delegate.calls[3].empty());

    // Set from outside: no call; an entry without a button stays in the selection.
    selector.setSelectedCategories ({ "drum", "ambient" });
    // setSelectedCategories updates the toggle states, keeps "ambient" even though no button shows
    // it, and makes no delegate call.
    EXPECT_TRUE (selector.buttons[2]->getToggleState());
    EXPECT_FALSE (selector.buttons[1]->getToggleState());
    EXPECT_EQ (selector.selectedCategories, (std::vector<juce::String> { "drum", "ambient" }));
    EXPECT_EQ (delegate.calls.size(), 4u);

    // Without a delegate a toggle only changes the selection.
    selector.delegate = nullptr;
    window.clickCentre (bass);
    // A toggled name is appended after the existing entries, including the one without a button.
    EXPECT_EQ (selector.selectedCategories, (std::vector<juce::String> { "drum", "ambient", "bass" }));
}
