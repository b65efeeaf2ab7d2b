/*
 * Feeds the host transport to the clock and runs it over one call's trigger buffer; setTransport
 * must come before runClock.
 */
#include "engine/midi/SyncStage.h"

#include "engine/midi/StepMath.h"

#include <algorithm>
#include <cmath>

SyncStage::SyncStage() : clock (std::make_unique<Clock>())
{
}

void SyncStage::prepare (double sampleRate)
{
    clock->prepare (1, sampleRate);
}

void SyncStage::mapParameter (uint64_t parameterIndex, uint64_t settingSlot)
{
    settingMap[parameterIndex] = settingSlot;
}

void SyncStage::setTransport (const TransportState& transport)
{
    isPlaying = transport.isPlaying;
    if (isUsableTempo (transport.tempo))
        tempo = transport.tempo;

    // Resetting lastTick on a change to playing makes the first tick count as new, so a start
    // exactly on a grid line fires.
    if (! clock->playing && isPlaying)
        clock->lastTick = -1; // a start exactly on a grid tick fires

    clock->setTempo (tempo);
    if (std::isfinite (transport.ppqPosition))
        clock->position = transport.ppqPosition;
    clock->loop = { transport.loopStartPpq, transport.loopEndPpq };
    clock->playing = isPlaying;
    if (! isPlaying)
        clock->armed = false;
}

void SyncStage::runClock (std::size_t count, std::size_t startSample)
{
    // Zeroed first because processFree writes only where a step starts.
    std::fill (triggers.get(), triggers.get() + count, 0.0f);
    if (clock->synced)
        clock->processSynced (triggers, count, startSample);
    else
        clock->processFree (triggers, count);
}
