/*
 * Edits one parameter in a panel of the control editor. setTarget turns the host parameter's plain
 * value into the text shown (a period, a point on a custom scale, a list entry or switch word, or
 * a number) and fills the labels. commitValue reads the typed text back through readTypedValue,
 * which undoes those conversions, and setPlainValue clamps the result and writes it as one edit.
 * Both commit and reset end with close(), which leaves hiding the overlay to the delegate.
 */
#include "ui/editor/ControlEditorParameter.h"

#include "engine/parameters/NumberText.h"
#include "engine/parameters/Parameter.h"
#include "presets/LetterCase.h"
#include "processor/HostParameterLayout.h"
#include "processor/TypedValue.h"
#include "ui/controls/ClickEdit.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

namespace
{
const juce::Colour panelButtonColour = Palette::background.brighter (0.04f); // 0xff252525
} // namespace

ControlEditorParameter::ControlEditorParameter()
    : nameLabel (std::make_unique<juce::Label>()),
      valueEditor (std::make_unique<juce::TextEditor>()),
      unitLabel (std::make_unique<juce::Label>()),
      okButton (std::make_unique<juce::TextButton> ("OK")),
      defaultButton (std::make_unique<juce::TextButton> ("Set to default value"))
{
    nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType (juce::Justification::centred);

    valueEditor->setMultiLine (false);
    valueEditor->setLookAndFeel (&lookAndFeel);
    valueEditor->setColour (juce::TextEditor::backgroundColourId, panelButtonColour);
    valueEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    valueEditor->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // Selecting all on focus and committing on Return let a typed value replace the shown one and
    // be confirmed without the mouse.
    valueEditor->setSelectAllWhenFocused (true);
    valueEditor->onReturnKey = [this] { commitValue(); };

    unitLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    unitLabel->setJustificationType (juce::Justification::left);
    // The labels keep the fonts resized() gives them (the preset look-and-feel would size label
    // text by the label's height).

    const std::pair<juce::TextButton*, juce::Colour> buttons[] = { { okButton.get(), Palette::accent },
                                                                     { defaultButton.get(), juce::Colour (0xff808080) } };
    for (const auto& [button, outline] : buttons)
    {
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, panelButtonColour);
        button->setColour (juce::TextButton::textColourOnId, outline);
        button->setColour (juce::TextButton::buttonOnColourId, Palette::background);
    }
    okButton->onClick = [this] { commitValue(); };
    defaultButton->onClick = [this] { resetToDefault(); };

    for (juce::Component* child : std::initializer_list<juce::Component*> { nameLabel.get(), valueEditor.get(), okButton.get(),
                                                                            defaultButton.get(), unitLabel.get() })
        addAndMakeVisible (child);
}

// The three children given the panel's look-and-feel drop it before the panel is torn down, so
// none still refers to it as the members go.
ControlEditorParameter::~ControlEditorParameter()
{
    for (juce::Component* child : std::initializer_list<juce::Component*> { valueEditor.get(), okButton.get(), defaultButton.get() })
        child->setLookAndFeel (nullptr);
}

bool ControlEditorParameter::editsPeriod() const
{
    // Without a parameter nothing is a period; a rate whose flags mark it as shown in hertz is
    // edited as it stands.
    return parameter != nullptr && parameter->unit == unitRate && (parameter->flags & flagRateInHertz) == 0;
}

void ControlEditorParameter::setTarget (ControlEditorTarget target)
{
    hostParameter = target.hostParameter;
    parameter = target.entry.parameter;

    // A panel without a host parameter starts from 0. A period is 1000 over the rate, so 2 Hz
    // shows 500 ms.
    float v = hostParameter != nullptr ? ParameterEdits::plainValue (hostParameter) : 0.0f;
    if (editsPeriod())
        v = 1000.0f / v;

    // A custom scale treats the value as a position in 0..1 and maps it onto rangeStart..rangeEnd,
    // through the converter when one is given and linearly otherwise: 0.25 on a 20..220 scale
    // shows 200 * 0.25 + 20 = 70.
    hasCustomRange = target.entry.hasCustomRange;
    if (hasCustomRange)
    {
        customDefault = target.entry.customDefault;
        customUnit = target.entry.unit;
        rangeStart = target.entry.rangeStart;
        rangeEnd = target.entry.rangeEnd;
        inverseConverter = target.entry.inverseConverter;
        converter = target.entry.converter;
        if (converter != nullptr)
            converter (rangeStart, rangeEnd, &v, 1);
        else
            v = (rangeEnd - rangeStart) * v + rangeStart;
    }

    // A listed parameter's value is a place in its list, which reads as no value, and a switch's
    // is a bare 0 or 1: each shows, and so is edited, as the text the parameter shows ("1/16",
    // "4bars", "On").
    const bool showsText = parameter != nullptr && (parameter->hasValueList() || parameter->unit == unitOnOff) && ! hasCustomRange;
    const auto shown = showsText ? parameter->getText (v) : NumberText::general (v);
    valueEditor->setText (juce::String::fromUTF8 (shown.c_str()), true);
    nameLabel->setText (target.entry.name, juce::dontSendNotification);
    // A custom scale's own unit wins when it is not empty; otherwise the unit comes from the
    // parameter's unit code through unitSuffix().
    unitLabel->setText (hasCustomRange && customUnit.isNotEmpty() ? customUnit : unitSuffix(), juce::dontSendNotification);

    // Focus is taken only while the panel is on screen, which is why the overlay makes itself
    // visible before handing out targets; selectAll runs either way so the first keystroke
    // replaces the whole value.
    valueEditor->toFront (false);
    if (isShowing())
        valueEditor->grabKeyboardFocus();
    valueEditor->selectAll();
}

std::optional<float> ControlEditorParameter::readTypedValue (const juce::String& text) const
{
    // Custom-scale text that does not read as a number is not refused here: it falls through to
    // the parameter's own reading below.
    if (hasCustomRange)
    {
        // A number on the control's own scale, alone or followed by the unit shown beside it.
        auto number = TypedValue::withPlainSpaces (text);
        const auto unit = unitLabel->getText();
        // The unit shown beside the field is matched at the end without regard to case and dropped
        // before the number is read.
        if (unit.isNotEmpty() && endsWithIgnoringCase (number, unit))
            number = number.dropLastCharacters (unit.length());

        if (const auto shown = TypedValue::readNumber (number))
        {
            // The reverse of setTarget: a period goes back to a rate, then the scale value back to
            // a position, so 70 on a 20..220 scale gives (70 - 20) / 200 = 0.25.
            auto v = TypedValue::nearestFloat (editsPeriod() ? TypedValue::rateOfPeriod (*shown) : *shown);
            if (inverseConverter != nullptr)
                inverseConverter (rangeStart, rangeEnd, &v, 1);
            else
                v = (v - rangeStart) / (rangeEnd - rangeStart);
            return v;
        }
    }

    // A number in the unit shown, a value that names its unit ("2 kHz", "0,5 s") or a choice, as
    // the host value that shows it, as a host reads it.
    if (parameter != nullptr)
    {
        // TypedValue reads the text as a plain value of the parameter; with a host parameter, the
        // 0..1 value HostParameterLayout gives for it is converted into the host parameter's own
        // range, so the result is a plain host value.
        const auto plain = TypedValue::read (*parameter, text);
        if (plain && hostParameter != nullptr)
            return hostParameter->convertFrom0to1 (HostParameterLayout::hostValueFor (*hostParameter, *parameter, *plain));
        // Without a host parameter the value read is returned as it is, or none when the text is
        // refused.
        return plain;
    }
    // With no parameter at all, any number is taken as it stands.
    if (const auto number = TypedValue::readNumber (text))
        return TypedValue::nearestFloat (*number);
    return std::nullopt;
}

bool ControlEditorParameter::commitValue()
{
    const auto typed = readTypedValue (valueEditor->getText());
    // Refused text stays in the field, selected so the next keystroke replaces it, and the panel
    // stays open.
    if (! typed)
    {
        valueEditor->selectAll();
        return false;
    }

    // Written before close(), which hands over to the delegate that hides the overlay.
    setPlainValue (*typed);
    close();
    return true;
}

void ControlEditorParameter::resetToDefault()
{
    // The custom default is passed on without a conversion. With neither a custom scale nor a
    // parameter, nothing is written but the panel still closes.
    if (hasCustomRange)
        setPlainValue (customDefault);
    else if (parameter != nullptr)
        setPlainValue (parameter->defaultValue);
    close();
}

void ControlEditorParameter::setPlainValue (float plain)
{
    // A NaN, or a panel without a host parameter, writes nothing.
    if (hostParameter == nullptr || std::isnan (plain))
        return;
    // Kept in the range first: an infinite rate (a period of 0 ms) is the range's top.
    plain = hostParameter->getNormalisableRange().snapToLegalValue (plain);
    // A value that already matches the current one within nearlyEqual writes nothing, so an
    // unchanged confirm adds no undo step and no host gesture.
    if (ParameterEdits::nearlyEqual (plain, ParameterEdits::plainValue (hostParameter)))
        return;

    // A typed value is an edit of its own: one undo step, one gesture for the host to record.
    ClickEdit::write (parameterState, hostParameter, plain);
}

void ControlEditorParameter::close()
{
    // A panel with no delegate stays open.
    if (delegate != nullptr)
        delegate->closeControlEditor();
}

juce::String ControlEditorParameter::unitSuffix() const
{
    if (parameter == nullptr)
        return {};

    // Unit codes without a case here show no suffix; for the rate case the hertz flag picks hertz
    // over milliseconds.
    switch (parameter->unit)
    {
        case 3: return "%";
        case 4: return "s";
        case 5: return "ms";
        case 6:
        case 11: return juce::String::fromUTF8 ("\xc2\xb0");
        case 7: return (parameter->flags & flagRateInHertz) != 0 ? "Hz" : "ms";
        case 8: return "Hz";
        case 9: return "st";
        case 10: return "dB";
        default: return {};
    }
}

void ControlEditorParameter::resized()
{
    // Three equal rows: the name; then the value over half the width, the unit over a sixth and OK
    // over a third; then the default button, each inset by 4 px. At 300 by 90, t is 30 and the
    // value field is 146 wide.
    const int w = getWidth();
    const int h = getHeight();
    const int t = h / 3;

    nameLabel->setBounds (0, 0, w, t);
    valueEditor->setBounds (4, t + 4, 3 * w / 6 - 4, t - 8);
    unitLabel->setBounds (3 * w / 6 + 4, t + 4, w / 6 - 4, t - 8);
    okButton->setBounds (4 * w / 6 + 4, t + 4, 2 * w / 6 - 8, t - 8);
    defaultButton->setBounds (4, 2 * h / 3 + 4, w - 8, t - 8);

    // Fonts follow the panel height; applyFontToAllText also restyles text already in the editor,
    // which setFont alone leaves unchanged.
    nameLabel->setFont (EmbeddedFonts::lightFont().withHeight ((float) h * 0.25f));
    const auto small = EmbeddedFonts::lightFont().withHeight ((float) h * 0.2f);
    unitLabel->setFont (small);
    valueEditor->setFont (small);
    valueEditor->applyFontToAllText (small);
}
