/*
 * Checks an address against a strict http(s) form before handing it to JUCE's browser launcher;
 * the hyperlink button sends its clicks through the same check.
 */
#include "ui/editor/WebLink.h"

#include "presets/LetterCase.h"

bool isOpenableWebLink (const juce::String& address)
{
    juce::String rest;
    if (startsWithIgnoringCase (address, "https://"))
        rest = address.substring (8);
    else if (startsWithIgnoringCase (address, "http://"))
        rest = address.substring (7);
    else
        return false;

    // The host is the text after the scheme up to the first slash; an empty one, or one starting
    // with a port or credentials separator, is refused.
    const auto host = rest.upToFirstOccurrenceOf ("/", false, false);
    if (host.isEmpty() || host.startsWithChar (':') || host.startsWithChar ('@'))
        return false;

    for (auto p = address.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '`' || c == '$' || c == '\\')
            return false;
    }
    return true;
}

bool openWebLink (const juce::URL& url)
{
    // The same text JUCE's launcher passes on.
    if (! isOpenableWebLink (url.toString (true)))
        return false;
    return url.launchInDefaultBrowser();
}

void WebLinkButton::clicked()
{
    openWebLink (getURL());
}
