// Blocks of every kind the instrument shows, refreshed and painted on the message thread while a
// host automates their parameters from another thread and the audio thread publishes live values.
// Labelled "stress": CI runs it under ThreadSanitizer too. No report, no JUCE assertion, and once
// the threads stop, the next refresh shows the values they left.

#include "ControlsTestSupport.h"
#include "juce/MessageLoop.h"

#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/XYMidiContainer.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace controlstest;
using namespace ParameterIndex;

TEST (ContainerThreads, AutomationFromOtherThreadsShowsAfterTheNextRefresh)
{
    editortest::setDesignMetrics();
    Rig rig;
    // The audio lambda below calls processBlock with a 2-channel, 128-sample buffer, so the
    // processor is prepared for that block size at 48 kHz before any thread starts.
    rig.processor->prepareToPlay (48000.0, 128);

    // Pairs a block with the parameter indices the host thread moves for it; an empty list, as for
    // the peak meter and LED, means the host thread never writes that block's parameters.
    struct Block
    {
        std::unique_ptr<UIContainer> block;
        std::vector<int> automated;
    };
    std::vector<Block> blocks;
    // ASSERT_NE returns only from this lambda, so a null block fails the test and is not stored.
    const auto add = [&] (std::unique_ptr<UIContainer> block, std::vector<int> automated) {
        ASSERT_NE (block, nullptr);
        blocks.push_back ({ std::move (block), std::move (automated) });
    };
    add (rig.make (VibratoAmount, "Amount", ContainerType::Knob, { Peak }), { VibratoAmount });
    add (rig.make (Osc1SquareGain, "Square", ContainerType::Slider, {}, {}, { 0, 0, 70, 200 }), { Osc1SquareGain });
    add (rig.make (Retrigger, "Retrig", ContainerType::OnOff), { Retrigger });
    add (rig.make (ArpeggiatorPlayMode, "Mode", ContainerType::Radio, {}, { "Normal", "Up", "Down", "Up/Down", "Random" }), { ArpeggiatorPlayMode });
    add (rig.make (LfoDestination1, "Target", ContainerType::DropdownList, {}, rig.parameter (LfoDestination1)->labels), { LfoDestination1 });
    add (rig.make (FilterCutoff, "", ContainerType::Filter, { FilterResonance }, {}, { 0, 0, 240, 160 }), { FilterCutoff, FilterResonance });
    add (rig.make (Osc1PulseWidth, "", ContainerType::XYMidi, { Osc2Waveform, DoubleFilter }, {}, { 0, 0, 200, 160 }),
         { Osc1PulseWidth, Osc2Waveform, DoubleFilter });
    add (rig.make (Peak, "", ContainerType::PeakMeter, {}, {}, { 0, 0, 40, 160 }), {});
    add (rig.make (LfoMeter, "", ContainerType::LED, {}, {}, { 0, 0, 40, 40 }), {});
    // Of the ADSR's five parameters, only AmpAttack and AmpSustain are automated.
    add (rig.make (AmpAttack, "", ContainerType::ADSR, { AmpDecay, AmpSustain, AmpRelease, VelocityAmpLevel }, {}, { 0, 0, 400, 200 }),
         { AmpAttack, AmpSustain });

    // One flat list of every automated host parameter; the host thread sets all of them on each
    // call.
    std::vector<juce::RangedAudioParameter*> automated;
    for (auto& b : blocks)
        for (int index : b.automated)
            automated.push_back (&rig.host (index));

    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    // One note-on at sample 0: the first processBlock starts the note, and the audio lambda then
    // clears the buffer so later blocks get no new events.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    // Each call sets every listed parameter to a random normalised value in [0, 1] from the host
    // thread; only this lambda uses `random`.
    const auto host = [&] {
        for (auto* p : automated)
            p->setValueNotifyingHost (unit (random));
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    };
    const auto audio = [&] {
        rig.processor->processBlock (buffer, midi);
        midi.clear();
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    };
    // Every round ticks each block. Rounds 0, 10, 20 and so on also paint them, and rounds 0, 25,
    // 50 and so on also toggle the switch.
    whileOtherThreadsRun ({ host, audio }, [&] (int round) {
        for (auto& b : blocks)
        {
            tick (*b.block);
            if (round % 10 == 0)
                editortest::render (*b.block);
        }
        if (round % 25 == 0)
            dynamic_cast<OnOffContainer&> (*blocks[2].block).toggle(); // the user clicks meanwhile
        runMessageLoop (1); // as a host serves its message loop between the ticks
    });

    // The last values the host left are what the next refresh shows.
    runMessageLoop (20);
    for (auto& b : blocks)
        tick (*b.block);
    EXPECT_NEAR (dynamic_cast<SliderContainer&> (*blocks[1].block).slider->getValue(), rig.plain (Osc1SquareGain), 0.01);
    EXPECT_EQ (dynamic_cast<OnOffContainer&> (*blocks[2].block).button->getToggleState(), rig.plain (Retrigger) != 0.0f);
    auto& radio = dynamic_cast<RadioContainer&> (*blocks[3].block);
    // The plain play-mode value, 0 to 4, indexes the five radio buttons in the order of their
    // labels.
    EXPECT_TRUE (radio.buttons[(std::size_t) rig.plain (ArpeggiatorPlayMode)]->getToggleState());
    auto& list = dynamic_cast<DropdownListContainer&> (*blocks[4].block);
    EXPECT_EQ (list.valueLabel->getText(), list.items[(int) rig.plain (LfoDestination1)]);
    auto& pad = dynamic_cast<FilterContainer&> (*blocks[5].block);
    // The final tick must leave the filter view with no pending redraw.
    EXPECT_FALSE (pad.view->dirty);
    EXPECT_EQ (dynamic_cast<XYMidiContainer&> (*blocks[6].block).view->hold.load(), rig.plain (DoubleFilter) != 0.0f);
}
