/*
 * Adapts the inherited sync clock to the arpeggiator. setParameter routes mapped indexes into the
 * arpeggiator's settings and rebuilds the pattern only on a real change. Each process call derives
 * the step length, division and locking from the sync mode, the rate sources and the tempo, and
 * writes them to both the clock and the arpeggiator. It then runs the clock to fill triggers and
 * lets the arpeggiator turn those triggers into note events.
 */
#include "engine/midi/ArpStage.h"

#include "engine/midi/StepMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double fallbackRate = 1.0; // a whole note
constexpr float fallbackStepMs = 250.0f;

// Reports whether the value changed, so writing the same setting again does not rebuild the
// pattern.
template <typename Value>
bool changeSetting (Value& setting, Value newValue)
{
    if (setting == newValue)
        return false;
    setting = newValue;
    return true;
}
} // namespace

ArpStage::ArpStage (std::vector<ArpMode> modes)
    : arpeggiator (std::make_unique<VorkalDSP::Arpeggiator> (std::move (modes)))
{
}

void ArpStage::prepare (double sampleRate)
{
    SyncStage::prepare (sampleRate);
    arpeggiator->prepare (1, sampleRate);
}

void ArpStage::setTransport (const TransportState& transport)
{
    SyncStage::setTransport (transport);
    arpeggiator->setTempo (tempo);
}

void ArpStage::setParameter (uint64_t index, float value)
{
    const auto found = settingMap.find (index);
    if (found == settingMap.end())
        return;

    auto& arp = *arpeggiator;
    bool rebuild = false;
    switch (found->second)
    {
        case syncModeSetting:
            syncMode = roundSetting (value);
            break;
        case gateSetting:
        {
            const double fraction = (double) value / 100.0;
            arp.gate = fraction >= 0.01 ? fraction : 0.01; // also catches not-a-number
            break;
        }
        case playModeSetting:
            rebuild = changeSetting (arp.modeIndex, roundSetting (value));
            break;
        case octaveRangeSetting:
            // The cast gives both arguments the same type, so the template deduces one Value.
            rebuild = changeSetting (arp.octaves, (int64_t) roundSetting (value));
            break;
        case repeatSetting:
            arp.repeat = roundSetting (value);
            break;
        case chordModeSetting:
            rebuild = changeSetting (arp.chordMode, roundSetting (value) != 0);
            break;
        case reverseSetting:
            rebuild = changeSetting (arp.reverse, roundSetting (value) != 0);
            break;
        case bounceSetting:
            rebuild = changeSetting (arp.bounce, roundSetting (value) != 0);
            break;
        default:
            break;
    }

    if (rebuild)
        arp.buildPattern();
}

void ArpStage::process (std::size_t count, std::size_t startSample, const float* syncRateSource, const float* freeRateSource)
{
    count = std::min (count, capacity);

    double rate = syncRateSource != nullptr ? (double) syncRateSource[0] : fallbackRate;
    if (! (std::isfinite (rate) && rate > 0.0))
        rate = fallbackRate;
    float freeMs = freeRateSource != nullptr ? freeRateSource[0] : fallbackStepMs;
    if (! std::isfinite (freeMs))
        freeMs = fallbackStepMs;

    // Only the first value of each source counts for the whole call. At 120 bpm with a 1/16 rate
    // (0.0625) the division is 4 steps per beat, and tempoMs is 0.5 * 1000 * 4 * 0.0625 = 125 ms.
    const double division = 0.25 / rate;
    const auto tempoMs = (float) (60.0 / tempo * 1000.0 * 4.0 * rate);

    bool synced = false;
    float stepMs = freeMs;
    // Modes 1 and 2 both take the tempo length. Mode 2 locks to the grid only while the host
    // plays; otherwise it runs free like mode 1.
    if (syncMode == 1 || syncMode == 2)
    {
        synced = syncMode == 2 && isPlaying;
        stepMs = tempoMs;
    }

    // Clock and arpeggiator get the same values, so the gate length the arpeggiator computes
    // matches the spacing of the clock's triggers.
    clock->synced = arpeggiator->synced = synced;
    clock->stepMs = arpeggiator->stepMs = stepMs;
    clock->division = arpeggiator->division = division;

    runClock (count, startSample);

    // The clock runs even while disabled; only the note generation is skipped.
    if (enabled)
        arpeggiator->process (triggers, count);
}

void ArpStage::setEnabled (bool on) noexcept
{
    if (enabled && ! on)
        arpeggiator->forgetSoundingNotes();
    enabled = on;
}

void ArpStage::notesChanged (const NotesState& notes, bool restartPattern)
{
    arpeggiator->setInput (&notes);
    arpeggiator->buildPattern();
    if (restartPattern)
        restart();
}

void ArpStage::restart() noexcept
{
    clock->freeCounter = 0;
    arpeggiator->restart();
}
