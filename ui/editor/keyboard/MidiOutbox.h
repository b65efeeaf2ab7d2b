#pragma once

// What the on-screen keys and wheels send to the engine, on its way into the kernel's lock-free
// MIDI queue. The queue is bounded and only the audio thread empties it, so it fills while a host
// stops calling for audio (many do when stopped or when a track is idle); then the messages wait
// here, on the message thread, and go as soon as there is room: on the editor's timer and before
// each new message.
//
// A released key is always released in the engine. The queue's last `roomForNoteOffs` cells are
// kept for note-offs, one for every key that may sound, so a note-off always finds room; note-ons
// and controller moves give way before it. While they wait a note-off still goes first, but never
// ahead of its own note-on: a note-on still waiting when its key is released is not sent at all.
// Of a wheel or controller only its latest value waits. Message thread only.

#include <juce_core/juce_core.h>

#include <vector>

class DSPKernel;

class MidiOutbox
{
public:
    explicit MidiOutbox (DSPKernel& kernel);

    // One three-byte channel message: sent now, or kept until there is room for it.
    void post (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, juce::int64 time);

    // Sends what waits, as far as the queue takes it.
    void flush();

    bool isEmpty() const noexcept { return noteOffs.empty() && noteOns.empty() && controllers.empty(); }

    static constexpr std::size_t roomForNoteOffs = 128;

private:
    struct Message
    {
        juce::uint8 status, data1, data2;
        juce::int64 time;

        bool isNoteOff() const noexcept;
        bool isNoteOn() const noexcept;
        // The same note, or the same wheel or controller, on the same channel.
        bool sameTarget (const Message& other) const noexcept;
    };

    // Into the queue, leaving `keepFree` cells untouched; false when there is no room.
    bool send (const Message& m, std::size_t keepFree);
    // Sends waiting messages from the oldest on, until one finds no room.
    void sendWhileRoom (std::vector<Message>& waiting, std::size_t keepFree);

    DSPKernel& kernel;
    std::vector<Message> noteOffs, noteOns, controllers; // each in the order played

    JUCE_DECLARE_NON_COPYABLE (MidiOutbox)
};
