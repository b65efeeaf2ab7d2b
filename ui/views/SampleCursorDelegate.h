#pragma once

// Told by a sample cursor where the user dragged it (0..1 of the width it moves across).
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;
    virtual void cursorMoved (int index, float position) = 0;
};
