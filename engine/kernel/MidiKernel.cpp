/*
 * Turns MIDI messages into held-note state and per-channel expression values, calling a hook after
 * each change. Controllers that ControllerSchedule holds are queued and applied in renderSegment
 * when their due sample falls inside the segment. While each one is applied, controllerTime is
 * that sample. A message that changes sounding notes first applies every queued controller, so the
 * order of arrival is kept. After the base render, a changed note set is handed over at most once
 * per segment through notesChanged.
 */
#include "engine/kernel/MidiKernel.h"

#include "engine/parameters/ShapeCurve.h"

#include <algorithm>

MidiKernel::MidiKernel()
{
    // The note state reads the curve amounts through pointers to these fields rather than through
    // copies.
    notes.positionCurve = &positionCurveAmount;
    notes.valueCurve = &valueCurveAmount;
}

void MidiKernel::clearNotes()
{
    notes.clear();
    notesDirty = true;
}

void MidiKernel::prepare()
{
    schedule.clear();
    // The timeline restarts at zero, so the schedule is emptied with it.
    timeline = callStart = controllerTime = 0;
    if (isEnabled())
        clearNotes();
}

void MidiKernel::allNotesOff()
{
    if (! isEnabled())
        return;
    clearNotes();
    // reset() belongs to the product kernel, so all sound off silences its sound as well as the
    // note state.
    reset();
}

bool MidiKernel::changesSoundingNotes (const uint8_t* bytes, int length) noexcept
{
    if (bytes == nullptr || length < 1)
        return false;
    const int status = bytes[0] & 0xF0;
    if (status == 0x80 || status == 0x90)
        return true;
    // Controllers 64, 120, 121 and 123 are recognised only with their data byte, so a two-byte
    // controller message does not count.
    return status == 0xB0 && length >= 3 && (bytes[1] == 64 || bytes[1] == 120 || bytes[1] == 121 || bytes[1] == 123);
}

void MidiKernel::handleMidiEvent (const uint8_t* bytes, int length, int64_t time, int64_t samplePosition)
{
    if (bytes == nullptr || length <= 0 || ! isEnabled())
        return;

    // Hooks run on this path report the change at the start of the current segment.
    controllerTime = timeline;
    if (ControllerSchedule::holds (bytes, length))
    {
        ControllerSchedule::Message oldest;
        // When the schedule is full, the oldest queued controller is applied now, ahead of its
        // sample, to make room. If none can be taken, the new message is dropped.
        if (! schedule.add (bytes, length, time, samplePosition) && schedule.takeOldest (oldest))
        {
            apply (oldest.bytes, oldest.length, oldest.time);
            schedule.add (bytes, length, time, samplePosition);
        }
        return;
    }

    // What acts at its own sample comes after the controllers that came before it.
    if (changesSoundingNotes (bytes, length))
        applyScheduledControllers();
    apply (bytes, length, time);
}

void MidiKernel::applyScheduledControllers()
{
    for (ControllerSchedule::Message m; schedule.takeOldest (m);)
        apply (m.bytes, m.length, m.time);
}

void MidiKernel::apply (const uint8_t* bytes, int length, int64_t time)
{
    const int status = bytes[0] & 0xF0;
    const int channel = bytes[0] & 0x0F;

    // Each message kind reads only the data bytes it carries; a short message is ignored
    // rather than read past its end.
    const int dataBytes = (status == 0xC0 || status == 0xD0) ? 1 : 2;
    // A status below 0x80 (a data byte first) and system messages from 0xF0 up are ignored. A
    // two-byte 0xC0 message is accepted; a two-byte 0x90 is not.
    if (status < 0x80 || status >= 0xF0 || length < 1 + dataBytes)
        return;

    const int d1 = bytes[1];
    const int d2 = dataBytes > 1 ? bytes[2] : 0;

    switch (status)
    {
        case 0x80:
            // A data byte above 127 has its top bit set; it is rejected here, as in every other
            // branch.
            if (d1 > 127 || d2 > 127)
                return;
            notes.noteOff (d1, false, channel);
            noteOffReceived (time);
            notesDirty = true;
            releaseVelocities[channel] = unipolar (d2);
            releaseVelocityChanged();
            break;

        case 0x90:
            noteOn (channel, d1, d2, time);
            break;

        case 0xB0:
            controller (channel, d1, d2, time);
            break;

        case 0xD0:
        {
            if (d1 > 127)
                return;
            const float u = unipolar (d1);
            // Squaring shapes the response: data 64 gives u ≈ 0.504 and a pressure of about 0.254.
            pressures[channel] = u * u;
            pressureChanged();
            break;
        }

        case 0xE0:
            if (d1 > 127 || d2 > 127)
                return;
            if (channel == 0)
            {
                // Channel 0 uses only the high data byte: 0 gives −1, 64 gives 0 and 127 gives 1.
                masterBend = bipolar (d2);
                pitchBendChanged();
            }
            else
            {
                // The full 14-bit value is mapped to ±48. Bytes d1 0, d2 64 give 8192 / 16384 −
                // 0.5 = 0; d1 127, d2 127 give about 47.99.
                noteBends[channel] = (float) (((double) (d2 * 128 + d1) / 16384.0 - 0.5) * 2.0 * 48.0);
                notePitchBendChanged();
            }
            break;

        default:
            break; // polyphonic pressure, program change: not used
    }
}

void MidiKernel::noteOn (int channel, int note, int velocity, int64_t time)
{
    // These resets run before the range checks. Even a rejected note-on, or a velocity-0 note-off,
    // clears the channel's controller 75 and release velocity and records its slide.
    cc75Values[channel] = 0.0f;
    cc75Changed();
    releaseVelocities[channel] = 0.0f;
    releaseVelocityChanged();
    slidesAtNoteOn[channel] = rawSlides[channel];
    if (relativeSlide)
        slides[channel] = 0.0f;
    slideChanged();

    if (note > 127 || velocity > 127)
        return;

    // A note-on with velocity 0 acts as a note-off.
    if (velocity == 0)
    {
        notes.noteOff (note, false, channel);
        noteOffReceived (time);
        notesDirty = true;
        return;
    }

    float v = (float) velocity;
    if (velocityCurve != 0.0f)
        v = std::max (1.0f, shapeCurve ((float) velocity / 127.0f, velocityCurve) * 127.0f);

    notes.noteOn (note, (int32_t) v, channel, 0);
    noteOnReceived (time);
    notesDirty = true;
}

bool MidiKernel::channelHasHeldNote (int channel) const
{
    return std::any_of (notes.notes.begin(), notes.notes.end(), [channel] (const NoteRecord& r) { return r.channel == channel; });
}

void MidiKernel::controller (int channel, int number, int value, int64_t time)
{
    if (value > 127)
        return;

    switch (number)
    {
        case 1:
            modWheel = unipolar (value);
            modWheelChanged();
            break;

        case 64:
            // The pedal is down above one half: value 64 gives 0.504 (down) and 63 gives 0.496
            // (up).
            notes.setSustain (unipolar (value) > 0.5f);
            notesDirty = true;
            break;

        case 74:
        {
            rawSlides[channel] = unipolar (value);
            // Relative mode takes twice the offset from the slide at note-on: 0.5 at note-on and
            // value 127 give (1 − 0.5) × 2 = 1. The result is clamped to [−1, 1], or to [0, 1] in
            // absolute mode.
            const float s = relativeSlide ? (unipolar (value) - slidesAtNoteOn[channel]) * 2.0f : unipolar (value);
            slides[channel] = std::max (std::min (s, 1.0f), relativeSlide ? -1.0f : 0.0f);
            slideChanged();
            break;
        }

        case 75:
            // Controller 75 is taken only while the channel holds a note; the next note-on clears
            // it again.
            if (channelHasHeldNote (channel))
            {
                cc75Values[channel] = bipolar (value);
                cc75Changed();
            }
            break;

        case 113:
            cc113Value = bipolar (value);
            cc113Changed();
            break;

        case 114:
            cc114Value = bipolar (value);
            cc114Changed();
            break;

        case 120: // all sound off
            allNotesOff();
            break;

        case 121: // reset all controllers
            resetControllers (channel);
            break;

        case 123: // all notes off
            if (notes.releaseChannel (channel))
            {
                noteOffReceived (time);
                notesDirty = true;
                // With the pedal down the released notes keep sounding, so the product kernel is
                // not told to end them.
                if (! notes.sustain)
                    channelNotesOff (channel);
            }
            break;

        default:
            break;
    }
}

void MidiKernel::resetControllers (int channel)
{
    modWheel = 0.0f;
    modWheelChanged();

    // The bend is chosen the way apply routes it: channel 0 has the master bend, the other
    // channels their own bend.
    if (channel == 0)
    {
        masterBend = 0.0f;
        pitchBendChanged();
    }
    else
    {
        noteBends[channel] = 0.0f;
        notePitchBendChanged();
    }

    pressures[channel] = 0.0f;
    pressureChanged();
    rawSlides[channel] = 0.0f;
    slides[channel] = 0.0f;
    slideChanged();
    cc75Values[channel] = 0.0f;
    cc75Changed();

    notes.setSustain (false);
    notesDirty = true;
}

void MidiKernel::renderSegment (uint64_t n, uint64_t startSample, int32_t pass)
{
    // The controllers due inside this call reach their smoothers, each with its own sample.
    callStart = timeline;
    schedule.place (timeline, startSample);
    // Messages due up to the segment's last sample, timeline + n − 1, are applied now. With
    // timeline 1000 and n 64, that is up to 1063.
    for (ControllerSchedule::Message m; schedule.takeDue (timeline + n - 1, m);)
    {
        controllerTime = m.due;
        apply (m.bytes, m.length, m.time);
    }
    // Hooks called after the loop report the segment's start again.
    controllerTime = timeline;

    DSPKernel::renderSegment (n, startSample, pass);

    // Notes are handed over only on a pass of 0 or less, once per segment however many note
    // messages arrived. The expression hooks are reported again after the hand-over.
    if (pass <= 0 && isEnabled() && notesDirty)
    {
        notesChanged();
        notePitchBendChanged();
        pressureChanged();
        slideChanged();
        notesDirty = false;
    }
    // The next segment starts where this one ended: 1000 + 64 = 1064.
    timeline += n;
}
