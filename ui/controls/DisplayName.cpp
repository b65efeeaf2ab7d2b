/*
 * Builds display titles byte by byte, spacing before capitals first and upper-casing after;
 * upper-casing first would put a blank before every letter.
 */
#include "ui/controls/DisplayName.h"

std::string spaceBeforeCapitals (const std::string& text)
{
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (i > 0 && text[i] >= 'A' && text[i] <= 'Z')
            spaced += ' ';
        spaced += text[i];
    }
    return spaced;
}

std::string upperCaseAscii (std::string text)
{
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = (char) (c - 'a' + 'A');
    return text;
}

std::string displayNameFromId (const std::string& id)
{
    return upperCaseAscii (spaceBeforeCapitals (id));
}
