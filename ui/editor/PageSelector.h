#pragma once

// The bar under the header that switches pages: one toggle button per page, named after it, of
// which the page shown is lit (a light button with dark text; the others blue, darkening towards
// their tops, with white text). A click calls the delegate with the page's index, also for the
// page already shown. The buttons are made once, when the editor gives the page names.

#include "ui/editor/PageSelectorDelegate.h"
#include "ui/graphics/ButtonLookAndFeel.h"

#include <memory>
#include <string>
#include <vector>

class PageSelector : public juce::Component
{
public:
    explicit PageSelector (PageSelectorDelegate* delegate);
    ~PageSelector() override;

    // One button per name (UTF-8), the one at `selectedIndex` on; an index that names no page
    // leaves them all off.
    void setPages (const std::vector<std::string>& names, int selectedIndex);

    void resized() override;

    // The page buttons' look: light with dark text when on; when off, no outline and a
    // dark-to-accent gradient behind white text; text sized by the button.
    static void applyStyle (ButtonLookAndFeel& lookAndFeel);

    PageSelectorDelegate* delegate = nullptr;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    ButtonLookAndFeel buttonLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageSelector)
};
