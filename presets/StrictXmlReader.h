#pragma once

// Reads the XML that comes from outside (preset files, pack information, a host's state chunk,
// the settings file) into a juce::XmlElement tree, in one pass over the text and without
// recursion, accepting only what such files hold: elements, attributes, text, XML's own five
// entities (&amp; &lt; &gt; &quot; &apos;), numeric character references, comments and the XML
// declaration. Everything else is refused with one reason: a processing instruction, an entity
// of any other name, an entity declaration or internal subset, CDATA, an element nested deeper
// than `maximumDepth`, an attribute given twice, and text that is not well-formed.
//
// Why not juce::XmlDocument: it recurses once per nesting level (a few kilobytes of "<a>" exhaust
// the stack), it searches the rest of the text for the ";" of every "&" and expands entities
// from a document type, loading any file a DOCTYPE names. Here every byte is looked at a bounded
// number of times, whatever the text holds.
//
// Every element costs allocations here and in what reads the tree (a state's value tree, the
// parameter state looking up each parameter among the children), and names become pooled strings
// in JUCE (a sorted array with an insertion per new name). So a text holds at most 4096 elements,
// uses at most 256 different element and attribute names and gives one element at most 32
// attributes (`Limits`): many times what any of these files holds (a preset file about 160
// elements, a state 76), and little work.
//
// JUCE's pool is one for the whole process and is emptied only now and then, and an insertion
// costs more the more it holds: what reads many files, such as a scan of the preset folders,
// reads them through a Handler instead, which is told each name and text as the reader meets
// them and builds no juce::XmlElement, so nothing is pooled.
//
// What JUCE's reader made of the same text is kept: carriage returns in text become line feeds,
// text made only of white space between elements is dropped, attribute values are kept as they
// stand. A tree read here, written by juce::XmlElement::writeTo, reads back the same as long as
// the writing stays within the limits.

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

class StrictXmlReader
{
public:
    static constexpr size_t maximumBytes = 1 << 20;
    static constexpr int maximumDepth = 32;

    struct Limits
    {
        int elements = 4096;
        int names = 256;      // different element and attribute names
        int attributes = 32;  // on one element
    };

    // Preset files of the product line may start with a document type that names an outside
    // definition ("<!DOCTYPE plist PUBLIC ... "...">"); it is skipped, never loaded. Elsewhere a
    // document type is refused. One with declarations of its own ("[...]") is always refused.
    enum class DocumentType
    {
        refused,
        skippedWhenExternal
    };

    // A value tree has no text: a state's reader drops it (JUCE's way of dropping text from a
    // tree removes each piece by walking the list in front of it).
    enum class Text
    {
        kept,
        dropped
    };

    struct Result
    {
        std::unique_ptr<juce::XmlElement> root; // null when refused
        juce::String error;                     // why, as the end of a sentence ("is not UTF-8 text"); empty when read
    };

    // Told what the text holds, in document order: each element's start, its attributes, the
    // text inside it (in pieces between its children; blank pieces are not told, nor any with
    // Text::dropped) and its end. Names and texts are valid only during the call. When the reading
    // fails, what was told so far is no document.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void startElement (std::string_view name) = 0;
        virtual void attribute (std::string_view name, std::string_view value) = 0;
        virtual void text (std::string_view content) = 0;
        virtual void endElement() = 0;
    };

    // Any bytes: the size, a 0 byte and UTF-8 are checked first (a byte-order mark may lead).
    static Result read (const void* data, size_t size, DocumentType documentType, Text text = Text::kept);
    static Result read (const void* data, size_t size, DocumentType documentType, Text text, Limits limits);

    // The same reading, told to `handler`; the error, or empty when read.
    static juce::String read (const void* data, size_t size, DocumentType documentType, Text text, Limits limits,
                              Handler& handler);
};
