#pragma once

// The arpeggiator as the kernel sees it: a clock stage that feeds its triggers to a
// VorkalDSP::Arpeggiator, with the step rate worked out from the sync mode, the rate parameters
// and the host tempo.
//
// Sync modes ("ArpeggiatorSyncMode"): 0 free rate in milliseconds; 1 sync-rate note value at the
// host tempo, free-running; 2 the same, locked to the host's bar position while the host plays.
//
// Contract, per render call on the audio thread: setTransport(), then process() over at most
// `capacity` samples. The arpeggiator's output then holds the call's note events, each at its
// sample offset within the call, in time order; the consumer empties it with clearChanged().

#include "engine/midi/Arpeggiator.h"
#include "engine/midi/SyncStage.h"

#include <memory>
#include <vector>

class ArpStage : public SyncStage
{
public:
    // Setting slots that the kernel maps its parameter indexes to.
    enum Setting : uint64_t
    {
        syncModeSetting = 0,
        gateSetting = 1,
        playModeSetting = 2,
        octaveRangeSetting = 3,
        repeatSetting = 4,
        chordModeSetting = 5,
        reverseSetting = 6,
        bounceSetting = 7
    };

    explicit ArpStage (std::vector<ArpMode> modes = ArpMode::playModes());

    void prepare (double sampleRate) override;
    void setTransport (const TransportState& transport) override;

    // A parameter change; an index that is not mapped changes nothing. Play mode, octave range
    // and the chord, reverse and bounce switches rebuild the pattern when they change.
    void setParameter (uint64_t index, float value);

    // syncRate: the first value of the sync-rate buffer, a note length in whole notes (0.0625 for
    // 1/16); freeRate: that of the free-rate buffer, in milliseconds. Null falls back to a whole
    // note and 250 ms. count is limited to `capacity`.
    void process (std::size_t count, std::size_t startSample, const float* syncRateSource, const float* freeRateSource);

    // Switching off forgets the notes the arpeggiator started, because the voice then follows
    // the held keys; a later switch-on must not send their note-offs.
    void setEnabled (bool on) noexcept;
    bool isEnabled() const noexcept { return enabled; }

    // The held notes changed: the arpeggiator reads them and rebuilds its pattern. With
    // restartPattern (the first notes after none were held) the next trigger starts the pattern
    // from the top and the free-running clock fires at once.
    void notesChanged (const NotesState& notes, bool restartPattern);

    void restart() noexcept;

    int32_t syncMode = 0;
    std::unique_ptr<VorkalDSP::Arpeggiator> arpeggiator;

private:
    bool enabled = false;
};
