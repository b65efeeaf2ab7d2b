// The control editor: the panels show a parameter's value in its own unit (a rate as a period in
// milliseconds, a control's own scale where it has one), write typed values as complete host
// edits that undo in one step, and the overlay lays out one or two panels.

#include "EditorTestSupport.h"
#include "ParameterTestProcessor.h"

#include "engine/parameters/Parameter.h"
#include "juce/TemporaryHome.h"
#include "processor/NimboProcessor.h"
#include "ui/editor/ControlEditorOverlay.h"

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

    // A rate shown as a frequency is edited as one.
    show ("Rate", { "RATE", &rateInHertz });
    EXPECT_EQ (panel.valueEditor->getText(), "8");
    EXPECT_EQ (panel.unitLabel->getText(), "Hz");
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

// On the instrument's own host parameters: a number alone is in the unit shown beside it; a
// text that names another unit or a choice is read as it says; other text changes nothing.
TEST (ControlEditorTypedTexts, ANamedUnitOrChoiceIsReadAsItSays)
{
    TemporaryHome home;
    NimboProcessor instrument;
    auto& state = instrument.parameters;
    auto& list = instrument.kernel->getParameterList();
    Closer closer;
    ControlEditorParameter panel;
    panel.delegate = &closer;
    panel.parameterState = &state;
    panel.setSize (240, 124);

    // The plain value a choice's text stands for, as the parameter shows its values.
    const auto choice = [&] (const char* id, const char* text) {
        const auto* p = list.findParameter (id);
        for (int i = (int) p->minimum; i <= (int) p->maximum; ++i)
            if (p->getText ((float) i) == text)
                return (float) i;
        ADD_FAILURE() << id << " has no choice " << text;
        return 0.0f;
    };

    const struct
    {
        const char* id;
        float start; // plain
        const char* typed;
        float expected; // plain; the start when the text is refused
    } cases[] = {
        { "FilterCutoff", 6000.0f, "2 kHz", 2000.0f },
        { "FilterCutoff", 6000.0f, "1.5kHz", 1500.0f },
        { "FilterCutoff", 6000.0f, "2000", 2000.0f },
        { "FilterCutoff", 6000.0f, "300 Hz", 300.0f },
        { "Glide", 0.0f, "0.5 s", 500.0f },
        { "Glide", 0.0f, "250", 250.0f },
        { "Glide", 0.0f, "250 ms", 250.0f },
        { "AmpDecay", 100.0f, "2.3s", 2300.0f },
        { "LfoFreeRate", 1.0f, "4 Hz", 4.0f },
        { "LfoFreeRate", 1.0f, "125", 8.0f },
        { "ArpeggiatorSyncRate", choice ("ArpeggiatorSyncRate", "1/4"), "1/16", choice ("ArpeggiatorSyncRate", "1/16") },
        { "FmDestination", 0.0f, "Osc 2", 2.0f },
        { "FmDestination", 0.0f, "osc 1", 1.0f },
        { "FmDestination", 1.0f, "Osc 3", 1.0f },
        { "Glide", 100.0f, "fast", 100.0f },
        { "Glide", 100.0f, "s", 100.0f },
    };

    for (const auto& c : cases)
    {
        auto& host = *state.getParameter (c.id);
        const auto nearest = [&host] (float plain) { return host.convertFrom0to1 (host.convertTo0to1 (plain)); };
        host.setValueNotifyingHost (host.convertTo0to1 (c.start));
        panel.setTarget ({ &host, { c.id, list.findParameter (c.id) } });

        panel.valueEditor->setText (c.typed, false);
        const bool refused = c.expected == c.start;
        EXPECT_EQ (panel.commitValue(), ! refused) << c.id << " \"" << c.typed << "\"";
        const float plain = host.convertFrom0to1 (host.getValue());
        EXPECT_NEAR (plain, nearest (c.expected), 1.0e-3f * std::max (1.0f, c.expected)) << c.id << " \"" << c.typed << "\"";
    }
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
