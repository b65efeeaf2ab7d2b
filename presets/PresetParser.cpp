#include "presets/PresetParser.h"

#include "presets/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// A parsed document's root and its dictionary: the root's first child element (text between
// the tags does not count). Either may be null.
struct Dictionary
{
    std::unique_ptr<juce::XmlElement> root;
    const juce::XmlElement* element = nullptr;
};

Dictionary parseDictionary (juce::XmlDocument* document)
{
    Dictionary result;
    if (document == nullptr)
        return result;
    result.root = document->getDocumentElement();
    if (result.root != nullptr)
    {
        for (auto* child : result.root->getChildIterator())
        {
            if (! child->isTextElement())
            {
                result.element = child;
                break;
            }
        }
    }
    return result;
}

bool holdsAnyKey (const juce::XmlElement& dictionary)
{
    for (auto* element : dictionary.getChildIterator())
        if (element->hasTagName ("key"))
            return true;
    return false;
}

// Truncates towards zero like a cast, without the undefined behaviour of casting huge values.
int truncateToInt (double value)
{
    if (! std::isfinite (value))
        return 0;
    return (int) std::clamp (value, -1.0e9, 1.0e9);
}

double numberForParameter (const Parameter* parameter, double number)
{
    if (parameter == nullptr)
        return std::isfinite (number) ? number : 0.0;
    if (! std::isfinite (number))
        return parameter->defaultValue;
    return std::clamp (number, (double) parameter->minimum, (double) parameter->maximum);
}

// The index whose text is the given one; the first (smallest) when several share it.
int indexForText (const Parameter& parameter, const std::string& text)
{
    int v = truncateToInt (parameter.minimum);
    for (int steps = 0; (float) v <= parameter.maximum && steps < 100000; ++v, ++steps)
        if (parameter.getText ((float) v) == text)
            return v;
    return 0;
}

void applyNumber (juce::ValueTree& state, const juce::String& key, const juce::String& text, ParameterList* parameters)
{
    auto child = state.getChildWithProperty (idProperty, key);
    if (! child.isValid())
        return;

    const auto* parameter = parameters != nullptr ? parameters->findParameter (key.toStdString()) : nullptr;
    const double number = DecimalText::read (text).value;
    if (parameter == nullptr && ! std::isfinite (number))
        return; // keeps the default state's value
    child.setProperty (valueProperty, numberForParameter (parameter, number), nullptr);
}

void applyString (juce::ValueTree& state, const juce::String& key, const juce::String& text, ParameterList* parameters)
{
    if (parameters == nullptr)
        return;
    const auto* parameter = parameters->findParameter (key.toStdString());
    if (parameter == nullptr)
        return;

    auto child = state.getChildWithProperty (idProperty, key);
    if (! child.isValid())
        return;

    const auto textUtf8 = text.toStdString();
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

    if ((parameter->flags & flagStoredAsText) != 0)
        child.setProperty (valueProperty, numberForParameter (parameter, indexForText (*parameter, textUtf8)), nullptr);
}

juce::String realText (const Parameter* parameter, const juce::var& value)
{
    auto number = (float) (double) value;
    if (! std::isfinite (number))
        number = parameter != nullptr ? parameter->defaultValue : 0.0f;
    if (number == 0.0f)
        number = 0.0f; // never "-0"
    return juce::String (number);
}

void addEntry (juce::XmlElement& dictionary, const juce::String& key, const juce::String& tag, const juce::String& text)
{
    dictionary.createNewChildElement ("key")->addTextElement (key);
    dictionary.createNewChildElement (tag)->addTextElement (text);
}
} // namespace

PresetData PresetParser::readPreset (juce::ValueTree defaultState, juce::XmlDocument* document, ParameterList* parameters)
{
    PresetData result;
    result.state = defaultState.createCopy();

    if (document == nullptr)
    {
        result.error = "There is no document to read.";
        return result;
    }

    const auto parsed = parseDictionary (document);
    if (parsed.root == nullptr)
    {
        const auto parseError = document->getLastParseError();
        result.error = parseError.isNotEmpty() ? "The file is not valid XML: " + parseError : "The file holds no XML element.";
        return result;
    }

    const auto* dictionary = parsed.element;
    if (dictionary == nullptr || ! holdsAnyKey (*dictionary))
    {
        result.error = "The file is XML but not a preset: <" + parsed.root->getTagName() + "> holds no dictionary of keys.";
        return result;
    }

    juce::String key;
    for (auto* element : dictionary->getChildIterator())
    {
        const auto text = element->getAllSubText();

        if (element->hasTagName ("key"))
        {
            key = text;
        }
        else if (element->hasTagName ("real") || element->hasTagName ("integer"))
        {
            if (text.isNotEmpty())
                applyNumber (result.state, key, text, parameters);
        }
        else if (element->hasTagName ("string") && text.isNotEmpty())
        {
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
        dictionary.createNewChildElement ("key")->addTextElement ("Categories");
        auto* array = dictionary.createNewChildElement ("array");
        for (const auto& category : categories)
            array->createNewChildElement ("string")->addTextElement (category.toLowerCase());
    }

    writeExtraKeys (dictionary);

    for (const auto& child : state)
    {
        const auto key = child[idProperty].toString();
        if (key.isEmpty())
            continue;

        const auto value = child[valueProperty];
        const auto* parameter = parameters != nullptr ? parameters->findParameter (key.toStdString()) : nullptr;

        if (parameter != nullptr && parameter->destinations != nullptr && ! parameter->destinations->entries.empty())
        {
            const auto& entries = parameter->destinations->entries;
            const auto index = std::clamp (truncateToInt (value), 0, (int) entries.size() - 1);
            addEntry (dictionary, key, "string", entries[(size_t) index].id);
        }
        else if (parameter != nullptr && (parameter->flags & flagStoredAsText) != 0)
        {
            addEntry (dictionary, key, "string", parameter->getText ((float) truncateToInt (value)));
        }
        else
        {
            addEntry (dictionary, key, "real", realText (parameter, value));
        }
    }
    return plist.release();
}

PackInfo PresetParser::readPackInfo (juce::XmlDocument* document)
{
    PackInfo info;
    info.kind = packDirectory;

    const auto parsed = parseDictionary (document);
    if (parsed.element == nullptr)
        return info;

    juce::String key;
    bool desktopDescription = false;
    for (auto* element : parsed.element->getChildIterator())
    {
        const auto text = element->getAllSubText();
        if (element->hasTagName ("key"))
        {
            key = text;
            if (key == "VorkalPack")
                info.vendorPack = true;
        }
        else if (element->hasTagName ("string"))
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

std::vector<juce::String> readCategories (juce::XmlDocument* document)
{
    std::vector<juce::String> categories;
    const auto parsed = parseDictionary (document);
    if (parsed.element == nullptr)
        return categories;

    juce::String key;
    for (auto* element : parsed.element->getChildIterator())
    {
        if (element->hasTagName ("key"))
        {
            key = element->getAllSubText();
        }
        else if (element->hasTagName ("array") && key == "Categories")
        {
            for (auto* entry : element->getChildIterator())
            {
                if (entry->isTextElement())
                    continue;
                const auto text = entry->getAllSubText();
                if (text.isNotEmpty())
                    categories.push_back (text.toLowerCase());
            }
            break;
        }
    }
    return categories;
}
