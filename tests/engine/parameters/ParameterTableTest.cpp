/*
 * Checks NimboParameterList, built from a table of 77 entries by index, of which 75 are parameters
 * listed in declaration order. The two left over, Peak at 1 and LfoMeter at 72, are entries
 * without a parameter. It also checks the text of the defaults, the destination choice tables each
 * instance owns, and the sync-rate and whole-number kinds of entry.
 */
#include "engine/parameters/NimboParameterList.h"
#include "engine/parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <thread>

TEST (NimboParameterList, HasTheTableInDeclarationOrder)
{
    NimboParameterList list;
    ASSERT_EQ (list.byIndex.size(), 77u);
    ASSERT_EQ (list.parameters.size(), 75u);
    EXPECT_EQ (list.getParameter (1), nullptr);
    EXPECT_EQ (list.getEntry (1)->id, "Peak");
    EXPECT_EQ (list.getEntry (72)->id, "LfoMeter");

    std::vector<int> order;
    for (auto* p : list.parameters)
        order.push_back (p->index);
    // Declaration order is not index order: 58 and 59 come after 10, the neighbouring pairs from
    // 11 to 22 are swapped, 27 comes before 24, and 26 comes before 25.
    std::vector<int> expected { 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 58, 59, 12, 11, 14, 13, 16, 15, 18, 17, 20, 19, 22, 21, 23, 27, 24, 26, 25, 28, 29, 30 };
    for (int i = 31; i <= 57; ++i)
        expected.push_back (i);
    for (int i = 60; i <= 71; ++i)
        expected.push_back (i);
    for (int i = 73; i <= 76; ++i)
        expected.push_back (i);
    EXPECT_EQ (order, expected);

    int liveEntries = 0;
    for (auto& e : list.byIndex)
        liveEntries += e->liveValueCount;
    EXPECT_EQ (liveEntries, 26); // 24 modulation destinations and the two meters
}

TEST (NimboParameterList, DefaultsShowAsDocumented)
{
    NimboParameterList list;
    const struct
    {
        const char* id;
        const char* text;
    } cases[] = { { "ModWheelDestination1", "VibratoAmount" }, { "EnvelopeDestination1", "FilterCutoff" },
                  { "PressureDestination1", "None" }, { "LfoDestination2", "None" },
                  { "ArpeggiatorSyncRate", "1/16" }, { "LfoSyncRate", "1/2" }, { "VibratoSpeed", "125ms" },
                  { "LfoFreeRate", "1.0s" }, { "Osc1PulseWidth", ".50" }, { "Volume", "-6dB" },
                  { "UnisonTarget", "Osc 1 & 2" }, { "FmDestination", "Osc 1 & 2" }, { "ArpeggiatorRepeat", "1" },
                  { "FilterCutoff", "6000Hz" }, { "AmpSustain", "0.9" } };

    for (const auto& c : cases)
    {
        auto* p = list.findParameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_EQ (p->getText (p->defaultValue), c.text) << c.id;
    }

    // The sync rate's value indexes its list of rates: for the arpeggiator 13 reads 1bar and 15,
    // the last of sixteen, reads 4bars; for the LFO, 0 reads 128bars.
    EXPECT_EQ (list.findParameter ("ArpeggiatorSyncRate")->getText (13.0f), "1bar");
    EXPECT_EQ (list.findParameter ("ArpeggiatorSyncRate")->getText (15.0f), "4bars");
    EXPECT_EQ (list.findParameter ("LfoSyncRate")->getText (0.0f), "128bars");
    EXPECT_EQ (list.findParameter ("UnisonTarget")->getText (1.0f), "Osc 1");
}

TEST (NimboParameterList, DestinationChoicesResolveLfoAmount2)
{
    NimboParameterList list;
    auto* envelope = list.findParameter ("EnvelopeDestination1");
    ASSERT_NE (envelope->destinations, nullptr);
    // The envelope's table has 26 choices, with LfoAmount2 last at 25, which resolves to parameter
    // 76; an LFO's table has 22 choices, so its choice parameter tops out at 21.
    EXPECT_EQ (envelope->destinations->entries.size(), 26u);
    EXPECT_EQ (envelope->destinations->indexOf ("LfoAmount2"), 25);
    EXPECT_EQ (list.findParameter ("LfoAmount2")->index, 76);
    EXPECT_EQ (list.findParameter ("LfoDestination1")->destinations->entries.size(), 22u);
    EXPECT_EQ (list.findParameter ("LfoDestination1")->maximum, 21.0f);
    EXPECT_EQ (envelope->destinations->entries[2].depth, 0.12f); // Pitch
}

TEST (NimboParameterList, EachInstanceOwnsItsDestinationTargets)
{
    // Two instances built on two threads: resolving targets in one never touches the other.
    std::unique_ptr<NimboParameterList> a, b;
    std::thread ta ([&] { a = std::make_unique<NimboParameterList>(); });
    std::thread tb ([&] { b = std::make_unique<NimboParameterList>(); });
    ta.join();
    tb.join();

    auto* tableA = a->findParameter ("ModWheelDestination1")->destinations;
    auto* tableB = b->findParameter ("ModWheelDestination1")->destinations;
    ASSERT_NE (tableA, tableB);
    // Setting a target in A's table leaves B's table and destinationTable (2) unset, so each list
    // resolves targets into its own copy.
    tableA->entries[1].target = a->getParameter (0);
    EXPECT_EQ (tableB->entries[1].target, nullptr);
    EXPECT_EQ (destinationTable (2).entries[1].target, nullptr);
}

TEST (NimboParameterList, KindsOfEntries)
{
    NimboParameterList list;
    for (int index : { 35, 39, 43 }) // octaves ramp between whole numbers
    {
        auto* p = list.getParameter (index);
        EXPECT_NE (p->value->smoother, nullptr);
        EXPECT_TRUE (p->value->roundToInteger);
    }
    auto* arpRate = list.getParameter (25);
    EXPECT_NE (dynamic_cast<SyncRateParameter*> (arpRate), nullptr);
    // The arpeggiator rate offers 16 rates, from 1/64 up to 4.
    EXPECT_EQ (arpRate->values.size(), 16u);
    EXPECT_FLOAT_EQ (arpRate->values.front(), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (arpRate->values.back(), 4.0f);
    // Fifteen parameters are left out when randomising, and there are 24 modulation destinations,
    // the count that the live-value total above adds the two meters to.
    EXPECT_EQ (list.getRandomiseExclusions().size(), 15u);
    EXPECT_EQ (modulationDestinations().size(), 24u);
}
