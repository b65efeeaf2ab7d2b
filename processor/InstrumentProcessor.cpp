/*
 * Adds note and wheel reporting to a display delegate on top of the plug-in processor, and renders
 * straight into the host buffer. handleMidiEvent reads any keys an all-notes-off or all-sound-off
 * will release before the base handler lets the kernel act, then reports to the delegate. The
 * delegate pointer is guarded by a use count: callDelegate counts itself in before loading the
 * pointer, and setProcessorDelegate stores the new pointer and then spins until no use is in
 * flight.
 */
#include "processor/InstrumentProcessor.h"

#include "engine/kernel/MidiKernel.h"

#include <bitset>
#include <thread>

// Null when the kernel is not a MidiKernel; the released-keys lookup is skipped then.
InstrumentProcessor::InstrumentProcessor (const BusesProperties& buses, DSPKernel* kernelToUse, PresetManager* manager)
    : PluginProcessor (buses, kernelToUse, manager),
      midiKernel (dynamic_cast<MidiKernel*> (kernelToUse))
{
}

void InstrumentProcessor::setProcessorDelegate (InstrumentProcessorDelegate* delegate)
{
    // Storing first and then waiting for zero uses means that any use still holding the old
    // pointer has counted itself in and will finish before this returns. Any use that starts later
    // loads the new pointer.
    processorDelegate.store (delegate, std::memory_order_seq_cst);
    while (delegateUses.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

template <typename Call>
void InstrumentProcessor::callDelegate (Call&& call)
{
    // The count rises before the pointer is loaded, so the setter can never see zero uses while
    // this thread holds the old delegate.
    delegateUses.fetch_add (1, std::memory_order_seq_cst);
    if (auto* delegate = processorDelegate.load (std::memory_order_seq_cst))
        call (*delegate);
    delegateUses.fetch_sub (1, std::memory_order_seq_cst);
}

void InstrumentProcessor::handleMidiEvent (const juce::uint8* bytes, int size, int samplePosition)
{
    // Missing bytes read as 0, so a short message matches none of the cases below.
    const int status = size > 0 ? bytes[0] & 0xF0 : 0;
    const int channel = size > 0 ? bytes[0] & 0x0F : 0;
    const int d1 = size > 1 ? bytes[1] : 0;
    const int d2 = size > 2 ? bytes[2] : 0;

    // All sound off (any channel) and all notes off (its channel) let keys go without a note-off
    // for each: the keys are read from the kernel before it lets them go.
    std::bitset<128> releasedKeys;
    // Must run before the base handler, which has the kernel release these notes. The keys are
    // only gathered when a delegate is set, since nothing else reads them.
    if (status == 0xB0 && size > 2 && (d1 == 120 || d1 == 123) && d2 < 128 && midiKernel != nullptr
        && processorDelegate.load (std::memory_order_relaxed) != nullptr)
    {
        for (const auto& r : midiKernel->notes.notes)
            if ((d1 == 120 || r.channel == channel) && r.note >= 0 && r.note < 128)
                releasedKeys.set ((std::size_t) r.note);
    }

    PluginProcessor::handleMidiEvent (bytes, size, samplePosition);

    if (size < 2)
        return;

    // Maps 0..127 onto -1..1: 0 gives -1, 127 gives 1, and 64 gives about 0.008. These are
    // reported whether or not a delegate is set.
    if (status == 0xB0 && size > 2 && (d1 == 113 || d1 == 114))
    {
        const float value = (float) d2 / 127.0f * 2.0f - 1.0f;
        d1 == 113 ? controller113Changed (value) : controller114Changed (value);
        return;
    }

    if (processorDelegate.load (std::memory_order_relaxed) == nullptr || size < 3)
        return;

    // A note-on with velocity 0 is reported as a note-off. Notes are reported from every channel,
    // unlike the wheels.
    if (status == 0x90 && d2 > 0)
        callDelegate ([d1] (auto& d) { d.handleNoteOn (d1, false); });
    else if (status == 0x80 || status == 0x90)
        callDelegate ([d1] (auto& d) { d.handleNoteOff (d1, false); });
    else if (status == 0xE0 && channel == 0)
        callDelegate ([=] (auto& d) { d.handlePitchWheel ((float) (d2 * 128 + d1) / 16383.0f); });
    else if (status == 0xB0 && channel == 0 && d1 == 1)
        callDelegate ([d2] (auto& d) { d.handleModWheel ((float) d2 / 127.0f); });
    else if (status == 0xB0 && channel == 0 && d1 == 121)
        callDelegate ([] (auto& d) {
            d.handleModWheel (0.0f);
            d.handlePitchWheel (8192.0f / 16383.0f); // the centre, as a centred bend reports it
        });
    else if (releasedKeys.any())
        callDelegate ([&releasedKeys] (auto& d) {
            for (int note = 0; note < 128; ++note)
                if (releasedKeys.test ((std::size_t) note))
                    d.handleNoteOff (note, false);
        });
}

void InstrumentProcessor::render (juce::AudioBuffer<float>& buffer, uint64_t numSamples, uint64_t startSample)
{
    // At most two channels, and fewer when the bus or buffer has fewer; a channel that is not
    // there gets a null pointer.
    const int channels = juce::jmin (2, getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int i = 0; i < 2; ++i)
        channelPointers[i] = i < channels ? buffer.getWritePointer (i) : nullptr;

    kernel->outputChannels = channelPointers;
    kernel->numOutputChannels = channels;
    kernel->process (numSamples, startSample, 0);
}

void InstrumentProcessor::allNotesOff()
{
    PluginProcessor::allNotesOff();
    // Releases all 128 keys on the display, each through its own callDelegate, whatever the
    // delegate had recorded as held.
    if (processorDelegate.load() != nullptr)
        for (int note = 0; note < 128; ++note)
            callDelegate ([note] (auto& d) { d.handleNoteOff (note, false); });
}
