/*
 * Joins the zoom-and-pan frame, the SampleWindow with its waveforms and controls, and file
 * dropping. Setters and range callbacks write fields and raise flags on the waveforms, and
 * refresh() later consumes those flags to repaint and lay out again. Each file-drag query opens a
 * reader through the registered formats.
 */
#include "ui/views/SampleView.h"

SampleView::SampleView (SampleControlViewDelegate* delegate) : window (std::make_unique<SampleWindow> (delegate))
{
    content = window.get();
    addAndMakeVisible (window.get());
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // The registered formats decide both supportedFileWildcard and which dropped files can be
    // opened.
    formatManager.registerBasicFormats();
}

juce::String SampleView::supportedFileWildcard() const
{
    juce::StringArray patterns;
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager.getKnownFormat (i)->getFileExtensions())
            patterns.add ("*" + extension);
    return patterns.joinIntoString (",");
}

void SampleView::setReversed (bool shouldBeReversed)
{
    for (auto& waveform : window->waveforms)
    {
        waveform->reversed = shouldBeReversed;
        waveform->updatePoints();
        waveform->needsRepaint = true;
        // Only flags are set here; the waveform repaints at the next refresh().
        waveform->needsRebuild = true;
    }
}

void SampleView::placeCursor (int index, float position)
{
    auto& controls = *window->controls;
    controls.cursors[(std::size_t) index]->position = position;
    controls.resized();
    // Only cursors 1 and 2 shape the loop fade this layer paints, so moving the first cursor needs
    // no repaint of the layer.
    if (index > 0)
        controls.repaint();
}

void SampleView::setFirstCursorPosition (float position)
{
    placeCursor (0, position);
    for (auto& waveform : window->waveforms)
    {
        // The first cursor is the region start that the waveforms use. The second sets regionEnd,
        // and the third touches only its cursor.
        waveform->regionStart = position;
        waveform->needsRepaint = true;
    }
}

void SampleView::setSecondCursorPosition (float position)
{
    placeCursor (1, position);
    for (auto& waveform : window->waveforms)
    {
        waveform->regionEnd = position;
        waveform->needsRepaint = true;
    }
}

void SampleView::setThirdCursorPosition (float position)
{
    placeCursor (2, position);
}

void SampleView::refresh()
{
    // std::exchange reads and clears each flag in one step, so a request raised several times
    // between ticks is served once.
    if (std::exchange (zoomResetPending, false))
    {
        contentBounds = { 0.0f, 0.0f, 1.0f, 1.0f };
        updateVisibleRange();
    }

    for (auto& waveform : window->waveforms)
        if (std::exchange (waveform->needsRepaint, false))
            waveform->repaint();

    if (std::exchange (window->layoutDirty, false))
        window->applyVisibleChannels();
}

void SampleView::zoomStarted()
{
    window->controls->zooming = true;
    window->controls->repaint();
}

void SampleView::zoomEnded()
{
    window->controls->zooming = false;
    window->controls->repaint();
}

void SampleView::visibleRangeChanged (float start, float end, float anchor)
{
    for (auto& waveform : window->waveforms)
    {
        waveform->visibleStart = start;
        waveform->visibleEnd = end;
        waveform->updatePoints();
        waveform->needsRepaint = true;
        waveform->needsRebuild = true;
    }
    window->controls->anchor = anchor;
    window->controls->repaint();
}

std::unique_ptr<juce::AudioFormatReader> SampleView::readerFor (const juce::StringArray& files)
{
    // Only the first dropped file is opened. An unreadable file gives a null reader, which both
    // callers treat as no file.
    if (files.isEmpty())
        return {};
    return std::unique_ptr<juce::AudioFormatReader> (formatManager.createReaderFor (juce::File (files[0])));
}

bool SampleView::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Without a delegate nothing would take the file: it is not even opened.
    if (dropDelegate == nullptr)
        return false;
    auto reader = readerFor (files);
    // The reader is deleted when this returns, so each drag query opens and closes the file.
    return reader != nullptr && dropDelegate->isInterestedInReader (reader.get());
}

void SampleView::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHighlight = true;
    repaint();
}

void SampleView::fileDragExit (const juce::StringArray&)
{
    dragHighlight = false;
    repaint();
}

void SampleView::filesDropped (const juce::StringArray& files, int, int)
{
    if (dropDelegate != nullptr)
        if (auto reader = readerFor (files))
            dropDelegate->readerDropped (reader.get());
    // The highlight clears whether or not the file was taken.
    dragHighlight = false;
    repaint();
}

void SampleView::paint (juce::Graphics& g)
{
    if (dragHighlight)
        g.fillAll (juce::Colour (0xffeee2df).withAlpha ((juce::uint8) 13));
}
