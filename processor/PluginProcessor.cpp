#include "processor/PluginProcessor.h"

#include "engine/dsp/RandomGenerator.h"
#include "engine/parameters/LinearSmoother.h"
#include "processor/BlockSegment.h"
#include "processor/HostParameterLayout.h"

#include <cmath>
#include <cstdlib>

namespace
{
const juce::Identifier parametersType ("Parameters");
const juce::Identifier presetNameAttribute ("PresetName");
const juce::Identifier modifiedAttribute ("HasPresetBeenModified");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

const juce::String productName ("VORKAL Brimtal");
const juce::String favouritesKey ("favourites");
const juce::String pluginNameKey ("pluginName");

// A preset or host chunk value: a finite number, written as a number or as text.
bool readFiniteNumber (const juce::var& value, double& result)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();
        const char* start = text.toRawUTF8();
        char* end = nullptr;
        result = std::strtod (start, &end);
        return end != start && *end == 0 && std::isfinite (result);
    }
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        result = (double) value;
        return std::isfinite (result);
    }
    return false;
}

double tenthsOfMillisecondsNow()
{
    return 10.0 * juce::Time::getMillisecondCounterHiRes();
}
} // namespace

juce::PropertiesFile::Options PluginProcessor::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
   #if JUCE_LINUX || JUCE_BSD
    options.folderName = ".config/VORKAL/" + productName;
   #else
    options.folderName = "VORKAL/" + productName;
   #endif
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.millisecondsBeforeSaving = 3000;
    options.ignoreCaseOfKeyNames = false;
    options.commonToAllUsers = false;
    return options;
}

PluginProcessor::PluginProcessor (const BusesProperties& buses, DSPKernel* kernelToUse, PresetManager* manager)
    : juce::AudioProcessor (buses),
      kernel (kernelToUse),
      parameters (*this, &undoManager, parametersType, HostParameterLayout::build (kernel->getParameterList())),
      presetManager (manager),
      timeOrigin (tenthsOfMillisecondsNow())
{
    createSettingsFile();
    startTimer (16);

    for (auto* p : kernel->getParameterList().parameters)
    {
        const juce::String id (p->id);
        indexById.set (id, p->index);
        parameters.addParameterListener (id, this);
        kernel->setParameter (p->index, p->defaultValue, kernel->rampSamples);
    }

    presetManager->initialise (this, kernel.get(), copyState());
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();
    presetManager->storeFavourites();

    for (auto* p : kernel->getParameterList().parameters)
        parameters.removeParameterListener (juce::String (p->id), this);

    // The preset manager stops and joins its background task before the rest goes.
    presetManager.reset();
    settingsFile.reset();
}

const juce::String PluginProcessor::getName() const
{
    return productName;
}

const juce::String PluginProcessor::getProgramName (int index)
{
    return index == 0 ? productName : juce::String();
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    RandomGenerator::seedWithCurrentTime();

    kernel->numOutputChannels = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    const auto rate = (float) sampleRate;
    kernel->sampleRate = rate;
    const float nyquist = rate * 0.5f;
    if (nyquist != kernel->nyquist)
    {
        kernel->nyquist = nyquist;
        kernel->inverseNyquist = 1.0f / nyquist;
    }

    const uint64_t ramp = rampSamplesForSampleRate (sampleRate);
    kernel->rampSamples = ramp;
    kernel->getParameterList().rampSamples = ramp;

    kernel->prepare();
}

void PluginProcessor::readPlayHead()
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    auto& t = kernel->transport;
    if (const auto bpm = position->getBpm())
        t.tempo = *bpm;
    if (const auto signature = position->getTimeSignature())
    {
        t.timeSignatureNumerator = (double) signature->numerator;
        t.timeSignatureDenominator = signature->denominator;
    }
    if (const auto ppq = position->getPpqPosition())
        t.ppqPosition = *ppq;
    t.isPlaying = position->getIsPlaying();
    if (const auto samples = position->getTimeInSamples())
        t.timeInSamples = (double) *samples;
    if (const auto loop = position->getLoopPoints())
    {
        t.loopStartPpq = loop->ppqStart;
        t.loopEndPpq = loop->ppqEnd;
    }
}

int64_t PluginProcessor::eventTime (int samplePosition) const
{
    return (int64_t) ((double) samplePosition + (tenthsOfMillisecondsNow() - timeOrigin));
}

void PluginProcessor::handleMidiEvent (const juce::uint8* bytes, int size, int samplePosition)
{
    kernel->handleMidiEvent (bytes, size, eventTime (samplePosition), samplePosition);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    readPlayHead();

    if (kernel->getLatencySamples() != getLatencySamples())
        setLatencySamples (kernel->getLatencySamples());

    const int numSamples = buffer.getNumSamples();
    forEachBlockSegment (
        midi, numSamples,
        [this] (const juce::uint8* data, int size, uint64_t position) { handleMidiEvent (data, size, (int) position); },
        [this, &buffer] (const BlockSegment& segment) { render (buffer, segment.end - segment.start, segment.start); });

    // The instrument consumes its MIDI and sends none.
    midi.clear();
    collectOutputMidi (midi);
}

void PluginProcessor::allNotesOff()
{
    kernel->allNotesOff();
}

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (indexById.contains (parameterID))
        kernel->setParameter (indexById[parameterID], newValue, kernel->rampSamples);

    presetManager->modified = true;
    presetManager->presetChanged = true;
}

void PluginProcessor::randomise()
{
    undoManager.beginNewTransaction();

    for (const auto& [parameter, value] : kernel->randomiseParameters())
    {
        auto* host = parameters.getParameter (juce::String (parameter->id));
        if (host == nullptr)
            continue;

        const float current = host->convertFrom0to1 (host->getValue());
        if (juce::approximatelyEqual (current, value))
            continue;

        host->setValueNotifyingHost (host->convertTo0to1 (host->getNormalisableRange().snapToLegalValue (value)));
    }
}

float PluginProcessor::getParameterValue (int index) const
{
    const auto* entry = kernel->getParameterList().getEntry (index);
    if (entry == nullptr)
        return 0.0f;
    const auto node = parameters.state.getChildWithProperty (idProperty, juce::String (entry->id));
    return node.isValid() ? (float) node.getProperty (valueProperty) : 0.0f;
}

bool PluginProcessor::parameterIdEquals (const juce::String& id, int index) const
{
    // Editor listeners ask on the audio thread: compare with the table's own text, no copy.
    const auto* entry = kernel->getParameterList().getEntry (index);
    return entry != nullptr && id == entry->id.c_str();
}

juce::ValueTree PluginProcessor::copyState()
{
    return parameters.copyState();
}

void PluginProcessor::sanitiseState (juce::ValueTree& state, const ParameterList& list)
{
    // A value that is not a finite number would reach the host parameter as NaN; the
    // parameter's default stands in for it.
    for (auto child : state)
    {
        const auto* p = list.findParameter (child.getProperty (idProperty).toString().toStdString());
        if (p == nullptr)
            continue;
        double v = 0.0;
        if (! readFiniteNumber (child.getProperty (valueProperty), v))
            child.setProperty (valueProperty, p->defaultValue, nullptr);
    }
}

void PluginProcessor::loadState (juce::ValueTree state)
{
    sanitiseState (state, kernel->getParameterList());
    kernel->requestReset();
    parameters.replaceState (state);
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto name = presetManager->currentPresetName ("Default");

    auto state = parameters.copyState();
    state.setProperty (presetNameAttribute, name, nullptr);
    state.setProperty (modifiedAttribute, presetManager->modified.load(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parametersType.toString()))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    if (! state.isValid())
        return;

    const auto presetName = xml->getStringAttribute (presetNameAttribute.toString());
    const bool wasModified = xml->getBoolAttribute (modifiedAttribute.toString(), false);
    state.removeProperty (presetNameAttribute, nullptr);
    state.removeProperty (modifiedAttribute, nullptr);

    loadState (state);
    presetManager->restoredPresetName = presetName;
    presetManager->modified = wasModified;
    presetManager->selectPresetByName (presetName, false);
}

void PluginProcessor::createSettingsFile()
{
    settingsFile = std::make_unique<juce::PropertiesFile> (settingsOptions());
    settingsFile->setValue (pluginNameKey, productName);
    settingsFile->saveIfNeeded();
}

void PluginProcessor::storeFavourites (juce::String text)
{
    settingsFile->setValue (favouritesKey, text);
    settingsFile->saveIfNeeded();
}

void PluginProcessor::reloadFavourites()
{
    settingsFile->reload();
    const auto text = settingsFile->getValue (favouritesKey);
    if (text.isNotEmpty())
        presetManager->parseFavourites (text);
}

void PluginProcessor::flushPendingParameters()
{
    for (const auto& [index, value] : pendingHostValues)
    {
        const auto* entry = kernel->getParameterList().getEntry (index);
        auto* host = entry != nullptr ? parameters.getParameter (juce::String (entry->id)) : nullptr;
        if (host == nullptr)
            continue;
        host->beginChangeGesture();
        host->setValueNotifyingHost (host->convertTo0to1 (host->getNormalisableRange().snapToLegalValue (value)));
        host->endChangeGesture();
    }
    pendingHostValues.clear();
}

void PluginProcessor::timerCallback()
{
    // Sorting the list and reading the settings file belong here, never on the audio thread.
    presetManager->refreshListIfChanged();
    flushPendingParameters();
}
