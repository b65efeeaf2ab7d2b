#pragma once

// The instrument's editor design: a 1200 x 540 window scalable from 0.5 to 1.2 times, three
// pages ("GENERAL", "OSCILLATORS", "FILTER / MOD") of twelve coloured sections, 68 control
// records that together reach every host parameter once, four dimming rules, two switch rules,
// seven preset categories, the product logo and the pack information in the browser.

#include "ui/editor/Page.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"

class NimboDesign : public PluginDesign
{
public:
    NimboDesign();
    ~NimboDesign() override;

    std::vector<DimmingRule*> getDimmingRules() override;
    std::vector<SwitchRule*> getSwitchRules() override;
    std::vector<Page*> createPages() override;
    std::map<int, ControlDescriptor> createControls() override;
    const juce::XmlElement* getLogoDrawable() override;
    std::vector<juce::String> getPresetCategories() override;
    bool showsPackInfo() override { return true; }

    std::unique_ptr<juce::XmlElement> logoSvg;

    Section* outputSection = nullptr;
    Section* voiceSection = nullptr;
    Section* unisonSection = nullptr;
    Section* modulationSection = nullptr;
    Section* arpeggiatorSection = nullptr;
    Section* osc1Section = nullptr;
    Section* osc2Section = nullptr;
    Section* fmSection = nullptr;
    Section* adsrSection = nullptr;
    Section* filterSection = nullptr;
    Section* envelopeSection = nullptr;
    Section* lfoSection = nullptr;

    Page* generalPage = nullptr;
    Page* oscillatorsPage = nullptr;
    Page* filterModPage = nullptr;

    std::unique_ptr<DimmingRule> unisonRule;
    std::unique_ptr<DimmingRule> arpeggiatorRule;
    std::unique_ptr<DimmingRule> filterRule;
    std::unique_ptr<DimmingRule> lfoOffsetRule;
    std::unique_ptr<SwitchRule> arpeggiatorRateSwitch;
    std::unique_ptr<SwitchRule> lfoRateSwitch;

private:
    std::vector<std::unique_ptr<Section>> sections; // creation order
    std::vector<std::unique_ptr<Page>> ownedPages;  // display order
};
