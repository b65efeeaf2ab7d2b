#pragma once

// Opening web pages from the editor (a pack's page, the maker's page).
//
// JUCE's Linux launcher hands the address to /bin/sh inside double quotes without escaping it,
// and runs a local file that is executable. An address read from a pack's information is outside
// input, so only plain http and https addresses are ever opened.

#include <juce_gui_basics/juce_gui_basics.h>

// True for an http or https address with a host, made of printable ASCII only, without blanks
// and without the characters a shell interprets inside double quotes (" ` $ \).
bool isOpenableWebLink (const juce::String& address);

// Opens the address in the system's web browser. False, opening nothing, when the address is
// not openable; otherwise what JUCE's launcher reports.
bool openWebLink (const juce::URL& url);

// A hyperlink that opens its address only through openWebLink.
class WebLinkButton : public juce::HyperlinkButton
{
public:
    using juce::HyperlinkButton::HyperlinkButton;

protected:
    void clicked() override;
};
