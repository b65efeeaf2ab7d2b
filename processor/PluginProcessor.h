#pragma once

// The generic plug-in layer: owns the engine kernel, the host parameters and their state tree,
// the history of the user's edits, the settings file and the preset library; cuts host blocks
// into segments at note events; saves and restores the host state.
//
// Threads. The host's message thread builds, prepares, saves and restores; the audio thread
// runs processBlock. A parameter change may arrive on either (the VST3 wrapper applies automation
// on the audio thread); parameterChanged() only hands the value to the kernel, which applies it
// lock-free at its next render call. Preset-list upkeep and settings-file reads happen on the
// processor's 16 ms timer, never in processBlock. On Linux the host's thread is not JUCE's message
// thread until the host attaches its event loop: until then JUCE serves timers on a thread of its
// own, already running while an instance is made. So the timer starts only once the instance is
// whole: the most derived class calls startUpkeep() last in its constructor. The settings file is
// written by the process's SettingsStore on a thread of its own: nothing here waits for its lock.

#include "engine/kernel/DSPKernel.h"
#include "presets/PresetManager.h"
#include "presets/PresetManagerDelegate.h"
#include "processor/EditHistory.h"
#include "processor/SettingsStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

class PluginProcessor : public juce::AudioProcessor,
                        public PresetManagerDelegate,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public EditHistory,
                        private juce::Timer
{
public:
    // Takes ownership of the kernel and the preset manager.
    PluginProcessor (const BusesProperties& buses, DSPKernel* kernel, PresetManager* presetManager);
    ~PluginProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    // While the host bypasses the plug-in (the VST3 wrapper's own bypass parameter) the output is
    // silent but the instrument goes on playing what the keys say: a key released meanwhile
    // does not sound on once the bypass ends, and one held through it still sounds. Each switch
    // fades the output out or in over bypassFadeSeconds.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }
    // One program, named after the product: hosts that list programs show it, and a VST3 host
    // rejects a program without a name. Presets are the preset manager's, so choosing or renaming
    // the program does nothing.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // PresetManagerDelegate
    void loadState (juce::ValueTree state) override;
    void storeFavourite (const Favourites::Action& action) override;
    void reloadFavourites() override;
    ParameterList* getParameterList() override { return &kernel->getParameterList(); }
    juce::ValueTree copyState() override;

    // juce::AudioProcessorValueTreeState::Listener
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // EditHistory
    juce::UndoManager& getEditHistory() noexcept override { return undoManager; }

    virtual bool hasKeyboard() const { return false; }
    virtual void randomise();
    virtual void handleMidiEvent (const juce::uint8* bytes, int size, int samplePosition);
    virtual void render (juce::AudioBuffer<float>& buffer, uint64_t numSamples, uint64_t startSample) = 0;
    virtual void allNotesOff();
    virtual void collectOutputMidi (juce::MidiBuffer&) {}

    static constexpr double bypassFadeSeconds = 0.005;

    // The plain value the parameter state holds for an engine index; 0 for display values.
    float getParameterValue (int index) const;
    // Allocates nothing: editor listeners call it on the audio thread.
    bool parameterIdEquals (const juce::String& id, int index) const;

    DSPKernel& getKernel() noexcept { return *kernel; }
    PresetManager& getPresetManager() noexcept { return *presetManager; }

    // The settings file's location; the tests point it at a temporary folder through HOME.
    static juce::PropertiesFile::Options settingsOptions();

    // What Undo and Redo take back: the user's own edits (ParameterEdit actions), never the host's
    // changes. The parameter state keeps no undo history. Cleared by every preset load and restore.
    juce::UndoManager undoManager;

    // The kernel owns the parameter descriptors the host parameters read their texts from, so it
    // is declared before (and outlives) the parameter state.
    std::unique_ptr<DSPKernel> kernel;
    juce::AudioProcessorValueTreeState parameters;

    // What outlives an editor: the page it showed and its size (not part of the host state).
    int currentPage = 0;
    bool editorSizeSaved = false;
    float savedEditorWidth = -1.0f;
    float savedEditorHeight = -1.0f;

    // Names the update page the editor's header opens when a newer version is known.
    std::string pluginIdentifier;
    // The help page and the newest known version, which the editor's header shows once known;
    // empty until something fills them (nothing does yet). Message thread.
    juce::String helpUrl;
    juce::String newestVersion;
    std::map<int, float> pendingHostValues;

protected:
    // Starts the 16 ms timer. A tick calls through this object's virtual functions, so it may
    // start only when every constructor has run: the most derived class calls it last in its own.
    void startUpkeep();
    void createSettingsFile();
    void flushPendingParameters();
    int64_t eventTime (int samplePosition) const;

private:
    void timerCallback() override;
    void playBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void fadeForBypass (juce::AudioBuffer<float>& buffer, bool bypassed);
    void readPlayHead();
    void holdParameterSteps (juce::ValueTree& state) const;
    void forgetEditHistory();

    // Shared with every instance in the process that uses the same file; this instance's
    // listener (`settingsOwner`) hears of each store.
    std::shared_ptr<SettingsStore> settingsStore;
    int settingsOwner = 0;
    // The settings file as read while the instance is made, once: the favourites it shows first.
    std::optional<SettingsStore::Reading> openingReading;
    std::unique_ptr<PresetManager> presetManager;
    juce::HashMap<juce::String, int> indexById;
    const double timeOrigin;
    std::atomic<bool> editHistoryStale { false };
    // Where the output stands in a bypass fade (audio thread): bypassFadeSamples playing, 0
    // bypassed.
    int bypassFadeSamples = 240;
    int fadePosition = 240;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
