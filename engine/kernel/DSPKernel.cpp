/*
 * Carries parameter changes and MIDI from other threads into rendering, and publishes modulated
 * values back to the editor. setParameter() converts a value to engine units and leaves it in a
 * per-parameter pending slot, marked by a dirty flag and a shared counter. process() drains MIDI
 * and those slots once per call, then renders in segments of at most kMaxBlockSize; during pass 0
 * each segment hands new targets to the smoothers. setParameterList() must come first, because it
 * sizes every per-parameter array, and any later call is ignored.
 */
#include "engine/kernel/DSPKernel.h"

#include "engine/dsp/DenormalGuard.h"
#include "engine/dsp/RandomGenerator.h"
#include "engine/parameters/NoteFrequency.h"
#include "engine/parameters/SyncRateParameter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// Upper bound first, then the lower one.
float clampToRange (float x, float low, float high)
{
    // When low exceeds high, the result is low.
    return std::max (std::min (x, high), low);
}

// Hertz parameters with no value list and no flagHertzRamp are held and smoothed as note numbers,
// so their ramps move evenly in pitch.
bool rampsInNotes (const Parameter& p)
{
    return p.values.empty() && p.unit == unitHertz && (p.flags & flagHertzRamp) == 0;
}
} // namespace

DSPKernel::DSPKernel() = default;
DSPKernel::~DSPKernel() = default;

// Returns the value unchanged; chosen holds the values already picked for earlier parameters.
float DSPKernel::adjustRandomValue (const std::map<int32_t, float>&, int32_t, float value)
{
    return value;
}

void DSPKernel::prepare() {}
void DSPKernel::allNotesOff() {}

void DSPKernel::handleMidiEvent (const uint8_t*, int, int64_t, int64_t) {}

void DSPKernel::setParameterList (ParameterList* list)
{
    // Binds only once; a second list, or a null one, is ignored.
    if (parametersBound || list == nullptr)
        return;

    parameterList.reset (list);
    const auto size = list->byIndex.size();
    liveValues.resize (size);
    modulationFlags.clear();
    for (std::size_t i = 0; i < size; ++i)
        modulationFlags.push_back (std::make_unique<std::atomic<bool>> (false));

    for (auto& entry : list->byIndex)
    {
        if (entry == nullptr)
            continue;

        // Only parameters with live values get an array, zeroed; the others keep a null slot,
        // which getLiveValues() returns.
        if (entry->liveValueCount > 0)
        {
            auto values = std::make_unique<std::atomic<float>[]> ((std::size_t) entry->liveValueCount);
            for (int32_t k = 0; k < entry->liveValueCount; ++k)
                values[(std::size_t) k].store (0.0f);
            liveValues[(std::size_t) entry->index] = std::move (values);
        }

        // Each destination's id is resolved once to its target here, so publishLiveValues() can
        // flag the target without a lookup.
        if (auto* p = dynamic_cast<Parameter*> (entry.get()); p != nullptr && p->destinations != nullptr)
        {
            for (auto& destination : p->destinations->entries)
                destination.target = list->findParameter (translateParameterId (destination.id));
            destinationSelectors.push_back (p);
        }
    }

    // Only parameters with a smoother are listed, so renderSegment() never checks the others.
    for (auto* p : list->parameters)
        if (auto* smoother = p->value->smoother.get())
            smoothedParameters.push_back ({ smoother, (uint64_t) p->index });

    // make_unique of an array value-initialises it, so every flag starts false, matching the
    // modulation flags.
    pending = std::make_unique<PendingChange[]> (size);
    publishedFlags = std::make_unique<bool[]> (size);
    blockFlags = std::make_unique<bool[]> (size);
    parametersBound = true;
}

void DSPKernel::applyDefaults()
{
    if (defaultsApplied || parameterList == nullptr)
        return;

    // Goes through setParameter() and applies the changes at once, then snaps the smoothers, so
    // playback starts at the defaults instead of ramping toward them.
    for (auto* p : parameterList->parameters)
        setParameter (p->index, p->defaultValue, rampSamples);

    applyPendingChanges();

    for (auto* p : parameterList->parameters)
        if (p->value->smoother != nullptr)
            p->value->smoother->snap();

    defaultsApplied = true;
}

void DSPKernel::setParameter (int32_t index, float value, uint64_t ramp)
{
    Parameter* p = parameterList != nullptr ? parameterList->getParameter (index) : nullptr;
    // Unknown indices and infinite or NaN values are dropped.
    if (p == nullptr || ! std::isfinite (value))
        return;

    const float s = p->scale;
    float v;

    // Discrete values jump: they are clamped in engine units, rounded where the smoother rounds,
    // and the ramp is forced to 0. Example: scale 100, range 0..1 and value 0.5 give 50.
    if (p->isDiscrete())
    {
        v = clampToRange (value * s, p->minimum * s, p->maximum * s);
        if (p->value->smoother != nullptr && p->value->roundToInteger)
            v = std::round (v);
        ramp = 0;
    }
    else
    {
        // A continuous change never ramps over fewer than rampSamples samples.
        ramp = std::max (ramp, rampSamples);

        if (! p->values.empty())
        {
            // For a list, the value is a position. It is stored for getParameterValue(), then
            // rounded to an index that is clamped to both maximum and the list's last entry.
            p->listPosition.store (clampToRange (value, 0.0f, p->maximum), std::memory_order_relaxed);
            const int i = std::clamp (roundToIndex (value), 0, (int) p->maximum);
            v = p->values[(std::size_t) std::min<int> (i, (int) p->values.size() - 1)];
        }
        else if (rampsInNotes (*p))
        {
            v = clampToRange (frequencyToNote (value), frequencyToNote (p->minimum), frequencyToNote (p->maximum));
        }
        else
        {
            v = clampToRange (value * s, p->minimum * s, p->maximum * s);
        }
    }

    // Without a smoother, the value is written at once from the calling thread; the pending slot
    // still records it.
    if (p->value->smoother == nullptr)
        p->value->value.store (v, std::memory_order_relaxed);

    auto& change = pending[(std::size_t) index];
    change.engineValue.store (v, std::memory_order_relaxed);
    change.requested.store (value, std::memory_order_relaxed);
    change.ramp.store (ramp, std::memory_order_relaxed);
    // The release store on dirty comes after the relaxed stores, so the audio thread that acquires
    // dirty sees this engine value, request and ramp. A newer call made before the change is
    // applied replaces them, so only the last one takes effect.
    change.dirty.store (true, std::memory_order_release);
    // The counter lets applyPendingChanges() skip its scan when nothing was set.
    pendingCounter.fetch_add (1, std::memory_order_release);
}

void DSPKernel::applyChange (Parameter& p, PendingChange& change)
{
    const float v = change.engineValue.load (std::memory_order_relaxed);

    if (auto* smoother = p.value->smoother.get())
    {
        // Discrete parameters snap to the target; continuous ones ramp over the stored ramp.
        if (p.isDiscrete())
        {
            smoother->target.store (v, std::memory_order_relaxed);
            smoother->snap();
        }
        else
        {
            smoother->setTarget (v, change.ramp.load (std::memory_order_relaxed), p.value->roundToInteger);
        }
    }

    if (! p.isDiscrete())
        return;

    // Discrete changes are reported: a sync rate as its fraction, anything else as the value the
    // caller passed before scaling.
    if (auto* rate = dynamic_cast<SyncRateParameter*> (&p))
        discreteParameterChanged (p.index, rate->fractionValue (v));
    else
        discreteParameterChanged (p.index, change.requested.load (std::memory_order_relaxed));
}

void DSPKernel::applyPendingChanges()
{
    MidiEventQueue::Event event;
    // MIDI queued by postMidiEvent() is handled first, all at sample position 0.
    while (midiQueue.pop (event))
        handleMidiEvent (event.bytes, event.length, event.time, 0);

    // The counter is read before the scan, so a setParameter() that lands during the scan bumps
    // the counter again; its flag is then picked up either here or on the next call.
    const uint32_t counter = pendingCounter.load (std::memory_order_acquire);
    if (counter == seenPendingCounter || parameterList == nullptr)
        return;

    seenPendingCounter = counter;
    for (auto* p : parameterList->parameters)
    {
        // A plain load first: only a parameter that changed pays for the exchange.
        auto& change = pending[(std::size_t) p->index];
        if (change.dirty.load (std::memory_order_acquire) && change.dirty.exchange (false, std::memory_order_acq_rel))
            applyChange (*p, change);
    }
}

float DSPKernel::getParameterValue (int32_t index) const
{
    const Parameter* p = parameterList != nullptr ? parameterList->getParameter (index) : nullptr;
    if (p == nullptr)
        return 0.0f;

    if (! p->values.empty())
        return p->listPosition.load (std::memory_order_relaxed);

    // Reads the pending engine value, so it shows the newest request even before the audio thread
    // has applied it, converted back from notes or from engine scale.
    const float v = pending[(std::size_t) index].engineValue.load (std::memory_order_relaxed);
    if (! p->isDiscrete() && rampsInNotes (*p))
        return noteToFrequency (v);
    return v / p->scale;
}

void DSPKernel::process (uint64_t numSamples, uint64_t startSample, int32_t pass)
{
    DenormalGuard noDenormals;
    // Pending changes are applied once per call, before any segment.
    applyPendingChanges();

    for (uint64_t done = 0; done < numSamples;)
    {
        // Rendering is cut into pieces of at most kMaxBlockSize, with startSample advancing with
        // each piece.
        const uint64_t n = std::min<uint64_t> (numSamples - done, kMaxBlockSize);
        renderSegment (n, startSample + done, pass);
        done += n;
    }
}

void DSPKernel::renderSegment (uint64_t, uint64_t, int32_t pass)
{
    // The exchange clears the request, so one requestReset() gives one reset.
    if (resetPending.exchange (false, std::memory_order_acq_rel))
        reset();

    // Only pass 0 hands new targets to the smoothers.
    if (pass == 0 && parameterList != nullptr)
    {
        // Most smoothers have no new target: those are passed over without a call.
        const uint64_t ramp = parameterList->rampSamples;
        for (const auto& p : smoothedParameters)
            if (p.smoother->getVersion() != p.smoother->seenVersion)
                p.smoother->adoptPendingTarget (ramp);
    }
}

bool DSPKernel::postMidiEvent (const uint8_t* bytes, int length, int64_t time)
{
    // Returns what the queue's push returns; the event is handled at the start of the next
    // process() call.
    return midiQueue.push (bytes, length, time);
}

std::vector<std::pair<Parameter*, float>> DSPKernel::randomiseParameters()
{
    // A reset is requested before anything else, even when there is no list.
    requestReset();
    std::vector<std::pair<Parameter*, float>> result;
    std::map<int32_t, float> chosen;
    if (parameterList == nullptr)
        return result;

    const auto exclusions = parameterList->getRandomiseExclusions();
    for (auto* p : parameterList->parameters)
    {
        if (std::find (exclusions.begin(), exclusions.end(), (uint64_t) p->index) != exclusions.end())
            continue;

        float r;
        // Values 501..999 of next() % 1000 give on.
        if (p->unit == unitOnOff)
            r = RandomGenerator::next() % 1000 > 500 ? 1.0f : 0.0f;
        else
            r = p->toPlainValue (RandomGenerator::unit());

        if (p->unit == unitInteger)
            r = std::round (r);

        // Each value can depend on those already chosen for earlier parameters. Nothing is set
        // here; the caller applies the returned pairs.
        r = adjustRandomValue (chosen, p->index, r);
        chosen[p->index] = r;
        result.emplace_back (p, r);
    }
    return result;
}

const std::atomic<float>* DSPKernel::getLiveValues (int32_t index) const noexcept
{
    if (index < 0 || (std::size_t) index >= liveValues.size())
        return nullptr;
    return liveValues[(std::size_t) index].get();
}

// Shares the const version's checks.
std::atomic<float>* DSPKernel::getLiveValues (int32_t index) noexcept
{
    return const_cast<std::atomic<float>*> (std::as_const (*this).getLiveValues (index));
}

bool DSPKernel::isModulated (int32_t index) const noexcept
{
    if (index < 0 || (std::size_t) index >= modulationFlags.size())
        return false;
    return modulationFlags[(std::size_t) index]->load (std::memory_order_relaxed);
}

void DSPKernel::setLiveValue (int32_t index, float value) noexcept
{
    // Writes only the first live slot.
    if (index >= 0 && (std::size_t) index < liveValues.size() && liveValues[(std::size_t) index] != nullptr)
        liveValues[(std::size_t) index][0].store (value, std::memory_order_relaxed);
}

void DSPKernel::prepareLiveValues (std::size_t count)
{
    // One entry per destination, each cleared, so every destination is converted on its next
    // publish.
    publishedValues.assign (count, {});
}

void DSPKernel::publishLiveValues (ParameterBufferList& buffers, const std::vector<ModulationDestinationEntry>& destinations)
{
    // Skipped while the editor is closed.
    if (! editorOpen.load (std::memory_order_relaxed) || parameterList == nullptr)
        return;

    // The flags are worked out whole first and each stored once, so the editor never sees one
    // cleared for a moment before a selector sets it again.
    const std::size_t flagCount = modulationFlags.size();
    std::fill (blockFlags.get(), blockFlags.get() + flagCount, false);

    for (std::size_t k = 0; k < destinations.size(); ++k)
    {
        const auto& d = destinations[k];
        const auto index = (int32_t) d.parameterIndex;
        Parameter* p = parameterList->getParameter (index);
        auto* live = liveValues[(std::size_t) index].get();
        if (p == nullptr || live == nullptr)
            continue;

        blockFlags[(std::size_t) index] = (p->flags & flagShowsModulated) != 0;

        // Per-voice destinations read the voice that the display follows, and the others read
        // voice 0; only the block's first sample is published.
        const float* buffer = buffers.readBuffer (d.perVoice ? buffers.displayVoice : 0, d.parameterIndex);
        if (buffer == nullptr)
            continue;

        // A value is converted and stored only when it moved since it was last published (or a
        // display took the stored one away).
        const float source = buffer[0];
        // A destination beyond the prepared entries has no record, so it is converted and stored
        // every time.
        PublishedValue* published = k < publishedValues.size() ? &publishedValues[k] : nullptr;
        // Compared by bit pattern, so a NaN source counts as unchanged. The live value is also
        // compared, so a value the display took away is stored again.
        if (published != nullptr && published->known && std::memcmp (&published->source, &source, sizeof source) == 0)
        {
            const float current = live[0].load (std::memory_order_relaxed);
            if (std::memcmp (&published->stored, &current, sizeof current) == 0)
                continue;
        }

        // List parameters publish their nearest index. Other parameters are unscaled and clamped,
        // then normalised unless flagLiveValuePlain is set.
        float v = source;
        if (! p->values.empty())
            v = p->nearestValueIndex (v, 0.0f);
        else
            v = clampToRange (v / p->scale, p->minimum, p->maximum);

        if ((p->flags & flagLiveValuePlain) == 0)
            v = p->toNormalisedValue (v);

        live[0].store (v, std::memory_order_relaxed);
        if (published != nullptr)
            *published = { source, v, true };
    }

    for (auto* p : destinationSelectors)
    {
        // A selector's value is the index of its chosen destination; a negative value picks 0, and
        // that destination's target is flagged as modulated.
        const auto i = (std::size_t) std::max (0.0f, getParameterValue (p->index));
        if (i < p->destinations->entries.size())
            if (auto* target = p->destinations->entries[i].target; target != nullptr && (std::size_t) target->index < flagCount)
                blockFlags[(std::size_t) target->index] = true;
    }

    // A flag is stored only where it differs from the last stored one.
    for (std::size_t i = 0; i < flagCount; ++i)
    {
        if (blockFlags[i] == publishedFlags[i])
            continue;
        modulationFlags[i]->store (blockFlags[i], std::memory_order_relaxed);
        publishedFlags[i] = blockFlags[i];
    }
}
