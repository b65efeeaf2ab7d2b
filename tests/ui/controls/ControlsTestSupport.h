#pragma once

// What the control tests share: a real processor behind the parameter state (the instrument's 75
// host parameters, its kernel and undo manager), blocks made by the builder and attached to it,
// the editor's timer tick, a delegate that records control-editor requests, and a logger that
// takes the assertions a test provokes on purpose.

#include "EditorTestSupport.h"
#include "juce/TemporaryHome.h"

#include "engine/kernel/DSPKernel.h"
#include "engine/parameters/NimboParameterList.h"
#include "processor/NimboProcessor.h"
#include "ui/controls/ContainerBuilder.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace controlstest
{
// A processor of the plug-in's generic layer in a temporary HOME (its settings file goes there),
// and what the tests do with its parameter state, its engine and its undo history.
template <typename Processor>
struct ProcessorRig
{
    ProcessorRig()
    {
        processor = std::make_unique<Processor>();
        forgetUndoHistory();
    }

    juce::AudioProcessorValueTreeState& state() { return processor->parameters; }
    DSPKernel& kernel() { return *processor->kernel; }
    ParameterBase* entry (int index) { return kernel().getParameterList().getEntry (index); }
    Parameter* parameter (int index) { return kernel().getParameterList().getParameter (index); }
    juce::RangedAudioParameter& host (int index) { return *state().getParameter (juce::String (entry (index)->id)); }

    float plain (int index)
    {
        auto& h = host (index);
        return h.convertFrom0to1 (h.getValue());
    }

    // As a host sets a value (automation, a generic editor).
    void setPlain (int index, float value)
    {
        auto& h = host (index);
        h.setValueNotifyingHost (h.convertTo0to1 (value));
    }

    // One block of audio, so that the engine publishes its live values and modulation flags (as
    // it does while the editor showing these blocks is open).
    void renderBlock()
    {
        kernel().editorOpen = true;
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // The value the engine was last given for the parameter.
    float engineValue (int index) { return kernel().getParameterValue (index); }

    // The parameter state writes changes into its tree when it flushes; a copy of the state
    // flushes at once. A flush adds nothing to the undo history.
    void flush() { processor->copyState(); }

    int undoSteps()
    {
        flush();
        return processor->undoManager.getUndoDescriptions().size();
    }

    void forgetUndoHistory()
    {
        flush();
        processor->undoManager.clearUndoHistory();
    }

    std::unique_ptr<UIContainer> build (int index, std::string title, ContainerType type, std::vector<int> linked = {},
                                        std::vector<std::string> labels = {}, std::vector<int> colours = {})
    {
        std::vector<ParameterBase*> linkedEntries;
        for (int i : linked)
            linkedEntries.push_back (entry (i));
        ContainerBuilder builder;
        return std::unique_ptr<UIContainer> (builder.build (entry (index), std::move (title), (uint32_t) type, linkedEntries, labels, colours));
    }

    // The block as its own class; null (and the block deleted) when it is of another.
    template <typename Container>
    static std::unique_ptr<Container> as (std::unique_ptr<UIContainer> block)
    {
        std::unique_ptr<Container> typed (dynamic_cast<Container*> (block.get()));
        if (typed != nullptr)
            block.release();
        return typed;
    }

    TemporaryHome home;
    std::unique_ptr<Processor> processor;
};

// The instrument's processor, and its blocks made by the builder.
struct Rig : ProcessorRig<NimboProcessor>
{
    // Built, coloured, sized and attached, as the editor does it.
    template <typename Container = UIContainer>
    std::unique_ptr<Container> make (int index, std::string title, ContainerType type, std::vector<int> linked = {},
                                     std::vector<std::string> labels = {}, juce::Rectangle<int> bounds = { 0, 0, 120, 120 })
    {
        auto block = build (index, std::move (title), type, std::move (linked), std::move (labels));
        if (block == nullptr)
            return nullptr;
        block->setAccentColour (juce::Colour (0xff00b8f8));
        block->setBounds (bounds);
        block->attach (state());
        return as<Container> (std::move (block));
    }
};

// Metrics with round numbers: text 10 high (a title strip of 12), stroke 2, margin unit T = 2.
inline void setRoundMetrics()
{
    auto& metrics = EditorMetrics::shared();
    metrics.initialHeight = 100.0f;
    metrics.currentHeight = 100.0f;
    metrics.contentFraction = 1.0f;
    metrics.fontUnit = 10.0f;
    metrics.lineUnit = 2.0f;
    metrics.thickUnit = 2.0f;
}

// A mouse event handed straight to a handler (no dispatch): `mods` names the button.
inline juce::MouseEvent press (juce::Component& target, juce::ModifierKeys mods, juce::Point<float> at = { 5.0f, 5.0f })
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &target, &target, now, at, now, 1, false };
}

// The fixture of most control tests: a fresh processor, the design-size metrics before and after.
class ControlsTest : public editortest::EditorTest
{
protected:
    void TearDown() override { editortest::setDesignMetrics(); }

    Rig rig;
};

// One tick of the editor's timer for a block: the title colour when it is dirty, then refresh.
inline void tick (UIContainer& block)
{
    if (block.labelColourDirty)
    {
        block.titleLabel->setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) (block.dimmed ? 0x66 : 0xff)));
        block.repaint();
        block.labelColourDirty = false;
    }
    if (block.refreshOnTimer)
        block.refresh();
}

struct RecordingDelegate : UIContainerDelegate
{
    void showControlEditor (std::vector<ControlEditorEntry> entries) override { requests.push_back (std::move (entries)); }

    // "NAME" for each entry of request `i`.
    std::vector<juce::String> names (std::size_t i) const
    {
        std::vector<juce::String> result;
        for (const auto& e : requests.at (i))
            result.push_back (e.name);
        return result;
    }

    std::vector<std::vector<ControlEditorEntry>> requests;
};

// Takes the JUCE assertions logged while it lives, instead of failing the test.
class ExpectedAssertions : private juce::Logger
{
public:
    ExpectedAssertions() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~ExpectedAssertions() override { juce::Logger::setCurrentLogger (previous); }

    int count() const { return logged; }

private:
    void logMessage (const juce::String& message) override
    {
        if (message.contains ("JUCE Assertion failure"))
            ++logged;
    }

    juce::Logger* previous;
    int logged = 0;
};
// Runs each worker over and over in a thread of its own (a host automating, an audio thread
// publishing; each pauses as it likes) while the message thread runs `round` with a count, for
// `duration` at least and until every worker has run `minimumRuns` times; then stops the threads.
inline void whileOtherThreadsRun (std::vector<std::function<void()>> workers, const std::function<void (int)>& round,
                                  std::chrono::milliseconds duration = std::chrono::milliseconds (1500), int minimumRuns = 50)
{
    std::atomic<bool> running { true };
    std::vector<std::atomic<int>> runs (workers.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers.size(); ++i)
        threads.emplace_back ([&, i] {
            while (running.load())
            {
                workers[i]();
                ++runs[i];
            }
        });

    const auto enough = [&] {
        for (const auto& r : runs)
            if (r.load() < minimumRuns)
                return false;
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (int n = 0; std::chrono::steady_clock::now() < deadline || ! enough(); ++n)
        round (n);

    running = false;
    for (auto& t : threads)
        t.join();
}
} // namespace controlstest
