#pragma once

// What the compressor displays share: both axes span -60 dB (left, bottom) to 0 dB (right, top),
// the dashed unity-gain diagonal, and threshold drags that move one or two thresholds by the
// pointer's vertical travel while keeping the high threshold at or above the low one.

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace DecibelAxes
{
// Where a level lies on an axis spanning `range` dB below 0 dB, clamped to 0..1.
float toProportion (float decibels, float range = 60.0f) noexcept;

// The unity line from the bottom left to the top right corner, dashed.
void drawDiagonal (juce::Graphics&, float width, float height, juce::Colour colour);

// A frame along the edges of the bounds.
void drawFrame (juce::Graphics&, float width, float height, juce::Colour colour, float thickness);

// One threshold taken by a drag, with its axis proportion at the press.
struct ThresholdDrag
{
    juce::AudioParameterFloat* parameter = nullptr;
    float start = 0.0f;
};

// Sets every dragged threshold to its proportion at the press moved by (heightProportion -
// pressHeight), in dB within -range..0; a high threshold pushed below the low one carries the
// low one along, and a low one pushed above the high one carries the high one. Each is the
// user's edit in the undo step in progress of the history behind the state.
void dragThresholds (juce::AudioProcessorValueTreeState* state, const std::vector<ThresholdDrag>& drags, float pressHeight,
                     float heightProportion, float range, juce::AudioParameterFloat* high, juce::AudioParameterFloat* low);
} // namespace DecibelAxes
