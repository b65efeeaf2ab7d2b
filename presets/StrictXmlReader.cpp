/*
 * Checks the bytes, then parses XML in one forward pass. A Parser moves one pointer from the start
 * of the text to its end, through the prolog, the element tree and what follows the root. It keeps
 * a stack of open element names instead of recursing, and tells each element, attribute and piece
 * of text to a Handler as it meets them. The first failure is kept as the reason and ends the
 * walk, so the Handler may have been told part of a document. TreeBuilder is the Handler behind
 * the Result overloads: it keeps its own stack of open elements and attaches their children when
 * each one ends. The names the Parser keeps are views into the caller's text.
 */
#include "presets/StrictXmlReader.h"

#include "presets/Utf8Validator.h"

#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isAsciiLetter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// The bytes a name may be made of; which of them may start it, and which characters beyond
// ASCII are allowed, is checked on the whole name.
bool isNameByte (char c)
{
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so such characters pass here
    // whole; the text is known to be valid UTF-8 before any parsing.
    return isAsciiLetter (c) || isDigit (c) || c == '_' || c == ':' || c == '-' || c == '.' || (unsigned char) c >= 0x80;
}

bool isNameStartByte (char c)
{
    return isAsciiLetter (c) || c == '_' || c == ':' || (unsigned char) c >= 0x80;
}

bool isValidName (std::string_view name)
{
    if (name.empty() || ! isNameStartByte (name.front()))
        return false;
    // Names made only of ASCII are settled by the byte checks; at the first byte of 0x80 or above,
    // the whole name goes to JUCE's check, which judges the characters beyond ASCII.
    for (const char c : name)
        if ((unsigned char) c >= 0x80)
            return juce::XmlElement::isValidXmlName (juce::String (juce::CharPointer_UTF8 (name.data()),
                                                                   juce::CharPointer_UTF8 (name.data() + name.size())));
    return true;
}

// Encodes a code point in one to four bytes; the only caller passes 1..0x10FFFF without
// surrogates. For U+00E9, 0xE9 is below 0x800 and gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

// A name for a message: a long one is cut, at a character's start so that the text stays UTF-8.
juce::String quoted (std::string_view name)
{
    constexpr size_t longest = 40;
    auto shown = name;
    bool cut = false;
    if (shown.size() > longest)
    {
        size_t length = longest;
        // Backs up while the byte at the cut is a continuation byte (10xxxxxx), so the cut falls
        // before a lead byte: with a two-byte letter at bytes 39 and 40, length drops from 40 to
        // 39.
        while (length > 0 && ((unsigned char) shown[length] & 0xc0) == 0x80)
            --length;
        shown = shown.substr (0, length);
        cut = true;
    }
    return "\"" + juce::String::fromUTF8 (shown.data(), (int) shown.size()) + (cut ? "...\"" : "\"");
}

// Builds the juce::XmlElement tree of what it is told.
class TreeBuilder : public StrictXmlReader::Handler
{
public:
    // Set when the outermost element ends; null until then, and null when the reading stops before
    // that.
    std::unique_ptr<juce::XmlElement> root;

    void startElement (std::string_view name) override
    {
        // Each start pushes a new entry; the attributes and texts told next go to the entry on
        // top, so startElement must come before them.
        open.push_back ({ std::make_unique<juce::XmlElement> (juce::CharPointer_UTF8 (name.data()),
                                                              juce::CharPointer_UTF8 (name.data() + name.size())),
                          {} });
    }

    void attribute (std::string_view name, std::string_view value) override
    {
        open.back().element->setAttribute (juce::Identifier (juce::CharPointer_UTF8 (name.data()),
                                                             juce::CharPointer_UTF8 (name.data() + name.size())),
                                           juce::String::fromUTF8 (value.data(), (int) value.size()));
    }

    void text (std::string_view content) override
    {
        // Texts and child elements share one list, so each piece of text keeps its place among the
        // children.
        open.back().children.emplace_back (juce::XmlElement::createTextElement (juce::String::fromUTF8 (content.data(), (int) content.size())));
    }

    void endElement() override
    {
        // Moved out before pop_back, which would otherwise destroy the entry together with its
        // element and children.
        auto closed = std::move (open.back());
        open.pop_back();

        // Added from the last, each in front: JUCE's addChildElement walks the whole list.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        // The stack empties only when the root ends; any other element becomes a pending child of
        // its parent, attached when that parent ends.
        if (open.empty())
            root = std::move (closed.element);
        else
            open.back().children.push_back (std::move (closed.element));
    }

private:
    // An element still being read, with its finished children in document order, held apart until
    // it ends so that each can be prepended in turn.
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    std::vector<OpenElement> open;
};

// Each reader method starts at its construct, moves p past it and returns false after recording a
// reason through fail or malformed. Callers return at once on false.
class Parser
{
public:
    Parser (const char* text, size_t size, StrictXmlReader::DocumentType type, StrictXmlReader::Text textKind,
            StrictXmlReader::Limits limitsToUse, StrictXmlReader::Handler& handlerToTell)
        : p (text), end (text + size), documentType (type), keepText (textKind == StrictXmlReader::Text::kept),
          limits (limitsToUse), handler (handlerToTell)
    {
    }

    juce::String run()
    {
        if (readProlog() && readElements())
            readEpilogue();
        // Empty when the whole text was accepted.
        return error;
    }

private:
    const char* p;
    const char* const end;
    const StrictXmlReader::DocumentType documentType;
    const bool keepText;
    const StrictXmlReader::Limits limits;
    StrictXmlReader::Handler& handler;
    juce::String error;

    std::vector<std::string_view> open; // the names of the elements not yet closed
    // Every distinct element and attribute name seen so far, as views into the text; counted
    // against limits.names.
    std::unordered_set<std::string_view> names;
    std::vector<std::string_view> attributeNames; // of the element being read
    std::string text;                             // of the text being read
    // Stays true while the pending text holds only white space; addText then does not tell it.
    bool textIsBlank = true;
    // Start tags read so far, counted against limits.elements.
    int elements = 0;

    //==============================================================================
    bool fail (const juce::String& reason)
    {
        // Only the first reason is kept, so a general reason given after a specific one cannot
        // cover it; readStartTag also relies on this to tell whether readAttribute left a reason.
        if (error.isEmpty())
            error = reason;
        return false;
    }

    bool malformed (const juce::String& what) { return fail ("is not valid XML: " + what); }

    size_t left() const { return (size_t) (end - p); }

    // Compares only when enough bytes are left, so a prefix cut off by the end of the text is
    // never read past.
    bool startsWith (std::string_view s) const { return left() >= s.size() && std::memcmp (p, s.data(), s.size()) == 0; }

    void skipSpaces()
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    // Past the next `s`; false when the text holds none.
    bool skipPast (std::string_view s)
    {
        // Searches only what is left; p stays where it was when nothing is found.
        const std::string_view rest (p, left());
        const auto found = rest.find (s);
        if (found == std::string_view::npos)
            return false;
        p += found + s.size();
        return true;
    }

    std::string_view readNameBytes()
    {
        const auto* start = p;
        while (p < end && isNameByte (*p))
            ++p;
        return { start, (size_t) (p - start) };
    }

    bool noteName (std::string_view name)
    {
        // insert reports a new name only the first time, so repeats are not counted; with the
        // default 256, the 257th different name fails.
        if (names.insert (name).second && (int) names.size() > limits.names)
            return fail ("uses more than " + juce::String (limits.names) + " different names");
        return true;
    }

    //==============================================================================
    // After the "<" of "<!--": past the comment.
    bool skipComment()
    {
        // The search starts past "<!--", so it cannot reuse the opening dashes: "<!-->" is not a
        // closed comment.
        p += 4;
        return skipPast ("-->") || malformed ("a comment is not closed");
    }

    // "&...;" at p, appended to `out` as the character it stands for.
    bool readReference (std::string& out)
    {
        static constexpr struct
        {
            std::string_view name;
            char character;
        } entities[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };

        // The named entities are matched together with their ";", so "&amp" without it falls
        // through to the numeric check and is refused.
        for (const auto& entity : entities)
        {
            if (startsWith (entity.name))
            {
                out += entity.character;
                p += entity.name.size();
                return true;
            }
        }

        if (! startsWith ("&#"))
            return fail ("holds an \"&\" that begins none of XML's five entities and no character reference");

        p += 2;
        // Only a small "x" starts a hexadecimal reference; in "&#X41;" the "X" is no decimal
        // digit, so it is refused as not a number.
        const bool hex = p < end && *p == 'x';
        if (hex)
            ++p;

        juce::uint32 code = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p, ++digits)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p)
                                  : (isDigit (*p) ? *p - '0' : -1);
            if (digit < 0)
                return fail ("holds a character reference that is cut off or not a number");
            // The clamp keeps the value from wrapping: at most 0x110000 * 16 + 15 is ever
            // computed, well inside 32 bits, and a clamped value is refused below. For "&#x41;", 4
            // then 4 * 16 + 1 = 0x41, an "A".
            code = juce::jmin (code * (hex ? 16u : 10u) + (juce::uint32) digit, 0x110000u); // past the last character stays past it
        }
        // The loop stops at ";" or at the end; "&#;" has no digits, and a reference that runs into
        // the end has no ";".
        if (p == end || digits == 0)
            return fail ("holds a character reference that is cut off or not a number");
        ++p;

        // Zero, values past U+10FFFF and UTF-16 surrogates are no characters, so what appendUtf8
        // writes stays valid UTF-8.
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return fail ("holds a character reference to no character");
        appendUtf8 (out, code);
        return true;
    }

    //==============================================================================
    bool readProlog()
    {
        // A UTF-8 byte-order mark is skipped, and only at the very start.
        if (startsWith ("\xef\xbb\xbf"))
            p += 3;
        skipSpaces();
        if (p == end)
            return fail ("is empty");

        // Recognised only as "<?xml" followed by white space or "?", so "<?xml-stylesheet" is left
        // to checkMarkup and refused as a processing instruction. The declaration's contents up to
        // "?>" are not looked at.
        if (startsWith ("<?xml") && left() > 5 && (isSpace (p[5]) || p[5] == '?'))
        {
            p += 5;
            if (! skipPast ("?>"))
                return malformed ("the XML declaration is not closed");
        }

        for (bool seenDocumentType = false;;)
        {
            skipSpaces();
            if (p == end)
                return fail ("holds no XML element");
            // Comments and the document type are tested before checkMarkup, which refuses every
            // "<!". Any number of comments and one document type may come before the root, in any
            // order.
            if (startsWith ("<!--"))
            {
                if (! skipComment())
                    return false;
            }
            else if (startsWith ("<!DOCTYPE"))
            {
                if (documentType == StrictXmlReader::DocumentType::refused)
                    return fail ("holds a document type declaration");
                if (seenDocumentType)
                    return malformed ("it holds a second document type declaration");
                if (! skipDocumentType())
                    return false;
                seenDocumentType = true;
            }
            else if (! checkMarkup())
            {
                return false;
            }
            else if (*p == '<')
            {
                return true;
            }
            else
            {
                return malformed ("text comes before the first element");
            }
        }
    }

    // At "<": false, with the reason, for what no accepted text holds (comments and the
    // document type are handled before).
    bool checkMarkup()
    {
        if (startsWith ("<?"))
            return fail ("holds XML processing instructions");
        // "<![CDATA[" is tested before the general "<!", so each gets its own reason.
        if (startsWith ("<![CDATA["))
            return fail ("holds CDATA sections");
        if (startsWith ("<!"))
            return fail ("declares XML entities or other markup (\"<!\")");
        return true;
    }

    // "<!DOCTYPE name>", "<!DOCTYPE name SYSTEM "uri">" or "<!DOCTYPE name PUBLIC "id" "uri">",
    // read past and never followed.
    bool skipDocumentType()
    {
        // Past "<!DOCTYPE"; at least one white-space byte must come before the name, so
        // "<!DOCTYPEx>" is refused.
        p += 9;
        const auto* start = p;
        skipSpaces();
        if (p == start || ! isValidName (readNameBytes()))
            return malformed ("the document type declaration names no document type");

        auto readQuoted = [this] {
            skipSpaces();
            if (p == end || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            // The quoted text is only skipped to the next quote of the same kind; it is never
            // looked at, opened or followed.
            const auto* closing = static_cast<const char*> (std::memchr (p, quote, left()));
            if (closing == nullptr)
                return false;
            p = closing + 1;
            return true;
        };

        skipSpaces();
        bool wellFormed = true;
        // With neither keyword, as in "<!DOCTYPE plist>", wellFormed stays true and only the
        // closing checks follow.
        if (startsWith ("SYSTEM"))
        {
            p += 6;
            wellFormed = readQuoted();
        }
        else if (startsWith ("PUBLIC"))
        {
            p += 6;
            wellFormed = readQuoted() && readQuoted();
        }
        skipSpaces();

        // Tested before the form, so "<!DOCTYPE a [" is refused for its declarations rather than
        // as malformed.
        if (p < end && *p == '[')
            return fail ("declares XML entities or other markup in its document type");
        if (! wellFormed || p == end || *p != '>')
            return malformed ("the document type declaration is not one of its plain forms");
        ++p;
        return true;
    }

    //==============================================================================
    bool readElements()
    {
        // The root must come first. A root closed by "/>" leaves open empty, so the loop never
        // runs and the epilogue follows.
        if (! readStartTag())
            return false;

        while (! open.empty())
        {
            if (p == end)
                return malformed ("the element " + quoted (open.back()) + " is not closed");

            if (*p != '<' && *p != '&')
            {
                readText();
                continue;
            }

            bool read = false;
            if (*p == '&')
                read = readTextReference();
            else if (startsWith ("<!--"))
                read = skipComment(); // the text goes on behind it
            else if (startsWith ("</"))
                read = readEndTag();
            else if (checkMarkup())
            {
                // Text read so far is flushed before the child starts, so the handler gets the
                // parent's text ahead of the child, in document order.
                addText();
                read = readStartTag();
            }

            // Each branch that returns false has recorded its reason, including a refusal from
            // checkMarkup.
            if (! read)
                return false;
        }
        return true;
    }

    bool readTextReference()
    {
        const auto before = text.size();
        if (! readReference (text))
            return false;
        // A reference keeps the text blank only when it adds a single white-space byte: "&#32;"
        // keeps it blank, while "&#xE9;" adds two bytes and "&lt;" adds one non-space byte, and
        // each makes it non-blank.
        if (text.size() > before + 1 || ! isSpace (text.back()))
            textIsBlank = false;
        return true;
    }

    void readText()
    {
        // Copies the runs between carriage returns at once and turns each "\r" or "\r\n" into one
        // "\n", so "a\r\nb" becomes "a\nb". It stops at "<" or "&".
        while (p < end && *p != '<' && *p != '&')
        {
            const auto* start = p;
            while (p < end && *p != '<' && *p != '&' && *p != '\r')
            {
                if (! isSpace (*p))
                    textIsBlank = false;
                ++p;
            }
            text.append (start, (size_t) (p - start));

            if (p < end && *p == '\r')
            {
                text += '\n';
                ++p;
                if (p < end && *p == '\n')
                    ++p;
            }
        }
    }

    // The text read since the last tag is told, unless it is blank.
    void addText()
    {
        // Cleared even when not told, so blank or dropped text never joins the next piece.
        if (keepText && ! textIsBlank)
            handler.text (text);
        text.clear();
        textIsBlank = true;
    }

    bool readStartTag()
    {
        // Past the "<". The start byte is checked apart from isValidName so that "< a>" or "<1>"
        // gets its own reason.
        ++p;
        const auto name = readNameBytes();
        if (name.empty() || ! isNameStartByte (name.front()))
            return malformed ("a \"<\" is followed by no element name");
        if (! isValidName (name))
            return malformed ("the element name " + quoted (name) + " is not an XML name");
        // Checked before counting or opening: open holds the elements around this one, so with a
        // depth of 32 the 33rd level is refused.
        if ((int) open.size() >= StrictXmlReader::maximumDepth)
            return fail ("nests its elements too deeply (more than " + juce::String (StrictXmlReader::maximumDepth) + " levels)");
        if (++elements > limits.elements)
            return fail ("holds more than " + juce::String (limits.elements) + " elements");
        if (! noteName (name))
            return false;

        // Told before its attributes, because TreeBuilder gives each attribute to the element it
        // last started.
        handler.startElement (name);
        attributeNames.clear();

        for (;;)
        {
            // An attribute must follow white space: when skipSpaces moves nothing, as in "<a
            // x='1'y='2'>", the tag is refused.
            const auto* beforeSpace = p;
            skipSpaces();
            if (p == end)
                return malformed ("the tag " + quoted (name) + " is not closed");
            // Tested after the spaces, so "<a />" is accepted; a self-closed element is told its
            // end at once and never enters open.
            if (startsWith ("/>"))
            {
                p += 2;
                handler.endElement();
                return true;
            }
            if (*p == '>')
            {
                ++p;
                open.push_back (name);
                return true;
            }
            if (p == beforeSpace || ! readAttribute (name))
                return error.isNotEmpty() ? false : malformed ("the tag " + quoted (name) + " holds something that is not an attribute");
        }
    }

    bool readAttribute (std::string_view elementName)
    {
        const auto name = readNameBytes();
        if (name.empty() || ! isValidName (name))
            return false;

        skipSpaces();
        // White space is allowed on both sides of "="; the value may use either quote and ends
        // only at the same one.
        if (p == end || *p != '=')
            return false;
        ++p;
        skipSpaces();
        if (p == end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;

        std::string value;
        for (;;)
        {
            if (p == end)
                return malformed ("a value of the tag " + quoted (elementName) + " is not closed");
            const char c = *p;
            if (c == quote)
                break;
            // A "<" is refused. Other bytes, line breaks included, are kept as they stand, unlike
            // text, where carriage returns become line feeds.
            if (c == '<')
                return malformed ("a value of the tag " + quoted (elementName) + " holds a \"<\"");
            if (c == '&')
            {
                if (! readReference (value))
                    return false;
                continue;
            }
            const auto* start = p;
            while (p < end && *p != quote && *p != '<' && *p != '&')
                ++p;
            value.append (start, (size_t) (p - start));
        }
        ++p;

        // A linear search over at most limits.attributes names, made after the value is read.
        for (const auto& given : attributeNames)
            if (given == name)
                return fail ("repeats an attribute (" + quoted (name) + " on one element)");
        if ((int) attributeNames.size() >= limits.attributes)
            return fail ("gives one element more than " + juce::String (limits.attributes) + " attributes");
        if (! noteName (name))
            return false;
        attributeNames.push_back (name);

        // The value is a local string, so the view handed over is valid only during this call.
        handler.attribute (name, value);
        return true;
    }

    bool readEndTag()
    {
        p += 2;
        // The name needs no check of its own: it must equal the open element's, which was checked
        // at its start.
        const auto name = readNameBytes();
        skipSpaces();
        if (p == end || *p != '>')
            return malformed ("an end tag is not closed");
        ++p;

        // Compared byte for byte, so "<a></A>" is refused.
        if (name != open.back())
            return malformed ("the element " + quoted (open.back()) + " is closed by " + quoted (name));

        // Text before the end tag belongs to the closing element, so it is told before endElement.
        addText();
        open.pop_back();
        handler.endElement();
        return true;
    }

    //==============================================================================
    bool readEpilogue()
    {
        for (;;)
        {
            skipSpaces();
            if (p == end)
                return true;
            if (startsWith ("<!--"))
            {
                if (! skipComment())
                    return false;
                continue;
            }
            // Anything but spaces and comments after the root fails. checkMarkup gives the
            // specific reason for "<?", CDATA or "<!", the general one covers the rest, and both
            // paths return false.
            return checkMarkup() && malformed ("more follows the root element");
        }
    }
};
} // namespace

// The checks run from cheapest to the whole text: the size bound, then a NUL byte, then UTF-8, so
// the parser sees only text whose names and values can become juce::String.
juce::String StrictXmlReader::read (const void* data, size_t size, DocumentType documentType, Text text, Limits limits,
                                    Handler& handler)
{
    const auto* bytes = static_cast<const char*> (data);
    if (size > maximumBytes)
        return "is larger than 1 MiB";
    // An empty text skips the search and reaches the parser, which refuses it as empty.
    if (size > 0 && std::memchr (bytes, 0, size) != nullptr)
        return "holds binary data, not text";
    if (! Utf8Validator::isValid (bytes, size))
        return "is not UTF-8 text";
    return Parser (bytes, size, documentType, text, limits, handler).run();
}

StrictXmlReader::Result StrictXmlReader::read (const void* data, size_t size, DocumentType documentType, Text text, Limits limits)
{
    // On failure the partly built tree stays in builder and is destroyed with it, so a Result
    // holds either a tree or a reason.
    TreeBuilder builder;
    Result result;
    result.error = read (data, size, documentType, text, limits, builder);
    if (result.error.isEmpty())
        result.root = std::move (builder.root);
    return result;
}

StrictXmlReader::Result StrictXmlReader::read (const void* data, size_t size, DocumentType documentType, Text text)
{
    // Reads with the default Limits.
    return read (data, size, documentType, text, Limits());
}
