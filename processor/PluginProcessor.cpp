#include "processor/PluginProcessor.h"

#include "engine/dsp/RandomGenerator.h"
#include "engine/parameters/LinearSmoother.h"
#include "processor/BlockSegment.h"
#include "processor/HostParameterLayout.h"
#include "processor/HostState.h"
#include "processor/ParameterEdit.h"
#include "processor/SettingsStore.h"
#include "presets/ParameterState.h"

namespace
{
const juce::Identifier parametersType ("Parameters");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

const juce::String productName ("VORKAL Brimtal");
const juce::String favouritesKey ("favourites");
const juce::String favouriteClicksKey ("favouriteClicks");
const juce::String pluginNameKey ("pluginName");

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
      // No undo history for the state: it would record every value it writes into its tree, the
      // host's automation too, all into the undo step in progress. The user's edits go into
      // `undoManager` as they are made.
      parameters (*this, nullptr, parametersType, HostParameterLayout::build (kernel->getParameterList())),
      presetManager (manager),
      timeOrigin (tenthsOfMillisecondsNow())
{
    createSettingsFile();

    // Nothing shows the destinations' live values until an editor opens (the editor sets this
    // while it is open), so the audio thread does not work them out meanwhile.
    kernel->editorOpen = false;

    for (auto* p : kernel->getParameterList().parameters)
    {
        const juce::String id (p->id);
        indexById.set (id, p->index);
        parameters.addParameterListener (id, this);
        // The value the host parameter holds, on its steps: a default between two steps (the
        // arpeggiator's 250 ms is one) would otherwise stay in the kernel until the parameter
        // next moves, while the host, the editor and a saved state all see the stepped one.
        kernel->setParameter (p->index, parameters.getRawParameterValue (id)->load(), kernel->rampSamples);
    }

    presetManager->initialise (this, kernel.get(), copyState());
    openingReading.reset();
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();
    // Stars not stored yet stay queued in the process's store; this instance hears of no more.
    settingsStore->removeListener (settingsOwner);

    for (auto* p : kernel->getParameterList().parameters)
        parameters.removeParameterListener (juce::String (p->id), this);

    // The preset manager stops and joins its background task before the rest goes.
    presetManager.reset();
    settingsStore.reset();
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

    // The gain keeps its place in the fade (a bypassed instance stays silent).
    const int fadeSamples = juce::jmax (1, juce::roundToInt (sampleRate * bypassFadeSeconds));
    fadePosition = fadePosition == bypassFadeSamples ? fadeSamples : juce::jmin (fadePosition, fadeSamples);
    bypassFadeSamples = fadeSamples;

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
    // Loop points count only while the loop is on: a host reports them also when it is off.
    const auto loop = position->getLoopPoints();
    const bool looping = position->getIsLooping() && loop.hasValue();
    t.loopStartPpq = looping ? loop->ppqStart : 0.0;
    t.loopEndPpq = looping ? loop->ppqEnd : 0.0;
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
    playBlock (buffer, midi);
    fadeForBypass (buffer, false);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    playBlock (buffer, midi);
    fadeForBypass (buffer, true);
}

void PluginProcessor::fadeForBypass (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    // A switch of the host's bypass fades the output out (or in) over bypassFadeSamples instead of
    // cutting it. The gain is fadePosition / bypassFadeSamples and moves by one step a sample
    // towards silence or the full signal, carrying over between blocks; a switch in the middle of
    // a fade turns back from where it stands.
    const int length = buffer.getNumSamples();
    const int target = bypassed ? 0 : bypassFadeSamples;
    const int moved = juce::jmin (length, std::abs (target - fadePosition));
    if (moved > 0)
    {
        const int end = fadePosition + (target > fadePosition ? moved : -moved);
        const auto scale = 1.0f / (float) bypassFadeSamples;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.applyGainRamp (c, 0, moved, (float) fadePosition * scale, (float) end * scale);
        fadePosition = end;
    }

    if (bypassed && moved < length)
        buffer.clear (moved, length - moved);
}

void PluginProcessor::playBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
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

        ParameterEdit::apply (&undoManager, *host, host->convertTo0to1 (host->getNormalisableRange().snapToLegalValue (value)));
    }
}

float PluginProcessor::getParameterValue (int index) const
{
    // The parameter's own value: the state tree takes it only at the state's next flush, so an
    // editor opened just after a host change would read the value before it.
    const auto* entry = kernel->getParameterList().getEntry (index);
    if (entry == nullptr)
        return 0.0f;
    const auto* value = parameters.getRawParameterValue (juce::String (entry->id));
    return value != nullptr ? value->load() : 0.0f;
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

void PluginProcessor::holdParameterSteps (juce::ValueTree& state) const
{
    // Each value becomes the one its parameter will hold: the parameter state takes a value to
    // the parameter's normalised range and back, landing on the nearest of its steps. A state
    // tree that kept the value as loaded would differ from its parameter until the state next
    // flushes (for good when the parameter held that step already): a state saved meanwhile
    // would not be what plays.
    for (auto child : state)
    {
        auto* host = parameters.getParameter (child.getProperty (idProperty).toString());
        if (host == nullptr)
            continue;
        auto value = (float) (double) child.getProperty (valueProperty);
        for (int i = 0; i < 4; ++i)
        {
            const float held = host->convertFrom0to1 (host->convertTo0to1 (value));
            if (held == value)
                break;
            value = held;
        }
        child.setProperty (valueProperty, value, nullptr);
    }
}

void PluginProcessor::loadState (juce::ValueTree state)
{
    sanitiseParameterState (state, kernel->getParameterList());
    holdParameterSteps (state);
    kernel->requestReset();
    parameters.replaceState (state);
    forgetEditHistory();
}

void PluginProcessor::forgetEditHistory()
{
    // The history belongs to the message thread (the editor's edits, undo and redo); a state a
    // host restores on another thread has it cleared at the timer's next tick.
    if (juce::MessageManager::existsAndIsCurrentThread())
        undoManager.clearUndoHistory();
    else
        editHistoryStale = true;
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto name = presetManager->currentPresetName ("Default");

    if (auto xml = HostState::toXml (parameters.copyState(), name, presetManager->modified.load(), presetManager->currentPresetFile()))
        copyXmlToBinary (*xml, destination);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that cannot be read changes nothing.
    auto chunk = HostState::read (data, sizeInBytes, &kernel->getParameterList());
    if (chunk.error.isNotEmpty())
        return;

    loadState (chunk.parameters);
    presetManager->restoredPresetName = chunk.presetName;
    presetManager->modified = chunk.presetModified;
    presetManager->selectPresetByName (chunk.presetName, false, chunk.presetFile);
}

void PluginProcessor::createSettingsFile()
{
    const auto options = settingsOptions();
    settingsStore = SettingsStore::forFile (options.getDefaultFile(), options, juce::StringArray { favouritesKey, pluginNameKey },
                                            juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    settingsOwner = settingsStore->addListener ([this] (const SettingsStore::Stored& stored) {
        presetManager->favouritesStored (stored.values[favouritesKey], stored.version, stored.tags, stored.values[favouriteClicksKey]);
    });

    // Read once while the instance is made, also for the favourites it shows first. The name is
    // set once, when the file is made; queued, as opening waits for no writer. A file that
    // cannot be read is moved aside by that store.
    openingReading = settingsStore->read();
    if (openingReading->condition != SettingsFile::Condition::readable || openingReading->values[pluginNameKey] != productName)
        settingsStore->queue ({ 0, 0, "the plug-in's name", [] (juce::StringPairArray& values) { values.set (pluginNameKey, productName); } });
}

void PluginProcessor::storeFavourite (const Favourites::Action& action)
{
    settingsStore->queue ({ settingsOwner, action.tag, juce::String (action.on ? "the star set on " : "the star cleared from ") + action.line,
                            [action] (juce::StringPairArray& values) {
                                Favourites::Stored stored { values[favouritesKey], values[favouriteClicksKey] };
                                if (! Favourites::apply (stored, action))
                                    return;
                                values.set (favouritesKey, stored.list);
                                values.set (favouriteClicksKey, stored.clicks);
                            } });
}

void PluginProcessor::reloadFavourites()
{
    // Another instance or program may have written the file since. What cannot be read leaves
    // the stars shown as they are: a file that is damaged, missing or not a file is replaced by
    // what this process knows with the next store; one not read just now (out of descriptors)
    // is read again next time.
    using Condition = SettingsFile::Condition;
    const auto reading = openingReading.has_value() ? *openingReading : settingsStore->read();
    openingReading.reset();
    if (reading.condition == Condition::readable)
        presetManager->parseFavourites (reading.values[favouritesKey], reading.version, reading.values[favouriteClicksKey]);
    else if (reading.condition != Condition::notNow)
        settingsStore->queueRepair();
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

void PluginProcessor::startUpkeep()
{
    startTimer (16);
}

void PluginProcessor::timerCallback()
{
    // Sorting the list and reading the settings file belong here, never on the audio thread.
    presetManager->refreshListIfChanged();
    settingsStore->resume();
    flushPendingParameters();
    if (editHistoryStale.exchange (false))
        undoManager.clearUndoHistory();
}
