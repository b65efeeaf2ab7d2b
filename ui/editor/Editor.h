#pragma once

// The plug-in window, built from a design description: the header, the page selector, the pages
// of coloured sections with one control block per described parameter, the overlays (control
// editor, About page, preset browser), the design's dimming and switch rules, and a 60 Hz timer
// that moves what arrived from other threads into the widgets.
//
// The editor works the header's requests (presets, favourites, randomise, undo, redo) against
// the processor and its preset manager, and opens the control editor for a right-clicked block.
// It owns the metrics its components draw and lay out with, worked out for its own size (two
// instances' windows never draw at each other's), and remembers the page and the window size in
// the processor for the next opening.
//
// Threads. Everything runs on the message thread but parameterChanged, which the host may call
// on any thread, the audio thread included (automation in VST3 hosts). It only stores the rule
// inputs (atomics) and raises their dirty flags; the timer applies them. The editor listens to
// each host parameter on its own and never joins the processor's AudioProcessorListener list,
// which JUCE's VST3 wrapper walks unguarded on the audio thread.

#include "processor/PluginProcessor.h"
#include "ui/controls/UIContainer.h"
#include "ui/editor/ControlEditorOverlay.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/ScopedDefaultLookAndFeel.h"
#include "ui/graphics/EditorMetrics.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ContainerBuilder;

class Editor : public juce::AudioProcessorEditor,
               public juce::AudioProcessorValueTreeState::Listener,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public juce::Timer,
               public EditorMetrics::Owner
{
public:
    // Takes ownership of the design; the builder is used for the construction and deleted.
    Editor (PluginProcessor& processor, PluginDesign* design, ContainerBuilder* builder);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childrenChanged() override;

    // Any thread: stores the inputs of the rules that test this parameter.
    void parameterChanged (const juce::String& parameterId, float value) override;

    void timerCallback() override;

    void pageSelected (int index) override;
    void showControlEditor (std::vector<ControlEditorEntry> entries) override;

    // The header and the browser get the preset manager's filtered list again; the browser shows
    // the manager's selected preset.
    void refreshPresetList();

    // Every rule takes its parameters' current values and is applied.
    void refreshRuleInputs();
    // Applies the rules whose inputs changed.
    void applyRules();
    void applyDimmingRule (DimmingRule& rule);
    void applySwitchRule (SwitchRule& rule);

    bool isParameterId (const juce::String& parameterId, int index) const;

    // PluginHeaderDelegate
    void directorySelected (PresetDirectory* directory) override;
    juce::Result presetSelected (Preset* preset) override;
    juce::Result savePreset (Preset* preset) override;
    juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    juce::Result deletePreset (Preset* preset) override;
    void categoriesChanged (std::vector<juce::String> categories) override;
    void searchTextChanged (juce::String text) override;
    void favouritesChanged (Preset* preset) override;
    void randomise() override;
    void undo() override;
    void redo() override;
    void presetBrowserOpened() override;
    void presetBrowserClosed() override;

    // The first window width for a design `designWidth` wide: at most 80 % of the display's
    // usable width, and never outside the design's scale limits (also with a narrow display or
    // none at all).
    static float initialWidth (float designWidth, float minScale, float maxScale, std::optional<float> displayWidth);

    // First in, last out: JUCE's default look-and-feel is the editor's while any of it exists.
    ScopedDefaultLookAndFeel defaultLookAndFeel;
    std::map<int, std::unique_ptr<UIContainer>> containers; // by parameter index
    PluginProcessor* const processor;
    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> controlEditorOverlay;
    PresetManager* presetManager = nullptr;
    PluginHeader* header = nullptr; // the design's
    std::unique_ptr<PageSelector> pageSelector;
    std::vector<DimmingRule*> dimmingRules; // the sections' own, then the design's
    bool constructed = false;

private:
    // Where parameterChanged stores a value: one entry per rule and parameter it tests (the
    // rule's first condition on that parameter), the IDs made once so that the listener never
    // allocates.
    struct RuleInput
    {
        juce::String parameterId;
        std::atomic<int>* value;
        std::atomic<bool>* dirty;
    };

    void buildContainers (ContainerBuilder& builder);
    void colourDestinationLists (const std::vector<int>& destinationLists);
    void collectRuleInputs();
    void setInitialSize();
    juce::Result failure (const juce::String& fallback) const;
    // After a save: the lists again, and the saved preset shown as selected.
    juce::Result showSavedPreset();

    std::vector<RuleInput> ruleInputs;

    // What the host calls, on any thread: a member of its own that stores the rule inputs through
    // a direct (not virtual) call, so that a call arriving while a derived editor is still being
    // built, or already being taken down, never goes through the editor's half-made virtual table.
    struct ParameterListener : juce::AudioProcessorValueTreeState::Listener
    {
        explicit ParameterListener (Editor& e) : editor (e) {}
        void parameterChanged (const juce::String& id, float value) override { editor.Editor::parameterChanged (id, value); }
        Editor& editor;
    };
    ParameterListener parameterListener { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
