#pragma once

// The engine object a plug-in processor owns: it binds the parameter table, applies and smooths
// parameter changes, takes MIDI, renders segments of a host block and publishes live values for
// an editor.
//
// Threads: setParameter(), postMidiEvent(), requestReset() and randomiseParameters() may be called
// from any thread at any time. They only store values (atomics, a lock-free queue); the audio
// thread applies them at the start of its next process() call, in the order parameters are
// declared, so every structure the audio thread walks is changed by the audio thread alone.
// handleMidiEvent() belongs to the audio thread (host MIDI between segments). process() renders
// any length: longer calls are cut into chunks of at most kMaxBlockSize samples.

#include "engine/dsp/ProcessBlock.h"
#include "engine/kernel/MidiEventQueue.h"
#include "engine/midi/TransportState.h"
#include "engine/parameters/ParameterBufferList.h"
#include "engine/parameters/ParameterList.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DSPKernel
{
public:
    DSPKernel();
    virtual ~DSPKernel();

    DSPKernel (const DSPKernel&) = delete;
    DSPKernel& operator= (const DSPKernel&) = delete;

    virtual void reset() = 0;
    virtual float adjustRandomValue (const std::map<int32_t, float>& chosen, int32_t index, float value);
    virtual std::string translateParameterId (std::string id) { return id; }

    // After the processor set sampleRate, nyquist, inverseNyquist, numOutputChannels and
    // rampSamples. Runs while no audio is rendered.
    virtual void prepare();

    // Silences the instrument: no note held, nothing sounding. The audio thread between render
    // calls (controller 120 reaches it there), or while no audio runs.
    virtual void allNotesOff();

    // Renders numSamples into outputChannels from startSample (audio thread).
    void process (uint64_t numSamples, uint64_t startSample, int32_t pass);

    // One complete MIDI message of `length` bytes (audio thread), handed over before the render
    // call that holds it; samplePosition is its sample in the host block (process()'s startSample
    // counts in the same block).
    virtual void handleMidiEvent (const uint8_t* bytes, int length, int64_t time, int64_t samplePosition);

    virtual void discreteParameterChanged (int32_t index, float value) = 0;
    virtual int32_t getLatencySamples() { return 0; }

    // A plain value; any thread. Out-of-range values are clamped, non-finite values and unknown
    // indices ignored.
    virtual void setParameter (int32_t index, float value, uint64_t rampSamples);

    void setParameterList (ParameterList* list);
    ParameterList& getParameterList() const noexcept { return *parameterList; }

    // The current plain value (the last one requested); any thread.
    float getParameterValue (int32_t index) const;

    // Random values for every parameter randomisation may touch, in declaration order; raises a
    // reset request. Message thread.
    std::vector<std::pair<Parameter*, float>> randomiseParameters();

    // Any thread: a MIDI message for the audio thread, handled at the start of the next process().
    bool postMidiEvent (const uint8_t* bytes, int length, int64_t time);
    // Any thread: how many more messages postMidiEvent takes at least.
    std::size_t midiQueueSpace() const noexcept { return midiQueue.freeSpace(); }

    void requestReset() noexcept { resetPending.store (true, std::memory_order_release); }

    // Live values for the editor: null for an index without any. A display that takes a value
    // once (an activity light consuming a trigger) reads it through the writable form.
    const std::atomic<float>* getLiveValues (int32_t index) const noexcept;
    std::atomic<float>* getLiveValues (int32_t index) noexcept;
    bool isModulated (int32_t index) const noexcept;

    TransportState transport;
    float* const* outputChannels = nullptr;
    float inverseNyquist = 0.0f;
    float nyquist = 0.0f;
    uint64_t rampSamples = 0;
    double sampleRate = 44100.0;
    int32_t numOutputChannels = 2;
    // Whether a display shows the destinations' live values and modulation flags; while it is
    // false they are not worked out (the meters go on). The plug-in clears it until an editor opens.
    std::atomic<bool> editorOpen { true };
    std::atomic<bool> resetPending { false };

protected:
    // The layered render of one chunk of at most kMaxBlockSize samples.
    virtual void renderSegment (uint64_t n, uint64_t startSample, int32_t pass);

    // Applies queued parameter changes and MIDI on the calling thread (the audio thread, or the
    // constructing thread before any audio runs).
    void applyPendingChanges();

    void applyDefaults();

    // Makes room (before audio starts) for what publishLiveValues remembers of `count`
    // destinations, so that it converts and stores a live value only when the value changed.
    void prepareLiveValues (std::size_t count);
    void publishLiveValues (ParameterBufferList& buffers, const std::vector<ModulationDestinationEntry>& destinations);
    void setLiveValue (int32_t index, float value) noexcept;

    // The parameters that ramp, in declaration order, with their smoothers: every segment walks
    // them, so they sit in one array rather than behind each parameter's value.
    struct SmoothedParameter
    {
        LinearSmoother* smoother;
        uint64_t index;
    };

    std::unique_ptr<ParameterList> parameterList;
    std::vector<SmoothedParameter> smoothedParameters;
    std::vector<std::unique_ptr<std::atomic<float>[]>> liveValues;
    std::vector<std::unique_ptr<std::atomic<bool>>> modulationFlags;
    bool parametersBound = false;
    bool defaultsApplied = false;

private:
    struct PendingChange
    {
        std::atomic<float> engineValue { 0.0f }; // clamped, scaled (or note number, or list entry)
        std::atomic<float> requested { 0.0f };   // the plain value as passed in
        std::atomic<uint64_t> ramp { 0 };
        std::atomic<bool> dirty { false };
    };

    void applyChange (Parameter& parameter, PendingChange& change);

    // publishLiveValues' memory (audio thread): the buffer value each destination's live value
    // was made from and the value stored, and the modulation flags last stored.
    struct PublishedValue
    {
        float source = 0.0f;
        float stored = 0.0f;
        bool known = false;
    };

    std::unique_ptr<PendingChange[]> pending;
    std::vector<Parameter*> destinationSelectors; // the parameters that choose a destination
    std::vector<PublishedValue> publishedValues;
    std::unique_ptr<bool[]> publishedFlags, blockFlags;
    std::atomic<uint32_t> pendingCounter { 0 };
    uint32_t seenPendingCounter = 0;
    MidiEventQueue midiQueue;
};
