#include "ui/editor/keyboard/MidiOutbox.h"

#include "engine/kernel/DSPKernel.h"

#include <algorithm>

bool MidiOutbox::Message::isNoteOff() const noexcept
{
    const int kind = status & 0xf0;
    return kind == 0x80 || (kind == 0x90 && data2 == 0);
}

bool MidiOutbox::Message::isNoteOn() const noexcept
{
    return (status & 0xf0) == 0x90 && data2 != 0;
}

bool MidiOutbox::Message::sameTarget (const Message& other) const noexcept
{
    if ((status & 0x0f) != (other.status & 0x0f))
        return false;
    const int kind = status & 0xf0, otherKind = other.status & 0xf0;
    const bool note = kind == 0x80 || kind == 0x90, otherNote = otherKind == 0x80 || otherKind == 0x90;
    if (note || otherNote)
        return note && otherNote && data1 == other.data1;
    // A controller is told apart by its number; a wheel (pitch bend, pressure) by its kind alone.
    return kind == otherKind && (kind != 0xb0 || data1 == other.data1);
}

MidiOutbox::MidiOutbox (DSPKernel& kernelToUse) : kernel (kernelToUse)
{
    // A key waits with at most one message of each kind: room for every key, made once.
    noteOffs.reserve (128);
    noteOns.reserve (128);
    controllers.reserve (8);
}

bool MidiOutbox::send (const Message& m, std::size_t keepFree)
{
    if (kernel.midiQueueSpace() <= keepFree)
        return false;
    const juce::uint8 bytes[] = { m.status, m.data1, m.data2 };
    return kernel.postMidiEvent (bytes, 3, m.time);
}

void MidiOutbox::sendWhileRoom (std::vector<Message>& waiting, std::size_t keepFree)
{
    std::size_t sent = 0;
    while (sent < waiting.size() && send (waiting[sent], keepFree))
        ++sent;
    waiting.erase (waiting.begin(), waiting.begin() + (std::ptrdiff_t) sent);
}

void MidiOutbox::flush()
{
    // Note-offs first: none waits behind its own note-on (that one was dropped), and a note-on
    // of the same key played again must follow its note-off. Controllers give way to both.
    sendWhileRoom (noteOffs, 0);
    if (! noteOffs.empty())
        return;
    sendWhileRoom (noteOns, roomForNoteOffs);
    if (! noteOns.empty())
        return;
    sendWhileRoom (controllers, roomForNoteOffs);
}

void MidiOutbox::post (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, juce::int64 time)
{
    flush();
    const Message m { status, data1, data2, time };
    const auto sameTarget = [&m] (const Message& other) { return other.sameTarget (m); };

    if (m.isNoteOff())
    {
        // Its note-on never went: the key plays nothing and ends nothing.
        const auto waitingOn = std::find_if (noteOns.begin(), noteOns.end(), sameTarget);
        if (waitingOn != noteOns.end())
        {
            noteOns.erase (waitingOn);
            return;
        }
        if (! noteOffs.empty() || ! send (m, 0))
            noteOffs.push_back (m);
        return;
    }

    if (m.isNoteOn())
    {
        if (! noteOffs.empty() || ! noteOns.empty() || ! send (m, roomForNoteOffs))
            noteOns.push_back (m);
        return;
    }

    // A wheel or controller: only its latest value matters.
    const auto waitingValue = std::find_if (controllers.begin(), controllers.end(), sameTarget);
    if (waitingValue != controllers.end())
        *waitingValue = m;
    else if (! noteOffs.empty() || ! noteOns.empty() || ! controllers.empty() || ! send (m, roomForNoteOffs))
        controllers.push_back (m);
}
