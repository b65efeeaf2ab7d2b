#pragma once

// Told where the user dragged each of the sample view's three cursors (0..1 of the sample's
// width): the region start, the region end and the third position.
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;
    virtual void firstCursorMoved (float position) = 0;
    virtual void secondCursorMoved (float position) = 0;
    virtual void thirdCursorMoved (float position) = 0;
};
