#pragma once

// The host change gesture around one mouse gesture on a view: hosts that record automation in
// touch mode need to know when the user takes and lets go of a parameter. Ended on release, on a
// new press and when the view goes away.

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <vector>

class HostGesture
{
public:
    HostGesture() = default;
    ~HostGesture() { end(); }

    // Ends any gesture still open, then begins one on every given parameter that exists.
    void begin (std::initializer_list<juce::RangedAudioParameter*> parameters)
    {
        end();
        for (auto* parameter : parameters)
            if (parameter != nullptr)
            {
                parameter->beginChangeGesture();
                open.push_back (parameter);
            }
    }

    void end()
    {
        for (auto* parameter : open)
            parameter->endChangeGesture();
        open.clear();
    }

private:
    std::vector<juce::RangedAudioParameter*> open;

    JUCE_DECLARE_NON_COPYABLE (HostGesture)
};
