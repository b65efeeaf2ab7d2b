#pragma once

// The product's editor in a real window, at the design size (1200 x 540, so the keyboard strip
// is 75 pixels high), over a prepared processor that the test renders as a host's audio thread
// would. The editor records every message its keys and wheels hand to the engine, and still
// hands it over.

#include "EditorTestRig.h"

#include "ui/editor/NimboEditor.h"

#include <ostream>
#include <vector>

namespace editortest
{
struct SentMessage
{
    juce::uint8 status, data1, data2;
    juce::int64 time;

    bool operator== (const SentMessage& other) const
    {
        return status == other.status && data1 == other.data1 && data2 == other.data2;
    }
};

inline std::ostream& operator<< (std::ostream& os, const SentMessage& m)
{
    const juce::uint8 bytes[] = { m.status, m.data1, m.data2 };
    return os << juce::String::toHexString (bytes, 3).toStdString();
}

class RecordingEditor : public NimboEditor
{
public:
    using NimboEditor::NimboEditor;

    std::vector<SentMessage> sent;

protected:
    void sendToEngine (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, juce::int64 time) override
    {
        sent.push_back ({ status, data1, data2, time });
        NimboEditor::sendToEngine (status, data1, data2, time);
    }
};

class InstrumentWindow : public EditorRig
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    // Opens (or opens again) the product's editor at the design size in a window.
    RecordingEditor& openInAWindow (int page = 1)
    {
        close();
        EditorMetrics::shared().computeFor (540.0f, 3, true);
        processor->editorSizeSaved = true;
        processor->savedEditorWidth = 1200.0f;
        processor->savedEditorHeight = 540.0f;
        processor->currentPage = page;
        editor.reset (new RecordingEditor (*processor));
        showInAWindow();
        return recording();
    }

    void close()
    {
        window = nullptr;
        editor = nullptr;
    }

    RecordingEditor& recording() { return dynamic_cast<RecordingEditor&> (*editor); }
    PerformanceView& strip() { return *recording().performanceView; }
    KeyboardKey& key (int note) { return *strip().keyboard->keys[(size_t) note]; }

    // The middle of a key's lowest part, where no black key covers a white one.
    static juce::Point<int> playingPoint (const KeyboardKey& k) { return { k.getWidth() / 2, k.getHeight() - 6 }; }

    // Renders `samples` samples in blocks, with the host's MIDI in the first block.
    juce::AudioBuffer<float> renderAudio (int samples, juce::MidiBuffer hostMidi = {})
    {
        juce::AudioBuffer<float> out (2, samples);
        for (int done = 0; done < samples; done += blockSize)
        {
            const int n = std::min (blockSize, samples - done);
            juce::AudioBuffer<float> block (2, n);
            juce::MidiBuffer midi;
            if (done == 0)
                midi.swapWith (hostMidi);
            processor->processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, done, block, c, 0, n);
        }
        return out;
    }

    void setPlain (const char* id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }
};
} // namespace editortest
