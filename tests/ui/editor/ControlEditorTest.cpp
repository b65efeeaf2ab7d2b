// The control editor: the panels show a parameter's value in its own unit (a rate as a period in
// milliseconds, a control's own scale where it has one), write typed values as complete host
// edits that undo in one step, and the overlay lays out one or two panels.

#include "EditorTestSupport.h"
#include "ParameterTestProcessor.h"

#include "engine/parameters/Parameter.h"
#include "juce/ScopedLocale.h"
#include "juce/TemporaryHome.h"
#include "processor/HostParameterLayout.h"
#include "processor/NimboProcessor.h"
#include "ui/editor/ControlEditorOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace editortest;
using R = juce::Rectangle<int>;

namespace
{
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCount() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++values; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    juce::AudioProcessorParameter& parameter;
    int values = 0, begun = 0, ended = 0;
};

juce::AudioProcessorValueTreeState::ParameterLayout layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (std::make_unique<juce::AudioParameterFloat> ("Rate", "Rate", juce::NormalisableRange<float> (0.25f, 40.0f), 4.0f));
    l.add (std::make_unique<juce::AudioParameterFloat> ("Level", "Level", juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));
    l.add (std::make_unique<juce::AudioParameterInt> ("Voices", "Voices", 1, 7, 1));
    return l;
}

// A closing overlay records that it was asked to close.
struct Closer : ControlEditorParameterDelegate
{
    void closeControlEditor() override { ++closed; }
    int closed = 0;
};

class ControlEditor : public EditorTest
{
protected:
    ControlEditor()
        : host (layout()),
          rate (0, "Rate", ParameterSpec (0.25f, 40.0f, unitRate), 8.0f, 0),
          rateInHertz (1, "Rate", ParameterSpec (0.25f, 40.0f, unitRate, { flagRateInHertz }), 8.0f, 0),
          level (2, "Level", ParameterSpec (0.0f, 1.0f, unitPlain), 0.5f, 0),
          voices (3, "Voices", 1.0f, 7.0f, 1.0f)
    {
        panel.delegate = &closer;
        panel.parameterState = &host.state;
        panel.setSize (240, 124);
    }

    juce::RangedAudioParameter& hostParameter (const char* id) { return *host.state.getParameter (id); }
    float plain (const char* id) { return hostParameter (id).convertFrom0to1 (hostParameter (id).getValue()); }

    void show (const char* id, ControlEditorEntry entry) { panel.setTarget ({ &hostParameter (id), std::move (entry) }); }

    // Types `text` as the value and confirms it.
    bool type (const juce::String& text)
    {
        panel.valueEditor->setText (text, false);
        return panel.commitValue();
    }

    ParameterTestProcessor host;
    Parameter rate, rateInHertz, level, voices;
    Closer closer;
    ControlEditorParameter panel;
};
} // namespace

TEST_F (ControlEditor, ARateShowsAsAPeriodAndTypedPeriodsBecomeRates)
{
    show ("Rate", { "RATE", &rate });
    EXPECT_EQ (panel.nameLabel->getText(), "RATE");
    EXPECT_EQ (panel.valueEditor->getText(), "250");
    EXPECT_EQ (panel.unitLabel->getText(), "ms");

    EXPECT_TRUE (type ("500"));
    EXPECT_FLOAT_EQ (plain ("Rate"), 2.0f);
    EXPECT_EQ (closer.closed, 1);

    // 0 ms is an infinite rate: the top of the range. A text that starts with a number counts.
    EXPECT_TRUE (type ("0"));
    EXPECT_FLOAT_EQ (plain ("Rate"), 40.0f);
    EXPECT_TRUE (type (" 125 ms"));
    EXPECT_FLOAT_EQ (plain ("Rate"), 8.0f);

    // A rate shown as a frequency is edited as one, and a period typed for it is one, in the
    // control editor as in a host's field.
    show ("Rate", { "RATE", &rateInHertz });
    EXPECT_EQ (panel.valueEditor->getText(), "8");
    EXPECT_EQ (panel.unitLabel->getText(), "Hz");
    EXPECT_TRUE (type ("2 s"));
    EXPECT_FLOAT_EQ (plain ("Rate"), 0.5f);
    const auto asHostSees = HostParameterLayout::createParameter (rateInHertz);
    EXPECT_FLOAT_EQ (asHostSees->convertFrom0to1 (asHostSees->getValueForText ("2 s")), 0.5f);
}

// Text without a number changes nothing and keeps the panel open; a typed value is one host
// gesture and one undo step; the value the parameter holds is not sent again.
TEST_F (ControlEditor, TypedValuesAreCompleteEditsAndTextWithoutANumberIsRefused)
{
    show ("Level", { "LEVEL", &level });
    EXPECT_EQ (panel.valueEditor->getText(), "0.25");
    GestureCount gestures (hostParameter ("Level"));

    for (const char* junk : { "", "abc", "-", "nan", "inf", ".e5" })
    {
        EXPECT_FALSE (type (junk)) << "'" << junk << "'";
        EXPECT_EQ (plain ("Level"), 0.25f);
    }
    EXPECT_EQ (gestures.values + gestures.begun + closer.closed, 0);

    EXPECT_TRUE (type ("0.25"));
    EXPECT_EQ (gestures.values + gestures.begun, 0) << "the value it holds is not sent";

    host.state.copyState();
    host.undoManager.clearUndoHistory();
    EXPECT_TRUE (type ("0.75"));
    EXPECT_FLOAT_EQ (plain ("Level"), 0.75f);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    host.state.copyState();
    ASSERT_TRUE (host.undoManager.canUndo());
    host.undoManager.undo();
    EXPECT_FLOAT_EQ (plain ("Level"), 0.25f);

    // Out of range lands on the nearer end; an integer takes the nearest whole number.
    EXPECT_TRUE (type ("7"));
    EXPECT_FLOAT_EQ (plain ("Level"), 1.0f);
    show ("Voices", { "VOICES", &voices });
    EXPECT_TRUE (type ("3.6"));
    EXPECT_EQ (plain ("Voices"), 4.0f);
}

TEST_F (ControlEditor, DefaultsAndACustomScale)
{
    show ("Level", { "LEVEL", &level });
    panel.resetToDefault();
    EXPECT_FLOAT_EQ (plain ("Level"), 0.5f);

    // A scale of 0 to 100 for a parameter of 0 to 1, without converters.
    show ("Level", { "DEPTH", &level, 0.1f, "pct", 0.0f, 100.0f, nullptr, nullptr });
    EXPECT_EQ (panel.valueEditor->getText(), "50");
    EXPECT_EQ (panel.unitLabel->getText(), "pct");
    EXPECT_TRUE (type ("25"));
    EXPECT_FLOAT_EQ (plain ("Level"), 0.25f);
    panel.resetToDefault();
    EXPECT_FLOAT_EQ (plain ("Level"), 0.1f);

    // With converters the control's own mapping decides.
    const ControlEditorEntry::Converter twice = [] (float, float, float* v, int) { *v *= 2.0f; };
    const ControlEditorEntry::Converter half = [] (float, float, float* v, int) { *v *= 0.5f; };
    show ("Level", { "DEPTH", &level, 0.0f, "", 0.0f, 1.0f, half, twice });
    EXPECT_EQ (panel.valueEditor->getText(), "0.2");
    EXPECT_EQ (panel.unitLabel->getText(), "") << "no unit of its own and none for a plain value";
    EXPECT_TRUE (type ("1"));
    EXPECT_FLOAT_EQ (plain ("Level"), 0.5f);
}

namespace
{
// The control editor on the instrument's own host parameters.
class ControlEditorTypedTexts : public ::testing::Test
{
protected:
    ControlEditorTypedTexts()
    {
        panel.delegate = &closer;
        panel.parameterState = &state;
        panel.setSize (240, 124);
    }

    juce::RangedAudioParameter& host (const char* id) { return *state.getParameter (id); }
    const Parameter* parameter (const char* id) { return list.findParameter (id); }
    static float plain (const juce::RangedAudioParameter& h) { return h.convertFrom0to1 (h.getValue()); }

    void open (juce::RangedAudioParameter& h, float plainValue)
    {
        h.setValueNotifyingHost (h.convertTo0to1 (plainValue));
        panel.setTarget ({ &h, { h.paramID, list.findParameter (h.paramID.toStdString()) } });
    }

    // The plain value a choice's text stands for, as the parameter shows its values.
    float choice (const char* id, const char* text)
    {
        const auto* p = parameter (id);
        for (int i = (int) p->minimum; i <= (int) p->maximum; ++i)
            if (p->getText ((float) i) == text)
                return (float) i;
        ADD_FAILURE() << id << " has no choice " << text;
        return 0.0f;
    }

    TemporaryHome home;
    NimboProcessor instrument;
    juce::AudioProcessorValueTreeState& state = instrument.parameters;
    ParameterList& list = instrument.kernel->getParameterList();
    Closer closer;
    ControlEditorParameter panel;
};
} // namespace

// A number alone is in the unit shown beside it; a text that names its unit, with k or m before
// it, or a choice is read as it says; anything else changes nothing. The control editor and a
// host's getValueForText read alike. One row per form.
TEST_F (ControlEditorTypedTexts, ReadAsMeantOrRefusedAlikeByTheEditorAndTheHost)
{
    constexpr float refused = std::numeric_limits<float>::quiet_NaN();
    const std::string zeros (400, '0');
    const float lfoHalf = choice ("LfoSyncRate", "1/2");
    const float arpQuarter = choice ("ArpeggiatorSyncRate", "1/4");
    const struct
    {
        const char* id;
        float start; // plain
        std::string typed;
        float expected; // plain, or refused: the start is kept
    } cases[] = {
        // A number alone, in the unit shown; either decimal mark; an exponent.
        { "FilterCutoff", 6000.0f, "2000", 2000.0f },
        { "Glide", 0.0f, "250", 250.0f },
        { "AmpSustain", 0.85f, "0,25", 0.25f },
        { "FilterCutoff", 6000.0f, "1.5e3", 1500.0f },
        { "LfoFreeRate", 1.0f, "125", 8.0f },
        // A comma before other than three digits, or after a whole part of zero, is a decimal mark.
        { "AmpSustain", 0.85f, "0,125", 0.125f },
        { "Glide", 0.0f, "2,25 s", 2250.0f },
        { "Glide", 0.0f, "1,0005 s", 1000.5f },
        { "FilterCutoff", 6000.0f, "1,000e3", 1000.0f },
        // k and m, with or without a space, with or without a unit; units in any case.
        { "FilterCutoff", 6000.0f, "2k", 2000.0f },
        { "FilterCutoff", 6000.0f, "1,5 k", 1500.0f },
        { "FilterCutoff", 6000.0f, "2 kHz", 2000.0f },
        { "FilterCutoff", 6000.0f, "1.5KHZ", 1500.0f },
        { "FilterCutoff", 6000.0f, "300 Hz", 300.0f },
        { "Glide", 0.0f, "250 ms", 250.0f },
        { "Glide", 0.0f, "0,5 s", 500.0f },
        { "AmpDecay", 100.0f, "2.3s", 2300.0f },
        { "MasterDetune", 0.0f, "-25 %", -25.0f },
        { "Volume", -6.0f, "-12dB", -12.0f },
        // A no-break space before the unit, as number formats write it, and other spaces.
        { "Glide", 0.0f, "250\u00a0ms", 250.0f },
        { "FilterCutoff", 6000.0f, "2\u202fkHz", 2000.0f },
        { "Volume", -6.0f, "\u2009-3\u00a0dB\u3000", -3.0f },
        { "LfoSyncRate", lfoHalf, "4\u00a0bars", choice ("LfoSyncRate", "4bars") },
        // A rate takes a frequency or a period; a period of 0 or less is the fastest rate.
        { "LfoFreeRate", 1.0f, "4 Hz", 4.0f },
        { "LfoFreeRate", 1.0f, "500 ms", 2.0f },
        { "LfoFreeRate", 1.0f, "-0", 40.0f },
        { "LfoFreeRate", 1.0f, "-5", 40.0f },
        { "LfoFreeRate", 1.0f, "-5 Hz", 0.015625f },
        // Any number of digits: the nearest value, or the end it overflows toward.
        { "FilterCutoff", 6000.0f, "1" + zeros + "e-1", 20000.0f },
        { "Glide", 100.0f, "-1" + zeros, 0.0f },
        { "AmpSustain", 0.85f, "0." + zeros + "1", 0.0f },
        { "AmpSustain", 0.85f, "0.25" + zeros + "1", 0.25f },
        // Choices by their texts, in any case.
        { "ArpeggiatorSyncRate", choice ("ArpeggiatorSyncRate", "1/4"), "1/16", choice ("ArpeggiatorSyncRate", "1/16") },
        { "FmDestination", 0.0f, "osc 2", 2.0f },
        { "FmDestination", 0.0f, "OSC 2", 2.0f },
        { "FilterState", 1.0f, "off", 0.0f },
        { "FilterState", 0.0f, "Yes", 1.0f },
        { "LfoSyncRate", lfoHalf, "4 bars", choice ("LfoSyncRate", "4bars") },
        { "LfoSyncRate", lfoHalf, "1 BAR", choice ("LfoSyncRate", "1bar") },
        { "ArpeggiatorSyncRate", arpQuarter, "2Bars", choice ("ArpeggiatorSyncRate", "2bars") },
        // A choice and a switch also take their plain values.
        { "FmDestination", 0.0f, "2", 2.0f },
        { "FilterState", 0.0f, "1", 1.0f },
        { "Retrigger", 1.0f, "0", 0.0f },
        // A unit of another kind, one a parameter's unit does not admit, or a prefix without a
        // frequency or a time.
        { "Glide", 100.0f, "2 kHz", refused },
        { "AmpDecay", 100.0f, "100 Hz", refused },
        { "FilterCutoff", 6000.0f, "5 ms", refused },
        { "AmpSustain", 0.85f, "25%", refused },
        { "MasterDetune", 0.0f, "5 dB", refused },
        { "Volume", -6.0f, "-1k", refused },
        { "FilterCutoff", 6000.0f, "2 MHz", refused },
        // Anything else.
        { "Glide", 100.0f, "5 fast", refused },
        { "Glide", 100.0f, "1 2", refused },
        { "Glide", 100.0f, "1,000.5", refused },
        // A comma that may separate thousands: 1,000 may be a thousand or one.
        { "FilterCutoff", 6000.0f, "1,000", refused },
        { "FilterCutoff", 6000.0f, "1,000 Hz", refused },
        { "FilterCutoff", 6000.0f, "12,500", refused },
        { "FilterCutoff", 6000.0f, "1,000k", refused },
        { "Volume", -6.0f, "-1,000 dB", refused },
        { "Glide", 100.0f, "-", refused },
        { "Glide", 100.0f, "s", refused },
        { "Glide", 100.0f, "inf", refused },
        { "Glide", 100.0f, "", refused },
        { "FmDestination", 1.0f, "Osc 3", refused },
        // A note value takes only the texts it shows: a number is no place in its list.
        { "LfoSyncRate", lfoHalf, "2", refused },
        { "LfoSyncRate", lfoHalf, "1", refused },
        { "LfoSyncRate", lfoHalf, "16", refused },
        { "ArpeggiatorSyncRate", arpQuarter, "16", refused },
        { "ArpeggiatorSyncRate", arpQuarter, "0.5", refused },
        { "ArpeggiatorSyncRate", arpQuarter, "4 bar", refused },
    };

    for (const auto& c : cases)
    {
        auto& h = host (c.id);
        const auto trace = juce::String (c.id) + " \"" + juce::String (c.typed).substring (0, 40) + "\"";
        SCOPED_TRACE (trace.toStdString());
        const bool isRefused = std::isnan (c.expected);
        const float expected = h.convertTo0to1 (isRefused ? c.start : c.expected);

        open (h, c.start);
        const float start = h.getValue();
        EXPECT_NEAR (h.getValueForText (c.typed), isRefused ? start : expected, 1.0e-4f) << "the host's reading";

        panel.valueEditor->setText (c.typed, false);
        EXPECT_EQ (panel.commitValue(), ! isRefused);
        EXPECT_NEAR (h.getValue(), expected, 1.0e-4f) << "the control editor's reading: " << plain (h);
    }
}

// Every text the instrument shows for a value, the host's and the control editor's own, reads back
// in the control editor: the editor's to that value, the host's as itself. Alike in the C locale,
// in one with a decimal comma that a host may set, and in a Turkish one, whose case mapping turns
// i into İ and I into ı: numbers show with a point, and a switch shows its own word.
TEST_F (ControlEditorTypedTexts, EveryShownTextReadsBackInAnyLocale)
{
    std::vector<juce::String> textsInC;
    for (const char* locale : { "C", "de_DE.UTF-8", "tr_TR.UTF-8" })
    {
        SCOPED_TRACE (locale);
        const ScopedLocale inForce (locale);
        ASSERT_TRUE (inForce.isSet()) << "neither installed nor made with localedef";

        std::vector<juce::String> texts;
        for (const auto* p : list.parameters)
        {
            auto& h = host (p->id.c_str());
            SCOPED_TRACE (p->id);
            const int steps = std::min (h.getNumSteps() - 1, 50);
            for (int s = 0; s <= steps; ++s)
            {
                const float value = (float) s / (float) steps;
                open (h, h.convertFrom0to1 (value));
                const float shown = h.getValue();
                const auto hostText = h.getText (shown, 1024);

                // The editor's own text has six significant digits.
                const auto editorText = panel.valueEditor->getText();
                texts.insert (texts.end(), { hostText, editorText });
                if (p->unit == unitOnOff)
                {
                    EXPECT_EQ (editorText, hostText) << "a switch shows its word";
                }
                h.setValueNotifyingHost (shown < 0.5f ? 1.0f : 0.0f);
                panel.valueEditor->setText (editorText, false);
                EXPECT_TRUE (panel.commitValue()) << editorText;
                EXPECT_NEAR (plain (h), h.convertFrom0to1 (shown), 1.0e-5f * std::max (1.0f, std::abs (h.convertFrom0to1 (shown))))
                    << "\"" << editorText << "\"";

                // The host's text is rounded for display: it reads back to a value that shows it.
                h.setValueNotifyingHost (shown < 0.5f ? 1.0f : 0.0f);
                panel.valueEditor->setText (hostText, false);
                EXPECT_TRUE (panel.commitValue()) << hostText;
                EXPECT_EQ (h.getText (h.getValue(), 1024), hostText);
            }
        }

        if (textsInC.empty())
            textsInC = texts;
        ASSERT_EQ (texts.size(), textsInC.size());
        const auto [here, inC] = std::mismatch (texts.begin(), texts.end(), textsInC.begin());
        EXPECT_TRUE (here == texts.end()) << "\"" << *here << "\" where the C locale shows \"" << *inC << "\"";
    }
}

// Every text a host shows for a parameter, handed back as typed, reads back as itself: at each of a
// curved parameter's 1001 host values, each step of a stepped one, and 1001 values of a linear one.
TEST_F (ControlEditorTypedTexts, EveryTextTheHostShowsReadsBackAsItself)
{
    int texts = 0;
    juce::StringArray failures;
    for (const auto* p : list.parameters)
    {
        auto& h = host (p->id.c_str());
        const int steps = std::min (h.getNumSteps() - 1, 1000);
        for (int s = 0; s <= steps; ++s)
        {
            const float value = h.convertTo0to1 (h.convertFrom0to1 ((float) s / (float) steps)); // a value the host holds
            const auto text = h.getText (value, 1024);
            const auto again = h.getText (h.getValueForText (text), 1024);
            ++texts;
            if (again != text)
                failures.add (juce::String (p->id) + ": \"" + text + "\" reads back as \"" + again + "\"");
        }
    }
    EXPECT_GT (texts, 30000);
    EXPECT_TRUE (failures.isEmpty()) << failures.size() << " of " << texts << ", such as\n"
                                     << failures.joinIntoString ("\n").substring (0, 2000);
}

TEST (ControlEditorUnits, FollowTheParametersUnitKind)
{
    const struct
    {
        int unit, flags;
        const char* text;
    } cases[] = { { 0, 0, "" },    { 1, 0, "" },   { 2, 0, "" },   { 3, 0, "%" },     { 4, 0, "s" },  { 5, 0, "ms" },
                  { 6, 0, "\xc2\xb0" }, { 7, 0, "ms" }, { 7, flagRateInHertz, "Hz" }, { 8, 0, "Hz" }, { 9, 0, "st" },
                  { 10, 0, "dB" }, { 11, 0, "\xc2\xb0" }, { 12, 0, "" }, { 42, 0, "" } };
    ControlEditorParameter panel;
    EXPECT_EQ (panel.unitSuffix(), "");
    for (const auto& c : cases)
    {
        ParameterSpec definition (0.0f, 1.0f, c.unit);
        definition.flags = c.flags;
        Parameter parameter (0, "P", definition, 0.0f, 0);
        panel.parameter = &parameter;
        EXPECT_EQ (panel.unitSuffix(), juce::String::fromUTF8 (c.text)) << "unit " << c.unit;
    }
    panel.parameter = nullptr;
}

// The overlay in the editor's overlay area at the design size.
TEST_F (ControlEditor, TheOverlayShowsOnePanelPerParameterAndClosesOnAPressOutside)
{
    ControlEditorOverlay overlay (&host.state);
    overlay.setBounds (0, 0, 1200, 412);
    overlay.show ({});
    EXPECT_FALSE (overlay.isVisible()) << "nothing to edit";

    const auto target = [this] (const char* id, Parameter& p) { return ControlEditorTarget { &hostParameter (id), { id, &p } }; };
    overlay.show ({ target ("Level", level) });
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.panelArea, R (480, 144, 240, 124));
    auto& first = *overlay.panels[0];
    EXPECT_EQ (first.getBounds(), R (480, 144, 240, 124));
    EXPECT_TRUE (first.isVisible());
    EXPECT_FALSE (overlay.panels[1]->isVisible());
    EXPECT_EQ (first.nameLabel->getBounds(), R (0, 0, 240, 41));
    EXPECT_EQ (first.valueEditor->getBounds(), R (4, 45, 116, 33));
    EXPECT_EQ (first.unitLabel->getBounds(), R (124, 45, 36, 33));
    EXPECT_EQ (first.okButton->getBounds(), R (164, 45, 72, 33));
    EXPECT_EQ (first.defaultButton->getBounds(), R (4, 86, 232, 33));
    EXPECT_EQ (first.okButton->getButtonText(), "OK");
    EXPECT_EQ (first.defaultButton->getButtonText(), "Set to default value");

    // Three parameters: the first two, side by side, the first on the left.
    overlay.show ({ target ("Rate", rate), target ("Level", level), target ("Voices", voices) });
    EXPECT_EQ (overlay.targets.size(), 2u);
    EXPECT_EQ (overlay.panelArea, R (240, 144, 720, 124));
    EXPECT_EQ (overlay.panels[0]->getBounds(), R (240, 144, 360, 124));
    EXPECT_EQ (overlay.panels[1]->getBounds(), R (600, 144, 360, 124));
    EXPECT_EQ (overlay.panels[0]->nameLabel->getText(), "Rate");
    EXPECT_EQ (overlay.panels[1]->nameLabel->getText(), "Level");
    EXPECT_TRUE (overlay.panels[1]->isVisible());

    const auto image = render (overlay);
    EXPECT_TRUE (savePng (image, "editor/control-editor-two-panels.png"));
    EXPECT_TRUE (pixelNear (image, 245, 146, juce::Colour (0xff003d52), 2));
    EXPECT_TRUE (pixelNear (image, 100, 100, juce::Colour (0xff1d1d1d), 0)) << "nothing drawn outside the panel";

    // A press inside the panel keeps it; one outside closes it and changes nothing.
    overlay.mouseDown (mouseEvent (overlay, { 300.0f, 150.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (overlay.isVisible());
    overlay.mouseDown (mouseEvent (overlay, { 100.0f, 100.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (plain ("Level"), 0.25f);
}
