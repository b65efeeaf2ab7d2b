/*
 * Builds the plugin window from the design. The constructor has the design build its header and
 * pages, makes one control block per parameter the design describes, places each block in its
 * section and collects the dimming and switch rules. Parameter changes reach the rules through
 * parameterChanged on any thread, which only sets atomics. The timer then applies the rules marked
 * dirty and refreshes containers, the header and the preset list on the message thread. resized()
 * lays out the header, pages, selector and overlays from the metrics, and the preset-browser
 * callbacks pass requests to the preset manager and refresh the list.
 */
#include "ui/editor/Editor.h"

#include "presets/PresetManager.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/ContainerType.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/editor/Page.h"
#include "ui/editor/Section.h"
#include "ui/graphics/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
// Overlay edges round to the nearest pixel, halves to the even one (52.5 gives 52).
int roundHalfEven (float value)
{
    return (int) std::nearbyint (value);
}
} // namespace

Editor::Editor (PluginProcessor& pluginProcessor, PluginDesign* designToUse, ContainerBuilder* builderToUse)
    : juce::AudioProcessorEditor (pluginProcessor),
      processor (&pluginProcessor),
      design (designToUse),
      controlEditorOverlay (std::make_unique<ControlEditorOverlay> (&pluginProcessor.parameters)),
      pageSelector (std::make_unique<PageSelector> (this))
{
    // The builder is owned from here and destroyed when the constructor ends; the containers it
    // built are owned by the editor and outlive it.
    const std::unique_ptr<ContainerBuilder> builder (builderToUse);
    const EditorMetrics::Scope metricsInForce (metrics);

    // Kept false until the end, so the sizes the window passes through while it is set up are not
    // stored as the saved editor size by resized().
    constructed = false;
    processor->kernel->editorOpen = true;
    presetManager = &processor->getPresetManager();

    // The design builds its header and pages first; every later step reads them from the design.
    design->build (processor->pluginIdentifier);
    header = design->header.get();
    header->presetBrowser->categoriesSelector->setSelectedCategories (presetManager->selectedCategories);

    buildContainers (*builder);

    header->presetManager = presetManager;
    const auto* current = presetManager->getCurrentPreset();
    // Without a current preset, the name shows as DEFAULT.
    header->setPresetName (current != nullptr ? current->name : juce::String ("DEFAULT"));
    header->delegate = this;

    // Dimming rules come from two places: the sections placed on pages and the design's own list.
    // The editor keeps only pointers to them.
    for (auto* page : design->pages)
        for (const auto& placement : page->placements)
            if (placement.section != nullptr && placement.section->dimmingRule != nullptr)
                dimmingRules.push_back (placement.section->dimmingRule.get());
    for (auto* rule : design->getDimmingRules())
        dimmingRules.push_back (rule);
    collectRuleInputs();

    // Only now that every rule input is in place: the host may call the listener at once, on
    // its audio thread.
    for (auto* parameter : processor->kernel->getParameterList().parameters)
        processor->parameters.addParameterListener (juce::String (parameter->id), &parameterListener);

    // A refresh rate of 0 or less starts no timer, so nothing is then applied or refreshed by the
    // timer; at 30 the interval is 1000 / 30 = 33 ms by integer division.
    if (const int rate = design->getRefreshRate(); rate > 0)
        startTimer (1000 / rate);

    addAndMakeVisible (*header);
    std::vector<std::string> pageNames;
    for (auto* page : design->pages)
    {
        addAndMakeVisible (*page);
        pageNames.push_back (page->name);
    }
    // The page selector is added only with two or more pages, and resized() lays it out under the
    // same condition.
    if (design->pages.size() >= 2)
    {
        pageSelector->setPages (pageNames, processor->currentPage);
        addAndMakeVisible (*pageSelector);
    }
    // The page the processor last recorded is the one shown, so a reopened editor returns to it.
    for (size_t i = 0; i < design->pages.size(); ++i)
        design->pages[i]->setVisible ((int) i == processor->currentPage);

    // The three overlays are added hidden; each shows itself over the pages when asked, and
    // resized() gives all of them the same area.
    for (juce::Component* overlay : std::initializer_list<juce::Component*> { controlEditorOverlay.get(), header->presetBrowser,
                                                                              header->overlaysManager->aboutOverlay.get() })
    {
        addChildComponent (overlay);
        overlay->setVisible (false);
    }

    header->presetBrowser->setDirectories (presetManager->directories);
    header->setPresets (presetManager->getFilteredPresets());

    // Rules take the parameters' current values now, since the listener only reports later
    // changes.
    refreshRuleInputs();

    // Sizing the window runs resized(), which lays out everything added above.
    setInitialSize();

    refreshPresetList();
    constructed = true;
}

Editor::~Editor()
{
    // The timer stops and the listeners are removed before any member goes, so no callback reaches
    // containers or rule inputs being destroyed.
    stopTimer();
    processor->kernel->editorOpen = false;

    for (auto* p : processor->kernel->getParameterList().parameters)
        processor->parameters.removeParameterListener (juce::String (p->id), &parameterListener);

    // Released in this order: the containers before the design that holds the sections they were
    // added to, then the rule pointers into the design, then the page selector and the overlay.
    containers.clear();
    design.reset();
    dimmingRules.clear();
    pageSelector.reset();
    controlEditorOverlay.reset();
}

void Editor::buildContainers (ContainerBuilder& builder)
{
    auto& list = processor->kernel->getParameterList();

    // Each section's parameters, asked once.
    std::vector<std::vector<std::pair<Section*, std::vector<int>>>> pageSections;
    for (auto* page : design->pages)
    {
        auto& sections = pageSections.emplace_back();
        for (const auto& placement : page->placements)
            if (placement.section != nullptr)
                sections.emplace_back (placement.section, placement.section->getParameterIndices());
    }

    std::vector<int> destinationLists;
    // An index gets a container only when the list has an entry, the design has a descriptor for
    // it, and the descriptor names a container type or brings a prebuilt block.
    for (size_t index = 0; index < list.size(); ++index)
    {
        auto* entry = list.byIndex[index].get();
        if (entry == nullptr)
            continue;

        const auto found = design->controls.find ((int) index);
        if (found == design->controls.end())
            continue;
        auto& descriptor = found->second;
        if (descriptor.containerType < 0 && descriptor.prebuiltContainer == nullptr)
            continue;

        std::vector<ParameterBase*> linked;
        // A descriptor whose linked parameters are not all in the list builds nothing.
        bool linksResolved = true;
        for (const int linkedIndex : descriptor.linkedParameters)
        {
            auto* linkedEntry = list.getEntry (linkedIndex);
            linksResolved = linksResolved && linkedEntry != nullptr;
            linked.push_back (linkedEntry);
        }
        jassert (linksResolved); // a design that links a parameter the table does not have
        if (! linksResolved)
            continue;

        auto labels = descriptor.labels;
        // A dropdown with no labels of its own takes the parameter's labels; a parameter with
        // destinations is noted so its items can be coloured once every section colour is known.
        if (descriptor.containerType == (int) ContainerType::DropdownList && labels.empty())
            if (auto* parameter = dynamic_cast<Parameter*> (entry))
            {
                labels = parameter->labels;
                if (parameter->destinations != nullptr)
                    destinationLists.push_back ((int) index);
            }

        std::unique_ptr<UIContainer> container;
        if (descriptor.prebuiltContainer != nullptr)
        {
            // A prebuilt block skips the builder and is only bound to this entry.
            container.reset (descriptor.prebuiltContainer);
            descriptor.prebuiltContainer = nullptr; // the editor owns it now
            container->setParameter (entry);
        }
        else
        {
            container.reset (builder.build (entry, descriptor.title, (uint32_t) descriptor.containerType, linked, labels, descriptor.colours));
        }
        // A builder that returns null for a type leaves the parameter without a control.
        if (container == nullptr)
            continue;

        container->delegate = this;
        container->attach (processor->parameters);
        container->designFlags = descriptor.designFlags;
        auto* block = container.get();
        // containers is keyed by parameter index; the raw pointer is kept for the sections because
        // the unique_ptr has moved.
        containers[(int) index] = std::move (container);

        // On each page only the first section listing the index takes the block, since the break
        // leaves just that page's loop; the section's colour goes to this descriptor and to the
        // linked ones, and operator[] adds a descriptor for a linked index that had none.
        for (const auto& sections : pageSections)
            for (const auto& [section, indices] : sections)
                if (std::find (indices.begin(), indices.end(), (int) index) != indices.end())
                {
                    section->addContainer ((int) index, block);
                    descriptor.colour = section->colour;
                    for (const int linkedIndex : descriptor.linkedParameters)
                        design->controls[linkedIndex].colour = section->colour;
                    break;
                }
    }

    // Sections are finalised only after every block has been placed.
    for (auto* page : design->pages)
        for (const auto& placement : page->placements)
            if (placement.section != nullptr)
                placement.section->finalise();

    // Destination lists are coloured last, once every placed descriptor carries its section
    // colour.
    colourDestinationLists (destinationLists);
}

// A destination list's items take the colour of the section that holds the control of the
// parameter they name; an item that names none takes the design's item colour.
void Editor::colourDestinationLists (const std::vector<int>& destinationLists)
{
    auto& list = processor->kernel->getParameterList();
    for (const int index : destinationLists)
    {
        auto* parameter = list.getParameter (index);
        auto* dropdown = dynamic_cast<DropdownListContainer*> (containers[index].get());
        if (parameter == nullptr || parameter->destinations == nullptr || dropdown == nullptr)
            continue;

        std::vector<int> colours;
        // One colour per destination entry, in order: a named parameter gives its descriptor's
        // colour, which stays the default 0xff000000 when its block was never placed; any other
        // entry gives the design's item colour.
        for (const auto& destination : parameter->destinations->entries)
        {
            if (auto* named = list.findParameter (destination.id))
                colours.push_back ((int) design->controls[named->index].colour);
            else
                colours.push_back ((int) design->getItemColour (destination.id).getARGB());
        }
        dropdown->setItemColours (colours);
    }
}

void Editor::collectRuleInputs()
{
    auto& list = processor->kernel->getParameterList();
    auto idOf = [&list] (int index) {
        auto* entry = list.getEntry (index);
        return entry != nullptr ? juce::String (entry->id) : juce::String();
    };

    // Each input pairs a parameter id with the atomics the listener writes; the pointers point
    // into rules held by the sections and the design, so the inputs are only valid while those
    // exist.
    for (auto* rule : dimmingRules)
    {
        std::vector<int> seen;
        for (auto& condition : rule->conditions)
        {
            if (std::find (seen.begin(), seen.end(), condition.parameterIndex) != seen.end())
                continue; // a parameter updates only the first of its conditions in a rule
            seen.push_back (condition.parameterIndex);
            ruleInputs.push_back ({ idOf (condition.parameterIndex), &condition.currentValue, &rule->dirty });
        }
    }

    std::vector<int> seen;
    for (auto* rule : design->getSwitchRules())
    {
        if (std::find (seen.begin(), seen.end(), rule->parameterIndex) != seen.end())
            continue; // the first switch rule on a selector takes its value
        seen.push_back (rule->parameterIndex);
        ruleInputs.push_back ({ idOf (rule->parameterIndex), &rule->currentValue, &rule->dirty });
    }
}

void Editor::setInitialSize()
{
    // The host may not resize the window; only the corner resizer can.
    setResizable (false, true);

    const float W = (float) design->width;
    const float H = (float) design->height;
    std::optional<float> displayWidth;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayWidth = (float) display->userArea.getWidth();
    // Worked: a design 1200 wide on a display 1000 wide gives min(1200, 800) = 800, kept within
    // minScale..maxScale of 1200; h is then H * 800 / 1200.
    const float w = initialWidth (W, design->minScale, design->maxScale, displayWidth);
    const float h = H * w / W;

    // The metrics first: the resize limits may already give the window a size. An editor opened
    // again at a saved size takes the units the last first opening worked out, so that it draws
    // exactly as its window did at that size.
    const bool firstOpening = ! processor->editorSizeSaved;
    if (firstOpening)
    {
        metrics.computeFor (h, (int) design->pages.size(), processor->hasKeyboard());
        EditorMetrics::shared().takeUnitsOf (metrics);
    }
    else
    {
        metrics.takeUnitsOf (EditorMetrics::shared());
    }

    setResizeLimits ((int) (W * design->minScale), (int) (H * design->minScale), (int) (W * design->maxScale), (int) (H * design->maxScale));
    // Resizing keeps the initial proportions, which are the design's own since h was derived as H
    // * w / W.
    getConstrainer()->setFixedAspectRatio ((double) std::max (0.0f, w / h));

    if (! firstOpening)
    {
        // A saved size is restored as it is, and the metrics keep the shared units taken above.
        setSize ((int) processor->savedEditorWidth, (int) processor->savedEditorHeight);
        return;
    }

    setSize ((int) w, (int) h);
    // Saved at once, so the next opening takes the branches for an editor that has been opened
    // before.
    processor->savedEditorWidth = w;
    processor->savedEditorHeight = h;
    processor->editorSizeSaved = true;
}

float Editor::initialWidth (float designWidth, float minScale, float maxScale, std::optional<float> displayWidth)
{
    // A 1000-wide design on a 1920-wide display stays 1000 (0.8 * 1920 is 1536); on a 1000-wide
    // display it becomes 800, then is held within minScale..maxScale of the design width.
    float w = designWidth;
    if (displayWidth.has_value())
        w = std::min (designWidth, 0.8f * *displayWidth);
    // A display too narrow for the smallest window (or none) still gets a usable one.
    return juce::jlimit (designWidth * minScale, designWidth * maxScale, w);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

void Editor::resized()
{
    // Nothing to lay out before the first size (and the metrics keep the last real one).
    if (getHeight() <= 0)
        return;

    const EditorMetrics::Scope metricsInForce (metrics);
    const float H = (float) getHeight();
    const float W = (float) getWidth();
    metrics.currentHeight = H;
    // Header, selector and keyboard heights are the design's units times the current scale, so
    // they grow with the window.
    const float s = metrics.scale();
    const float hh = s * metrics.headerHeight;
    const float sh = s * metrics.selectorHeight;
    const float kh = s * metrics.keyboardHeight;

    if (header != nullptr)
        header->setBounds (0, 0, (int) W, (int) hh);
    for (auto* page : design->pages)
        page->setBounds (0, (int) (hh + sh), (int) W, (int) (H - hh - sh - kh));
    if (design->pages.size() >= 2)
        pageSelector->setBounds (0, (int) hh, (int) W, (int) sh);

    // The overlays cover everything between the header and the keyboard strip, the page selector
    // included.
    const juce::Rectangle<int> overlayArea (0, roundHalfEven (hh), roundHalfEven (W), roundHalfEven (H - hh - kh));
    controlEditorOverlay->setBounds (overlayArea);
    if (header != nullptr)
    {
        header->presetBrowser->setBounds (overlayArea);
        header->overlaysManager->aboutOverlay->setBounds (overlayArea);
    }

    // After construction every resize updates the saved size, so the window reopens at its last
    // size.
    if (constructed)
    {
        processor->savedEditorWidth = W;
        processor->savedEditorHeight = H;
    }
}

void Editor::childrenChanged()
{
    // Whatever is added to the window (header, pages, selector, overlays, keyboard strip) draws
    // with this window's metrics.
    for (auto* child : getChildren())
        EditorMetrics::drawWithOwnersMetrics (*child);
}

void Editor::parameterChanged (const juce::String& parameterId, float value)
{
    // Any thread: atomics only, no allocation, no component touched.
    for (auto& input : ruleInputs)
        if (input.parameterId == parameterId)
        {
            // The value is truncated to an integer, so 0.7 counts as 0 here; the release store on
            // dirty makes the value visible to the timer's acquire exchange.
            input.value->store ((int) value, std::memory_order_relaxed);
            input.dirty->store (true, std::memory_order_release);
        }
}

void Editor::timerCallback()
{
    const EditorMetrics::Scope metricsInForce (metrics);
    // exchange clears the flag as it reads it, so any number of updates between ticks refreshes
    // the list once.
    if (presetManager->listUpdated.exchange (false))
        refreshPresetList();

    if (header->helpUrl != processor->helpUrl)
        header->helpUrl = processor->helpUrl;
    if (header->newestVersion != processor->newestVersion)
        header->newestVersion = processor->newestVersion;
    header->refresh();

    header->undoButton->setEnabled (processor->undoManager.canUndo());
    header->redoButton->setEnabled (processor->undoManager.canRedo());

    for (auto& [index, container] : containers)
    {
        // A container flags its label colour for the timer; the title is redrawn white, dimmed or
        // not by the container's state, and the flag is cleared.
        if (container->labelColourDirty)
        {
            const auto white = juce::Colours::white;
            container->titleLabel->setColour (juce::Label::textColourId, Palette::dimmedIf (white, container->dimmed));
            container->repaint();
            container->labelColourDirty = false;
        }
        if (container->refreshOnTimer)
            container->refresh();
    }

    // Rules run last each tick, and only those marked dirty since they were last applied.
    applyRules();
}

void Editor::pageSelected (int index)
{
    for (size_t i = 0; i < design->pages.size(); ++i)
        design->pages[i]->setVisible ((int) i == index);
    // The index is kept in the processor so a reopened editor shows the same page.
    processor->currentPage = index;
}

void Editor::showControlEditor (std::vector<ControlEditorEntry> entries)
{
    const EditorMetrics::Scope metricsInForce (metrics);
    std::vector<ControlEditorTarget> targets;
    // Entries without a parameter, or whose id the host state does not know, are dropped; if none
    // is left, show() returns and the overlay stays hidden.
    for (auto& entry : entries)
        if (entry.parameter != nullptr)
            if (auto* host = processor->parameters.getParameter (juce::String (entry.parameter->id)))
                targets.push_back ({ host, entry });

    controlEditorOverlay->show (std::move (targets));
}

void Editor::refreshPresetList()
{
    header->setPresets (presetManager->getFilteredPresets());
    if (auto* selected = presetManager->getSelectedPreset())
        header->presetBrowser->selectPreset (selected, presetManager->getCategories (selected));
}

//==============================================================================
void Editor::refreshRuleInputs()
{
    // Each input is read from the processor and rounded to the nearest integer, so 0.6 gives 1.
    auto valueOf = [this] (int index) { return (int) std::lround (processor->getParameterValue (index)); };

    for (auto* rule : dimmingRules)
    {
        for (auto& condition : rule->conditions)
            condition.currentValue = valueOf (condition.parameterIndex);
        // A rule with no conditions is never marked, so it is never applied; every switch rule is
        // marked.
        if (! rule->conditions.empty())
            rule->dirty = true;
    }
    for (auto* rule : design->getSwitchRules())
    {
        rule->currentValue = valueOf (rule->parameterIndex);
        rule->dirty = true;
    }
    applyRules();
}

void Editor::applyRules()
{
    for (auto* rule : dimmingRules)
        applyDimmingRule (*rule);
    for (auto* rule : design->getSwitchRules())
        applySwitchRule (*rule);
}

void Editor::applyDimmingRule (DimmingRule& rule)
{
    // Taken back before the inputs are read: a value arriving meanwhile marks it for the next tick.
    if (! rule.dirty.exchange (false, std::memory_order_acquire))
        return;

    const bool dimmed = rule.targetsDimmed();
    // Targets with no container are skipped.
    for (const int target : rule.targets)
        if (const auto found = containers.find (target); found != containers.end())
            found->second->setDimmed (dimmed);
}

void Editor::applySwitchRule (SwitchRule& rule)
{
    if (! rule.dirty.exchange (false, std::memory_order_acquire))
        return;

    auto setShown = [this] (const std::vector<int>& group, bool shown) {
        for (const int index : group)
            if (const auto found = containers.find (index); found != containers.end())
                found->second->setVisible (shown);
    };

    // Every group is hidden first, then the chosen one shown, so an index listed in several groups
    // is shown whenever the chosen group holds it; a value outside the groups leaves all hidden.
    for (const auto& group : rule.groups)
        setShown (group, false);
    const int value = rule.currentValue.load (std::memory_order_relaxed);
    if (value >= 0 && value < (int) rule.groups.size())
        setShown (rule.groups[(size_t) value], true);
}

bool Editor::isParameterId (const juce::String& parameterId, int index) const
{
    return processor->parameterIdEquals (parameterId, index);
}

//==============================================================================
juce::Result Editor::failure (const juce::String& fallback) const
{
    // The manager's own error wins over the fallback text.
    return juce::Result::fail (presetManager->lastError.isNotEmpty() ? presetManager->lastError : fallback);
}

void Editor::directorySelected (PresetDirectory* directory)
{
    presetManager->selectedDirectory = directory;
    refreshPresetList();
}

juce::Result Editor::presetSelected (Preset* preset)
{
    presetManager->lastError = {};
    // A load that fails without setting an error counts as success and leaves the browser
    // unchanged; with an error, the result carries it.
    if (! presetManager->loadPreset (preset))
        return presetManager->lastError.isEmpty() ? juce::Result::ok() : failure ({});

    if (auto* selected = presetManager->getSelectedPreset())
        header->presetBrowser->selectPreset (selected, presetManager->getCategories (selected));
    return juce::Result::ok();
}

juce::Result Editor::savePreset (Preset* preset)
{
    if (preset == nullptr)
        return juce::Result::fail ("No preset to save over.");

    // By the preset's file, not its shown name: that is upper-cased, and the file's own name may
    // be one no typed name could be.
    presetManager->lastError = {};
    if (! presetManager->saveOverUserPreset (preset))
        return failure ("The preset could not be saved.");
    return showSavedPreset();
}

juce::Result Editor::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    presetManager->lastError = {};
    if (! presetManager->saveUserPreset (name, std::move (categories)))
        return failure ("The preset could not be saved.");
    return showSavedPreset();
}

juce::Result Editor::showSavedPreset()
{
    header->setPresets (presetManager->getFilteredPresets());
    // The manager has made the file just written the current and selected preset, loaded back
    // from it. Looking it up by name could load another: two files whose names differ only in
    // case list under one name.
    if (auto* selected = presetManager->getSelectedPreset())
        header->presetBrowser->selectPreset (selected, presetManager->getCategories (selected));
    return juce::Result::ok();
}

juce::Result Editor::deletePreset (Preset* preset)
{
    presetManager->lastError = {};
    // After a delete only the filtered list is redrawn; no selection is set again here.
    if (! presetManager->deleteUserPreset (preset))
        return failure ("The preset could not be deleted.");

    header->setPresets (presetManager->getFilteredPresets());
    return juce::Result::ok();
}

void Editor::categoriesChanged (std::vector<juce::String> categories)
{
    presetManager->selectedCategories = std::move (categories);
    refreshPresetList();
}

void Editor::searchTextChanged (juce::String text)
{
    presetManager->searchText = std::move (text);
    refreshPresetList();
}

void Editor::favouritesChanged (Preset* preset)
{
    // The click is stored as it was made, this star on or off, and shown at once on every row
    // of its line.
    if (preset != nullptr)
        presetManager->setFavourite (preset, preset->favourite);
    refreshPresetList();
}

void Editor::randomise()
{
    processor->randomise();
}

void Editor::undo()
{
    // The undo and redo buttons are enabled only once per timer tick, so the check is repeated
    // here.
    if (processor->undoManager.canUndo())
        processor->undoManager.undo();
}

void Editor::redo()
{
    if (processor->undoManager.canRedo())
        processor->undoManager.redo();
}

void Editor::presetBrowserOpened()
{
    // Another instance may have set or cleared stars since the browser was last open.
    presetBrowserClosed();
}

void Editor::presetBrowserClosed()
{
    // Favourites are reloaded before the list is rebuilt, both when the browser opens and when it
    // closes.
    processor->reloadFavourites();
    refreshPresetList();
}
