#include "ui/editor/ControlEditorParameter.h"

#include "engine/parameters/Parameter.h"
#include "presets/DecimalText.h"
#include "ui/controls/ClickEdit.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>
#include <cstdio>

namespace
{
const juce::Colour panelButtonColour = Palette::background.brighter (0.04f); // 0xff252525

juce::String generalFormat (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) value);
    return text;
}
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

ControlEditorParameter::~ControlEditorParameter()
{
    for (juce::Component* child : std::initializer_list<juce::Component*> { valueEditor.get(), okButton.get(), defaultButton.get() })
        child->setLookAndFeel (nullptr);
}

bool ControlEditorParameter::editsPeriod() const
{
    return parameter != nullptr && parameter->unit == unitRate && (parameter->flags & flagRateInHertz) == 0;
}

void ControlEditorParameter::setTarget (ControlEditorTarget target)
{
    hostParameter = target.hostParameter;
    parameter = target.entry.parameter;

    float v = hostParameter != nullptr ? ParameterEdits::plainValue (hostParameter) : 0.0f;
    if (editsPeriod())
        v = 1000.0f / v;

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

    valueEditor->setText (generalFormat (v), true);
    nameLabel->setText (target.entry.name, juce::dontSendNotification);
    unitLabel->setText (hasCustomRange && customUnit.isNotEmpty() ? customUnit : unitSuffix(), juce::dontSendNotification);

    valueEditor->toFront (false);
    if (isShowing())
        valueEditor->grabKeyboardFocus();
    valueEditor->selectAll();
}

std::optional<float> ControlEditorParameter::readNumber (const juce::String& text)
{
    // Read alike in every locale: strtod follows the host's, where a decimal comma would make
    // "0.5" read as 0. "inf" and "nan" read as numbers but are none a person types for a value.
    const auto number = DecimalText::read (text);
    if (! number.found || ! std::isfinite (number.value))
        return std::nullopt;
    return (float) number.value;
}

bool ControlEditorParameter::hasNamedValues() const
{
    if (parameter != nullptr)
        return parameter->isDiscrete() || ! parameter->labels.empty() || parameter->textFunction != nullptr || parameter->hasValueList();
    return hostParameter != nullptr && hostParameter->isDiscrete();
}

std::optional<float> ControlEditorParameter::readNumberInShownUnit (const juce::String& text) const
{
    auto number = text.trim();
    const auto unit = unitLabel->getText();
    if (unit.isNotEmpty() && number.endsWithIgnoreCase (unit))
        number = number.dropLastCharacters (unit.length()).trimEnd();

    const auto read = DecimalText::read (number);
    if (! read.wholeText || ! std::isfinite (read.value))
        return std::nullopt;
    return (float) read.value;
}

std::optional<float> ControlEditorParameter::readNamedValue (const juce::String& text) const
{
    // A value with a unit starts with a number; a choice is a name among the values of a
    // parameter that has names for them.
    const auto trimmed = text.trim();
    const bool number = readNumber (trimmed).has_value();
    if (hostParameter == nullptr || (! number && ! hasNamedValues()))
        return std::nullopt;

    const float normalised = hostParameter->getValueForText (trimmed);
    if (! std::isfinite (normalised))
        return std::nullopt;

    // A choice names itself: the value it stands for shows as the same text.
    if (! number && ! hostParameter->getText (normalised, 1024).trim().equalsIgnoreCase (trimmed))
        return std::nullopt;
    return hostParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
}

bool ControlEditorParameter::commitValue()
{
    const auto text = valueEditor->getText();
    float v = 0.0f;
    if (const auto typed = readNumberInShownUnit (text))
    {
        v = *typed;
        if (editsPeriod())
            v = 1000.0f / v; // a period of 0 ms is an infinite rate: the range's top
        if (hasCustomRange)
        {
            if (inverseConverter != nullptr)
                inverseConverter (rangeStart, rangeEnd, &v, 1);
            else
                v = (v - rangeStart) / (rangeEnd - rangeStart);
        }
    }
    else if (const auto named = readNamedValue (text))
    {
        v = *named;
    }
    else
    {
        valueEditor->selectAll();
        return false;
    }

    setPlainValue (v);
    close();
    return true;
}

void ControlEditorParameter::resetToDefault()
{
    if (hasCustomRange)
        setPlainValue (customDefault);
    else if (parameter != nullptr)
        setPlainValue (parameter->defaultValue);
    close();
}

void ControlEditorParameter::setPlainValue (float plain)
{
    if (hostParameter == nullptr || std::isnan (plain))
        return;
    // Kept in the range first: an infinite rate (a period of 0 ms) is the range's top.
    plain = hostParameter->getNormalisableRange().snapToLegalValue (plain);
    if (ParameterEdits::nearlyEqual (plain, ParameterEdits::plainValue (hostParameter)))
        return;

    // A typed value is an edit of its own: one undo step, one gesture for the host to record.
    ClickEdit::write (parameterState, hostParameter, plain);
}

void ControlEditorParameter::close()
{
    if (delegate != nullptr)
        delegate->closeControlEditor();
}

juce::String ControlEditorParameter::unitSuffix() const
{
    if (parameter == nullptr)
        return {};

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
    const int w = getWidth();
    const int h = getHeight();
    const int t = h / 3;

    nameLabel->setBounds (0, 0, w, t);
    valueEditor->setBounds (4, t + 4, 3 * w / 6 - 4, t - 8);
    unitLabel->setBounds (3 * w / 6 + 4, t + 4, w / 6 - 4, t - 8);
    okButton->setBounds (4 * w / 6 + 4, t + 4, 2 * w / 6 - 8, t - 8);
    defaultButton->setBounds (4, 2 * h / 3 + 4, w - 8, t - 8);

    nameLabel->setFont (EmbeddedFonts::lightFont().withHeight ((float) h * 0.25f));
    const auto small = EmbeddedFonts::lightFont().withHeight ((float) h * 0.2f);
    unitLabel->setFont (small);
    valueEditor->setFont (small);
    valueEditor->applyFontToAllText (small);
}
