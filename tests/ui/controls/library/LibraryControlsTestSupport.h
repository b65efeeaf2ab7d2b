#pragma once

// What the library's control-block tests share: a processor whose own parameter table holds what
// the blocks bind (LibraryTestProcessor.h), blocks made by the builder and attached as the editor
// attaches them, live values written as the engine writes them, and the undo history read after a
// flush. The editor's timer tick, the recording delegate and the assertion logger are the control
// tests' own (ControlsTestSupport.h).

#include "ControlsTestSupport.h"
#include "LibraryRecords.h"
#include "LibraryTestProcessor.h"

#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/OstrelContainer.h"
#include "ui/views/TableCurveWindow.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace librarytest
{
using controlstest::ExpectedAssertions;
using controlstest::RecordingDelegate;
using controlstest::tick;

// The fixture's processor, and its blocks made by the builder with a delegate that records
// their control-editor requests.
struct LibraryRig : controlstest::ProcessorRig<LibraryTestProcessor>
{
    LibraryRig() : defaults (processor->copyState()) {}

    // Back to a new processor's state: every parameter at its default, no undo history, live
    // values 0, no control-editor request. Blocks of the last test must be gone.
    void restoreDefaults()
    {
        state().replaceState (defaults.createCopy());
        forgetUndoHistory();
        for (const auto& entry : kernel().getParameterList().byIndex)
            if (entry != nullptr)
                if (auto* values = live (entry->index))
                    for (int k = 0; k < entry->liveValueCount; ++k)
                        values[k].store (0.0f);
        delegate.requests.clear();
    }

    // The engine's live values for an index, as the audio thread writes them.
    std::atomic<float>* live (int index) { return kernel().getLiveValues (index); }

    std::unique_ptr<UIContainer> make (const Record& r)
    {
        return make (r.type, r.primary, r.linked, { 0, 0, r.width, r.height }, r.title, r.labels);
    }

    // Built, given the delegate and a colour, sized and attached, as the editor does it.
    template <typename Container = UIContainer>
    std::unique_ptr<Container> make (ContainerType type, int primary, std::vector<int> linked = {}, juce::Rectangle<int> bounds = { 0, 0, 240, 160 },
                                     std::string title = "Title", std::vector<std::string> labels = {}, std::vector<int> colours = {})
    {
        auto block = build (primary, std::move (title), type, std::move (linked), std::move (labels), std::move (colours));
        if (block == nullptr)
            return nullptr;
        block->delegate = &delegate;
        block->setAccentColour (juce::Colour (0xff00b8f8));
        block->setBounds (bounds);
        block->attach (state());
        return as<Container> (std::move (block));
    }

    juce::ValueTree defaults;
    RecordingDelegate delegate;
};

// Counts the repaint requests that reach a component (its own and its children's) while it lives.
// It stands in as the component's image cache, which JUCE tells of every repaint; nothing is drawn
// meanwhile. The component must be visible for JUCE to pass requests on.
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (spy = new Spy());
        spy->count = 0;
    }

    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    int count() const { return spy->count; }
    void reset() { spy->count = 0; }

private:
    struct Spy : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate ({}); }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++count;
            return false;
        }
        void releaseResources() override {}
        int count = 0;
    };

    juce::Component& component;
    Spy* spy = nullptr;
};

// What an owner of the composite panel provides: rows of its own controls with weights, and the
// settings of each parameter position under "Volume" (name, range, unit, row to dim).
struct OstrelFiller
{
    struct Row
    {
        UIContainer* control;
        int weight;
        std::string name;
        OstrelControlRange range;
    };

    // Shows the rows' controls and hands the panel the layout and the settings.
    void fill (OstrelContainer& panel, std::vector<Row> rows)
    {
        for (auto& row : rows)
        {
            auto entry = std::make_unique<OstrelLayoutEntry>();
            entry->control = row.control;
            entry->weight = row.weight;
            row.control->setVisible (true);
            panel.layoutEntries.push_back (std::move (entry));

            ranges.push_back (std::make_unique<OstrelControlRange> (row.range));
            settingRecords.push_back (std::make_unique<OstrelControlSetting> (OstrelControlSetting { row.name, ranges.back().get() }));
            settings["Volume"].push_back (settingRecords.back().get());
        }
        panel.settings = &settings;
    }

    std::vector<std::unique_ptr<OstrelControlRange>> ranges;
    std::vector<std::unique_ptr<OstrelControlSetting>> settingRecords;
    OstrelContainer::Settings settings;
};

// A table of eight waves from a sine to a saw, as a wave source would hand it to a table display
// (nothing in the editor attaches one).
struct WaveSource
{
    WaveSource()
    {
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < length; ++i)
            {
                const float t = (float) i / (float) length;
                const float mix = (float) row / (float) (rows - 1);
                samples[(std::size_t) (row * length + i)] = (1.0f - mix) * std::sin (2.0f * juce::MathConstants<float>::pi * t) + mix * (2.0f * t - 1.0f);
            }
    }

    void attachTo (TableCurveWindow& window)
    {
        window.table = samples.data();
        window.rowCountSource = &rowCount;
        window.tableChanged = &changed;
        changed = true;
    }

    static constexpr int rows = 8, length = 400;
    std::vector<float> samples = std::vector<float> ((std::size_t) (rows * length));
    std::atomic<int> rowCount { rows };
    std::atomic<bool> changed { true };
};

// The fixture of the library's block tests. Making a processor takes a good part of a test's time
// (its preset library decodes an image), so the tests of a suite share one, each starting from
// its defaults.
class LibraryControlsTest : public editortest::EditorTest
{
public:
    static void SetUpTestSuite() { shared() = std::make_unique<LibraryRig>(); }
    static void TearDownTestSuite() { shared().reset(); }

protected:
    void SetUp() override
    {
        editortest::EditorTest::SetUp();
        rig.restoreDefaults();
    }

    void TearDown() override { editortest::setDesignMetrics(); }

    LibraryRig& rig = *shared();

private:
    static std::unique_ptr<LibraryRig>& shared()
    {
        static std::unique_ptr<LibraryRig> rig;
        return rig;
    }
};
} // namespace librarytest
