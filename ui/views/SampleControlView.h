#pragma once

// The top layer of the sample view: the three cursors (region start in coral, region end in
// yellow, the third position in orange, the first on top), the loop-fade shape between the third
// and the second cursor, and the zoom anchor line while a zoom gesture runs. It takes no clicks
// itself; its cursors do.

#include "ui/views/SampleControlViewDelegate.h"
#include "ui/views/SampleCursor.h"
#include "ui/views/UIView.h"

#include <memory>
#include <vector>

class SampleControlView : public UIView, public SampleCursorDelegate
{
public:
    explicit SampleControlView (SampleControlViewDelegate* controlDelegate);
    ~SampleControlView() override = default;

    void setShowLoopFade (bool shouldShow) noexcept { showLoopFade = shouldShow; }
    void setLoopFade (float amount) noexcept { loopFade = amount; }

    void cursorMoved (int index, float position) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    SampleControlViewDelegate* delegate = nullptr;
    float anchor = 0.0f;
    bool zooming = false;
    int cursorCount = 3;
    std::vector<std::unique_ptr<SampleCursor>> cursors;
    float cursorWidthFactor = 7.0f;
    bool showLoopFade = false;
    float loopFade = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleControlView)
};
