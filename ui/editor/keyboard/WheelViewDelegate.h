#pragma once

// What the on-screen wheels tell their owner: a wheel moved by the user (message thread).
// Wheel 0 is the pitch wheel (0.5 at rest), wheel 1 the modulation wheel; values run 0..1.

class WheelViewDelegate
{
public:
    virtual ~WheelViewDelegate() = default;

    virtual void wheelMoved (int wheelNumber, float value) = 0;
};
