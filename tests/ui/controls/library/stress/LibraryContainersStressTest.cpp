// The library's blocks, every type code, refreshed and painted on the message thread while a
// host automates all their parameters from another thread and the audio side writes their live
// values from a third. Their listeners may only store values and raise flags: labelled "stress",
// CI runs it under ThreadSanitizer too. No report, no JUCE assertion, and once the threads stop,
// the next refresh shows the values they left.

#include "LibraryControlsTestSupport.h"
#include "juce/MessageLoop.h"

#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/MultibandCompressorContainer.h"
#include "ui/controls/OstrelContainer.h"
#include "ui/controls/QuintelViewContainer.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/SimpleCurveContainer.h"

#include <chrono>
#include <random>
#include <thread>

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
template <typename Container>
Container& find (std::vector<std::unique_ptr<UIContainer>>& blocks)
{
    for (auto& b : blocks)
        if (auto* c = dynamic_cast<Container*> (b.get()))
            return *c;
    throw std::logic_error ("no such block");
}
} // namespace

TEST (LibraryContainerThreads, AutomationAndLiveValuesFromOtherThreadsShowAfterTheNextRefresh)
{
    editortest::setDesignMetrics();
    LibraryRig rig;

    std::vector<std::unique_ptr<UIContainer>> blocks;
    OstrelFiller filler;
    for (const auto& r : everyCode())
    {
        blocks.push_back (rig.make (r));
        ASSERT_NE (blocks.back(), nullptr) << (int) r.type;
        if (auto* panel = dynamic_cast<OstrelContainer*> (blocks.back().get()))
            filler.fill (*panel, { { panel->knobs[0].get(), 2, "Level", { 0.0f, -12.0f, 12.0f, " dB", nullptr, nullptr, 1 } },
                                   { panel->sliders[1].get(), 1, "Scale", { 0.5f, 0.0f, 1.0f, "" } } });
    }

    std::vector<juce::RangedAudioParameter*> automated;
    for (auto* p : rig.processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            automated.push_back (ranged);

    std::vector<std::atomic<float>*> live;
    for (int index : { (int) Level, (int) LowPassFrequency, (int) LowPassResonance, (int) HighPassFrequency, (int) HighPassResonance, (int) Bend,
                       (int) BendMarkers, (int) TablePosition, (int) TableWarp, (int) DynamicsLevel, (int) Meter })
        live.push_back (rig.live (index));
    for (auto [index, count] : { std::pair ((int) CompressorDisplay, 5), std::pair ((int) BandLevels, 6), std::pair ((int) WingDisplay, 4),
                                 std::pair ((int) Step1, 2) })
        for (int k = 0; k < count; ++k)
            live.push_back (rig.live (index) + k);

    std::mt19937 hostRandom (11), audioRandom (13);
    std::uniform_real_distribution<float> hostUnit (0.0f, 1.0f), audioUnit (0.0f, 1.0f);
    const auto host = [&] {
        for (auto* p : automated)
            p->setValueNotifyingHost (hostUnit (hostRandom));
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    };
    const auto audio = [&] {
        for (auto* value : live)
            value->store (audioUnit (audioRandom));
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    };
    controlstest::whileOtherThreadsRun ({ host, audio }, [&] (int round) {
        for (auto& b : blocks)
        {
            tick (*b);
            if (round % 8 == 0)
                editortest::render (*b);
        }
        runMessageLoop (1); // as a host serves its message loop between the ticks
    }, std::chrono::milliseconds (1500), 30);

    runMessageLoop (20);
    for (auto& b : blocks)
        tick (*b);

    auto& curves = find<CurveSequencerContainer> (blocks);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ (curves.grid->steps[(std::size_t) i]->value.load(), rig.plain (Step1 + i)) << i;
        EXPECT_EQ (curves.grid->steps[(std::size_t) i]->shape.load(), (int) rig.plain (Shape1 + i)) << i;
    }

    auto& bend = find<SimpleCurveContainer> (blocks);
    EXPECT_EQ (bend.view->bipolar.load(), rig.plain (BendMode) != 0.0f);
    EXPECT_FALSE (bend.view->dirty.load());
    EXPECT_EQ (bend.view->markers[0], rig.live (BendMarkers)->load());

    auto& sample = find<SampleViewContainer> (blocks);
    EXPECT_FLOAT_EQ (sample.view->window->controls->cursors[0]->position, rig.plain (SampleStart) / 100.0f);
    EXPECT_EQ (sample.loopMode, (int) rig.plain (LoopMode));

    auto& multiband = find<MultibandCompressorContainer> (blocks);
    EXPECT_EQ (multiband.bands[2]->view->barLevel, rig.live (BandLevels)[4].load());

    auto& wings = find<QuintelViewContainer> (blocks);
    EXPECT_EQ (wings.wingOpening[1], rig.live (WingDisplay)[1].load());

    auto& panel = find<OstrelContainer> (blocks);
    EXPECT_EQ (panel.knobs[0]->lookAndFeel.fixedText, OstrelContainer::valueText (-12.0f + 24.0f * rig.plain (OstrelLevel), " dB"));
}

// Blocks of every type code built, attached and destroyed on the message thread while a host
// automates their parameters from another thread, in no fixed order. A block's listeners may call
// into any part of it until they are removed: every listener must go before any part of the block
// (a child, a member its listener reads, the block's own derived part) does.
TEST (LibraryContainerThreads, BlocksGoWhileAnotherThreadAutomatesThem)
{
    editortest::setDesignMetrics();
    LibraryRig rig;

    std::vector<juce::RangedAudioParameter*> automated;
    for (auto* p : rig.processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            automated.push_back (ranged);

    std::mt19937 hostRandom (17);
    std::uniform_real_distribution<float> hostUnit (0.0f, 1.0f);
    std::uniform_int_distribution<std::size_t> anyParameter (0, automated.size() - 1);
    const auto host = [&] {
        for (std::size_t i = 0; i < automated.size(); ++i)
            automated[anyParameter (hostRandom)]->setValueNotifyingHost (hostUnit (hostRandom));
    };

    const auto records = everyCode();
    controlstest::whileOtherThreadsRun ({ host }, [&] (int) {
        for (const auto& r : records)
        {
            auto block = rig.make (r);
            ASSERT_NE (block, nullptr) << (int) r.type;
            tick (*block);
        }
        runMessageLoop (1); // whatever the blocks just gone left in the message queue
    }, std::chrono::milliseconds (1000), 30);
}
