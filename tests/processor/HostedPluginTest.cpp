#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::File bundle() { return juce::File (BRIMTAL_VST3_BUNDLE); }
} // namespace

TEST (HostedPlugin, LoadsAsAnInstrumentWithOneOutputBus)
{
    juce::String error;
    auto host = HostedPlugin::load (bundle(), 48000.0, 512, error);
    ASSERT_NE (host, nullptr) << error;

    auto& plugin = host->instance();
    EXPECT_EQ (plugin.getName(), "VORKAL Brimtal");
    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);

    juce::PluginDescription description;
    plugin.fillInPluginDescription (description);
    EXPECT_EQ (description.manufacturerName, "VORKAL");
    EXPECT_EQ (description.version, "1.3.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.category, "Instrument|Synth");
}
