/*
 * Wraps a HostedPlugin as a RenderInstrument and acts as its play head. The constructor indexes
 * the plug-in's automatable parameters by name and registers the instrument as play head, and the
 * destructor removes it. setParameters turns plain values into normalised ones through the
 * HostParameterView and sets them on those parameters. renderBlock stores the block's transport
 * before processBlock, so getPosition, which the plug-in calls while processing, reports that
 * block.
 */
#include "HostedInstrument.h"

#include <cmath>

std::unique_ptr<HostedInstrument> HostedInstrument::load (const juce::File& bundle, const HostParameterView& view,
                                                          double sampleRate, int blockSize, juce::String& error)
{
    // Checked first, so a missing bundle gets its own message rather than the scan's "no plug-in
    // found".
    if (! bundle.exists())
    {
        error = "there is no VST3 bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    auto plugin = HostedPlugin::load (bundle, sampleRate, blockSize, error);
    if (plugin == nullptr)
        return nullptr;

    std::unique_ptr<HostedInstrument> instrument (new HostedInstrument (std::move (plugin), view));
    // Each engine parameter must exist by name on the plug-in, otherwise the load fails. This is
    // why byName.at in setParameters finds every parameter of the view's list.
    for (const auto* p : view.list.parameters)
    {
        if (instrument->byName.count (juce::String (p->id)) == 0)
        {
            error = bundle.getFullPathName() + " has no parameter " + juce::String (p->id);
            return nullptr;
        }
    }
    return instrument;
}

HostedInstrument::HostedInstrument (std::unique_ptr<HostedPlugin> plugin, const HostParameterView& parameterView)
    : hosted (std::move (plugin)), view (parameterView)
{
    for (auto* p : hosted->automatableParameters())
        byName[p->getName (256)] = p;
    // The plug-in keeps a pointer to this object. The destructor clears it while hosted is still
    // alive.
    hosted->instance().setPlayHead (this);
}

HostedInstrument::~HostedInstrument()
{
    hosted->instance().setPlayHead (nullptr);
}

void HostedInstrument::setParameters (const std::vector<std::pair<const Parameter*, float>>& values)
{
    // A host's automation: the normalised value, delivered with the next block.
    for (const auto& [parameter, plain] : values)
        byName.at (juce::String (parameter->id))->setValue (view.normalised (*parameter, plain));
}

void HostedInstrument::renderBlock (const HostBlock& block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& output)
{
    // The plug-in reads these two fields back through getPosition during processBlock, so they
    // must be written first.
    transport = block.transport;
    looping = block.looping;
    hosted->instance().processBlock (output, midi);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostedInstrument::getPosition() const
{
    PositionInfo info;
    info.setBpm (transport.tempo);
    info.setTimeSignature (TimeSignature { (int) transport.timeSignatureNumerator, transport.timeSignatureDenominator });
    info.setPpqPosition (transport.ppqPosition);
    // Bar length in quarter notes: 6/8 gives 6 * 4 / 8 = 3, so at position 7.5 the last bar
    // started at floor(2.5) * 3 = 6.
    const double barLength = transport.timeSignatureNumerator * 4.0 / transport.timeSignatureDenominator;
    info.setPpqPositionOfLastBarStart (std::floor (transport.ppqPosition / barLength) * barLength);
    info.setIsPlaying (transport.isPlaying);
    info.setTimeInSamples ((juce::int64) transport.timeInSamples);
    // Seconds are derived from the sample count at the plug-in's own sample rate.
    info.setTimeInSeconds (transport.timeInSamples / hosted->instance().getSampleRate());
    info.setIsLooping (looping);
    // Loop points are given only while the cycle is on.
    if (looping)
        info.setLoopPoints (LoopPoints { transport.loopStartPpq, transport.loopEndPpq });
    return info;
}
