/*
 * Reads and writes the property-list preset format against a ValueTree parameter state. readPreset
 * copies the default state and walks the dictionary, remembering the last key element. It routes
 * each value that follows through applyNumber or applyString. Those look the key up both as a
 * PARAM child and in the ParameterList, then clamp the value or map it into range. writePreset
 * goes the other way: it emits the categories and the writeExtraKeys hook first, then one key and
 * a real or string entry for each PARAM child. readPackInfo walks the same key and value layout
 * for pack information.
 */
#include "presets/PresetParser.h"

#include "presets/DecimalText.h"
#include "presets/LetterCase.h"
#include "presets/PresetListing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// These are the property names of the PARAM children in the parameter state tree.
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// The dictionary of a document: the root's first child element (text between the tags does not
// count); null when there is none.
const juce::XmlElement* dictionaryOf (const juce::XmlElement* document)
{
    if (document != nullptr)
        for (auto* child : document->getChildIterator())
            if (! child->isTextElement())
                return child;
    return nullptr;
}

// Tag names compare without case, as JUCE's hasTagName does, but never by the host's locale.
bool hasTag (const juce::XmlElement& element, const char* name)
{
    return equalsIgnoringCase (element.getTagName(), name);
}

// Used to tell a preset from other XML: a dictionary without any key element is refused.
bool holdsAnyKey (const juce::XmlElement& dictionary)
{
    for (auto* element : dictionary.getChildIterator())
        if (hasTag (*element, "key"))
            return true;
    return false;
}

// Truncates towards zero like a cast, without the undefined behaviour of casting huge values.
int truncateToInt (double value)
{
    // NaN and infinities become 0.
    if (! std::isfinite (value))
        return 0;
    // The clamp keeps the value well inside int range before the cast, and the cast truncates
    // towards zero, so -2.7 gives -2.
    return (int) std::clamp (value, -1.0e9, 1.0e9);
}

double numberForParameter (const Parameter* parameter, double number)
{
    // Without a parameter there is no range or default, so only finiteness is checked.
    if (parameter == nullptr)
        return std::isfinite (number) ? number : 0.0;
    if (! std::isfinite (number))
        return parameter->defaultValue;
    // For a parameter ranging 0 to 1, a stored 1.5 becomes 1.
    return std::clamp (number, (double) parameter->minimum, (double) parameter->maximum);
}

// The index whose text is the given one; the first (smallest) when several share it.
int indexForText (const Parameter& parameter, const std::string& text)
{
    // Counts upward by one from the truncated minimum, for at most 100000 steps. When no text
    // matches it returns 0, which the caller then clamps into range.
    int v = truncateToInt (parameter.minimum);
    for (int steps = 0; (float) v <= parameter.maximum && steps < 100000; ++v, ++steps)
        if (parameter.getText ((float) v) == text)
            return v;
    return 0;
}

void applyNumber (juce::ValueTree& state, const juce::String& key, const juce::String& text, ParameterList* parameters)
{
    // Only keys already present in the state tree are applied; any other key is ignored.
    auto child = state.getChildWithProperty (idProperty, key);
    if (! child.isValid())
        return;

    const auto* parameter = parameters != nullptr ? parameters->findParameter (key.toStdString()) : nullptr;
    const double number = DecimalText::read (text).value;
    // With no parameter there is no default to fall back on, so a non-finite number is dropped.
    if (parameter == nullptr && ! std::isfinite (number))
        return; // keeps the default state's value
    child.setProperty (valueProperty, numberForParameter (parameter, number), nullptr);
}

void applyString (juce::ValueTree& state, const juce::String& key, const juce::String& text, ParameterList* parameters)
{
    // Text can only be mapped to a number through the parameter's definition, so strings are
    // ignored without a list.
    if (parameters == nullptr)
        return;
    const auto* parameter = parameters->findParameter (key.toStdString());
    if (parameter == nullptr)
        return;

    auto child = state.getChildWithProperty (idProperty, key);
    if (! child.isValid())
        return;

    const auto textUtf8 = text.toStdString();
    // A destination parameter stores the position of the entry whose id matches the text, so the
    // third entry gives 2.
    if (parameter->destinations != nullptr)
    {
        const auto& entries = parameter->destinations->entries;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].id == textUtf8)
            {
                child.setProperty (valueProperty, numberForParameter (parameter, (double) i), nullptr);
                return;
            }
        }
        return; // an unknown destination keeps the default
    }

    // Other string values apply only to parameters flagged as stored as text. They become the
    // index whose getText equals the text.
    if ((parameter->flags & flagStoredAsText) != 0)
        child.setProperty (valueProperty, numberForParameter (parameter, indexForText (*parameter, textUtf8)), nullptr);
}

juce::String realText (const Parameter* parameter, const juce::var& value)
{
    // The var is read as a double, then narrowed to a float before it is written.
    auto number = (float) (double) value;
    if (! std::isfinite (number))
        number = parameter != nullptr ? parameter->defaultValue : 0.0f;
    // Since -0.0 equals 0.0, this assignment replaces a negative zero with a positive one.
    if (number == 0.0f)
        number = 0.0f; // never "-0"
    return juce::String (number);
}

using Elements = std::vector<std::unique_ptr<juce::XmlElement>>;

std::unique_ptr<juce::XmlElement> textElement (const juce::String& tag, const juce::String& text)
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    element->addTextElement (text);
    return element;
}

// Every dictionary entry is a key element followed directly by its value element.
void addEntry (Elements& entries, const juce::String& key, const juce::String& tag, const juce::String& text)
{
    entries.push_back (textElement ("key", key));
    entries.push_back (textElement (tag, text));
}

// Adds the elements after the parent's children in time linear in their number: JUCE's
// addChildElement walks all children for each one added, and a file may hold tens of thousands
// of categories or keys. All are put in front, from the last, after taking the present ones off
// (from the front, where taking one off walks nothing).
void appendAll (juce::XmlElement& parent, Elements elements)
{
    Elements all;
    while (auto* first = parent.getFirstChildElement())
    {
        // Passing false detaches the child without deleting it, and ownership moves into all.
        parent.removeChildElement (first, false);
        all.emplace_back (first);
    }
    for (auto& element : elements)
        all.push_back (std::move (element));
    // Prepending from the back restores the original order: with A, B present and C added, C, B
    // and A are prepended in turn, giving A, B, C.
    for (auto element = all.rbegin(); element != all.rend(); ++element)
        parent.prependChildElement (element->release());
}
} // namespace

PresetData PresetParser::readPreset (juce::ValueTree defaultState, const juce::XmlElement* document, ParameterList* parameters)
{
    PresetData result;
    // The copy means an early return hands back the defaults and the caller's tree is never
    // changed.
    result.state = defaultState.createCopy();

    if (document == nullptr)
    {
        result.error = "There is no document to read.";
        return result;
    }

    const auto* dictionary = dictionaryOf (document);
    if (dictionary == nullptr || ! holdsAnyKey (*dictionary))
    {
        result.error = "The file is XML but not a preset: <" + document->getTagName() + "> holds no dictionary of keys.";
        return result;
    }

    juce::String key;
    for (auto* element : dictionary->getChildIterator())
    {
        // getAllSubText joins the text of every nested element.
        const auto text = element->getAllSubText();

        if (hasTag (*element, "key"))
        {
            key = text;
        }
        else if (hasTag (*element, "real") || hasTag (*element, "integer"))
        {
            // An empty value leaves the default state's value in place.
            if (text.isNotEmpty())
                applyNumber (result.state, key, text, parameters);
        }
        else if (hasTag (*element, "string") && text.isNotEmpty())
        {
            // Extra strings are collected even when the key names no parameter, and the value is
            // still offered to the parameters.
            if (std::find (extraStringKeys.begin(), extraStringKeys.end(), key) != extraStringKeys.end())
                result.extraStrings[key] = text;
            applyString (result.state, key, text, parameters);
        }
    }
    return result;
}

juce::XmlElement* PresetParser::writePreset (juce::ValueTree state, ParameterList* parameters, std::vector<juce::String> categories)
{
    auto plist = std::make_unique<juce::XmlElement> ("plist");
    plist->setAttribute ("version", "1.0");
    auto& dictionary = *plist->createNewChildElement ("dict");

    if (! categories.empty())
    {
        // Categories are written first, as a key followed by an array of lower-cased strings.
        dictionary.createNewChildElement ("key")->addTextElement ("Categories");
        Elements strings;
        for (const auto& category : categories)
            strings.push_back (textElement ("string", lowerCase (category)));
        appendAll (*dictionary.createNewChildElement ("array"), std::move (strings));
    }

    writeExtraKeys (dictionary);

    Elements entries;
    for (const auto& child : state)
    {
        const auto key = child[idProperty].toString();
        // Children without an id are not written.
        if (key.isEmpty())
            continue;

        const auto value = child[valueProperty];
        const auto* parameter = parameters != nullptr ? parameters->findParameter (key.toStdString()) : nullptr;

        if (parameter != nullptr && parameter->destinations != nullptr && ! parameter->destinations->entries.empty())
        {
            const auto& destinations = parameter->destinations->entries;
            // The value is truncated, then clamped into the entry range: with 3 entries, 5 gives
            // index 2 and -1 gives 0.
            const auto index = std::clamp (truncateToInt (value), 0, (int) destinations.size() - 1);
            addEntry (entries, key, "string", destinations[(size_t) index].id);
        }
        else if (parameter != nullptr && (parameter->flags & flagStoredAsText) != 0)
        {
            // The parameter's own text is written, which readPreset maps back through
            // indexForText.
            addEntry (entries, key, "string", parameter->getText ((float) truncateToInt (value)));
        }
        else
        {
            addEntry (entries, key, "real", realText (parameter, value));
        }
    }
    appendAll (dictionary, std::move (entries));
    // Releasing hands ownership of the new element to the caller.
    return plist.release();
}

PackInfo PresetParser::readPackInfo (const juce::XmlElement* document)
{
    PackInfo info;
    // The kind is set before any check, so a document without a dictionary still yields pack
    // information.
    info.kind = packDirectory;

    const auto* dictionary = dictionaryOf (document);
    if (dictionary == nullptr)
        return info;

    juce::String key;
    bool desktopDescription = false;
    for (auto* element : dictionary->getChildIterator())
    {
        const auto text = element->getAllSubText();
        if (hasTag (*element, "key"))
        {
            key = text;
            // The vendor flag is set by the key alone, whatever value follows it.
            if (key == "VorkalPack")
                info.vendorPack = true;
        }
        else if (hasTag (*element, "string"))
        {
            if (key == "PackName")
                info.packName = text;
            else if (key == "PackDescription_desktop")
            {
                info.packDescription = text;
                desktopDescription = true;
            }
            else if (key == "PackDescription" && ! desktopDescription)
                info.packDescription = text;
            else if (key == "WebURL")
                info.webURL = juce::URL (text);
        }
    }
    return info;
}

// Only the categories of the listing are kept; the lower-casing and limits are those of
// PresetListing.
std::vector<juce::String> readCategories (const juce::XmlElement* document)
{
    return PresetListing::fromDocument (document).categories;
}
