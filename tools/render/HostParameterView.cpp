/*
 * Builds, for each engine parameter, the host parameter object the plug-in creates
 * (HostParameterLayout::createParameter) and keys it by the Parameter's address. find and
 * parseValue turn typed IDs and values into plain values. normalised and delivered pass values
 * through that object's 0..1 conversion, so they land on its steps. The map keys point into the
 * referenced list, which must therefore outlive the view.
 */
#include "HostParameterView.h"

#include "presets/LetterCase.h"
#include "processor/HostParameterLayout.h"
#include "processor/TypedValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
juce::String textOf (const Parameter& p, float value)
{
    return juce::String::fromUTF8 (p.getText (value).c_str());
}

// One text for each whole number from ceil(minimum) to floor(maximum): a range of 0..3 gives four
// texts. An index into this array is turned back into a value by adding ceil(minimum).
juce::StringArray choiceTexts (const Parameter& p)
{
    juce::StringArray texts;
    for (int i = (int) std::ceil (p.minimum); i <= (int) std::floor (p.maximum); ++i)
        texts.add (textOf (p, (float) i));
    return texts;
}
} // namespace

HostParameterView::HostParameterView (const ParameterList& parameters) : list (parameters)
{
    for (const auto* p : list.parameters)
        hostParameters[p] = HostParameterLayout::createParameter (*p);
}

juce::RangedAudioParameter& HostParameterView::host (const Parameter& parameter) const
{
    // Throws std::out_of_range for a Parameter that is not in the list the view was built from,
    // even an equal copy of one.
    return *hostParameters.at (&parameter);
}

bool HostParameterView::isChoice (const Parameter& p)
{
    // A parameter counts as having discrete texts when it has labels, a text function, a value
    // list or the on/off unit.
    return ! p.labels.empty() || p.textFunction != nullptr || ! p.values.empty() || p.unit == unitOnOff;
}

const Parameter* HostParameterView::find (const juce::String& id) const
{
    // An exact ID wins. Only if there is none does a case-insensitive scan run, and it returns the
    // first match in list order.
    if (const auto* exact = list.findParameter (id.toStdString()))
        return exact;
    for (const auto* p : list.parameters)
        if (equalsIgnoringCase (id, juce::String (p->id)))
            return p;
    return nullptr;
}

bool HostParameterView::parseValue (const Parameter& p, const juce::String& typed, float& plain, juce::String& error) const
{
    const auto text = typed.trim();
    const auto range = textOf (p, p.minimum) + " .. " + textOf (p, p.maximum);

    char* end = nullptr;
    // Text counts as a number only if the whole trimmed text parses: "-6dB" leaves "dB" unread, so
    // it falls through to the text forms below.
    const double number = std::strtod (text.toRawUTF8(), &end);
    if (text.isNotEmpty() && *end == 0 && std::isfinite (number))
    {
        // A number outside the range is refused, not clamped. The message gives the range both as
        // numbers and as texts.
        if (number < p.minimum || number > p.maximum)
        {
            error = text + " is outside " + juce::String (p.id) + "'s plain range " + juce::String (p.minimum) + " .. "
                    + juce::String (p.maximum) + " (" + range + ")";
            return false;
        }
        plain = (float) number;
        return true;
    }

    if (isChoice (p))
    {
        const auto texts = choiceTexts (p);
        // Matching ignores case, so "on" finds "On". If two steps share a text, the first one
        // wins.
        const auto match = std::find_if (texts.begin(), texts.end(), [&text] (const juce::String& t) { return equalsIgnoringCase (t, text); });
        const int found = match != texts.end() ? (int) std::distance (texts.begin(), match) : -1;
        if (found < 0)
        {
            error = "'" + text + "' is none of " + juce::String (p.id) + "'s values: " + texts.joinIntoString (", ");
            return false;
        }
        // The index becomes a value again: with minimum 1 and a match at index 2, the plain value
        // is 3.
        plain = (float) ((int) std::ceil (p.minimum) + found);
        return true;
    }

    // Texts that are neither numbers nor choice texts go to TypedValue::read, and an empty result
    // means the text is refused.
    const auto read = TypedValue::read (p, text);
    if (! read)
    {
        error = "'" + text + "' is no value for " + juce::String (p.id) + " (" + range + ")";
        return false;
    }
    plain = *read;
    return true;
}

float HostParameterView::normalised (const Parameter& p, float plain) const
{
    return host (p).convertTo0to1 (plain);
}

float HostParameterView::delivered (const Parameter& p, float plain) const
{
    auto& parameter = host (p);
    // The value goes to 0..1 and back, and the host parameter's conversion snaps it to its steps,
    // so the result can differ slightly from plain.
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (plain));
}

juce::String HostParameterView::describe() const
{
    juce::String text;
    for (const auto* p : list.parameters)
    {
        const auto values = isChoice (*p) ? choiceTexts (*p).joinIntoString (", ")
                                          : juce::String (p->minimum) + " .. " + juce::String (p->maximum) + "  ("
                                                + textOf (*p, p->minimum) + " .. " + textOf (*p, p->maximum) + ")";
        // Fixed widths line up the columns for IDs of up to 23 characters; a longer ID shifts the
        // rest of its line.
        text << juce::String (p->id).paddedRight (' ', 23) << "default " << textOf (*p, p->defaultValue).paddedRight (' ', 14)
             << "  " << values << "\n";
    }
    return text;
}
