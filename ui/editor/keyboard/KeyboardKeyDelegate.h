#pragma once

// What the on-screen keys tell their owner: a key pressed and released with the mouse (message
// thread). The owner turns them into note messages for the engine.

class KeyboardKeyDelegate
{
public:
    virtual ~KeyboardKeyDelegate() = default;

    virtual void noteOn (int note) = 0;
    virtual void noteOff (int note) = 0;
};
