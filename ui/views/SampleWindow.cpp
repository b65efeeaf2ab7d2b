/*
 * Stacks one waveform lane per visible channel and lays the read heads, then the cursor controls,
 * over the whole area, each added above the previous.
 */
#include "ui/views/SampleWindow.h"

SampleWindow::SampleWindow (SampleControlViewDelegate* delegate)
    : readHeads (std::make_unique<SampleReadHeadsView>()),
      controls (std::make_unique<SampleControlView> (delegate))
{
    setInterceptsMouseClicks (false, true);

    // Waveforms are created for channelCount only here; a later change of channelCount adds none.
    for (juce::uint64 j = 0; j < channelCount; ++j)
        waveforms.push_back (std::make_unique<SampleWaveform>());

    for (auto& waveform : waveforms)
        addAndMakeVisible (waveform.get());
    addAndMakeVisible (readHeads.get());
    addAndMakeVisible (controls.get());
}

void SampleWindow::applyVisibleChannels()
{
    for (std::size_t j = 0; j < waveforms.size(); ++j)
        waveforms[j]->setVisible (j < visibleChannelCount);
    resized();
}

void SampleWindow::resized()
{
    const int W = getWidth();
    if (visibleChannelCount > 0)
    {
        // Equal lanes: height 300 with 2 visible channels gives lanes of 150 at y 0 and 150.
        // Hidden waveforms keep their old bounds.
        const float lane = (float) getHeight() / (float) visibleChannelCount;
        for (std::size_t j = 0; j < waveforms.size() && j < visibleChannelCount; ++j)
            waveforms[j]->setBounds (0, (int) ((float) j * lane), std::max (W, 0), std::max ((int) lane, 0));
    }
    readHeads->setBounds (getLocalBounds());
    controls->setBounds (getLocalBounds());
}
