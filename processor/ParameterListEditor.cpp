/*
 * Shows a plain editor listing every parameter of the processor as a row with a name and a
 * control, inside a vertically scrolling viewport. A row sends control changes to its parameter
 * inside host gestures. A row also listens to its parameter, which may change on any thread, by
 * only raising an atomic flag. The editor's 30 Hz timer then has each row redraw on the message
 * thread when its flag was raised.
 */
#include "processor/ParameterListEditor.h"

#include <atomic>

namespace
{
// Also sets the text box height (10 pixels less) and the editor's height limits.
constexpr int rowHeight = 32;
constexpr int nameWidth = 150;
} // namespace

// One parameter's name and control. The control works in the parameter's normalised range and
// shows the parameter's own texts, so every curve and value text stays the parameter's.
class ParameterListEditor::Row : public juce::Component,
                                 private juce::AudioProcessorParameter::Listener
{
public:
    // The listener is removed in the destructor, so the parameter must outlive the row.
    explicit Row (juce::AudioProcessorParameter& p) : parameter (p)
    {
        name.setText (parameter.getName (64), juce::dontSendNotification);
        name.setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (name);

        // A boolean parameter gets the toggle and any other gets the slider; both are members, but
        // only one is added.
        if (parameter.isBoolean())
        {
            toggle.onClick = [this] { edit (toggle.getToggleState() ? 1.0f : 0.0f); };
            addAndMakeVisible (toggle);
        }
        else
        {
            const int steps = parameter.getNumSteps();
            // A discrete parameter with 5 steps gives an interval of 1 / 4 = 0.25, so the slider
            // lands on 0, 0.25, 0.5, 0.75 and 1. A continuous one, or one with a single step, gets
            // interval 0.
            const bool stepped = parameter.isDiscrete() && steps > 1;
            // The text functions first: the text box shows the slider's first value as it is made.
            slider.textFromValueFunction = [this] (double value) { return parameter.getText ((float) value, 0); };
            // getValueForText returns a normalised value, which is what the slider holds.
            slider.valueFromTextFunction = [this] (const juce::String& text) { return (double) parameter.getValueForText (text); };
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 90, rowHeight - 10);
            slider.setRange (0.0, 1.0, stepped ? 1.0 / (steps - 1) : 0.0);
            // A drag holds a single gesture open from start to end; edit sees dragging and opens
            // none of its own.
            slider.onDragStart = [this] { parameter.beginChangeGesture(); dragging = true; };
            slider.onDragEnd = [this] { dragging = false; parameter.endChangeGesture(); };
            slider.onValueChange = [this] { edit ((float) slider.getValue()); };
            addAndMakeVisible (slider);
        }

        show();
        // Listening starts after the first show, which already shows the current value.
        parameter.addListener (this);
    }

    ~Row() override { parameter.removeListener (this); }

    // Message thread: shows the parameter's value when it changed since the last look.
    void showChanges()
    {
        // The exchange reads and clears the flag in one step. A change arriving after it raises
        // the flag again and is shown on the next tick.
        if (changed.exchange (false))
            show();
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (4);
        name.setBounds (area.removeFromLeft (nameWidth));
        area.removeFromLeft (8);
        slider.setBounds (area);
        // Both controls get bounds, since only one is visible; the toggle is square, as wide as
        // the row area is high.
        toggle.setBounds (area.withWidth (area.getHeight()));
    }

private:
    void show()
    {
        const float value = parameter.getValue();
        // dontSendNotification keeps a host change from calling onValueChange, which would send it
        // back as an edit.
        slider.setValue (value, juce::dontSendNotification);
        // The toggle shows on for any value of 0.5 or more.
        toggle.setToggleState (value >= 0.5f, juce::dontSendNotification);
    }

    // A change from the control: one gesture of its own unless a drag holds one open.
    void edit (float value)
    {
        if (! dragging)
            parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (value);
        if (! dragging)
            parameter.endChangeGesture();
    }

    // This can be called on any thread, the audio thread included, so it only sets the atomic
    // flag.
    void parameterValueChanged (int, float) override { changed = true; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    juce::Label name;
    juce::Slider slider;
    juce::ToggleButton toggle;
    bool dragging = false;
    std::atomic<bool> changed { false };
};

ParameterListEditor::ParameterListEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
{
    for (auto* parameter : processor.getParameters())
    {
        // The rows are owned by the vector; the list is only their parent.
        rows.push_back (std::make_unique<Row> (*parameter));
        list.addAndMakeVisible (*rows.back());
    }

    // false: the viewport does not own the list, which is a member.
    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    // At least three rows tall. Ten parameters give 320 pixels, so the editor opens at min(400,
    // 320) = 320 high, and it can never be made taller than the whole list.
    const int listHeight = juce::jmax (3, (int) rows.size()) * rowHeight;
    setResizable (true, false);
    setResizeLimits (320, 3 * rowHeight, 1600, listHeight);
    setSize (460, juce::jmin (400, listHeight));
    startTimerHz (30);
}

ParameterListEditor::~ParameterListEditor() = default;

void ParameterListEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void ParameterListEditor::resized()
{
    viewport.setBounds (getLocalBounds());
    // The width without the vertical scroll bar, so rows never sit under it.
    const int width = viewport.getMaximumVisibleWidth();
    list.setSize (width, (int) rows.size() * rowHeight);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, (int) i * rowHeight, width, rowHeight);
}

void ParameterListEditor::timerCallback()
{
    // Only rows whose flag was raised redraw.
    for (auto& row : rows)
        row->showChanges();
}
