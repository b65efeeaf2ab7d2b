#pragma once

// Decides whether an audio file dragged onto the sample view is taken, and takes it. Each call
// gets a reader of the file's first track that the view deletes when the call returns, so no file
// stays open: a delegate reads what it needs during the call.

#include <juce_audio_formats/juce_audio_formats.h>

class SampleDropDelegate
{
public:
    virtual ~SampleDropDelegate() = default;
    virtual bool isInterestedInReader (juce::AudioFormatReader* reader) = 0;
    virtual void readerDropped (juce::AudioFormatReader* reader) = 0;
};
