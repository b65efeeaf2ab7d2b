/*
 * Runs StrictXmlReader::read over accepted and refused inputs. Each accepted case is compared with
 * the tree JUCE writes back, each refusal with a phrase from its error message, and a third test
 * times megabyte-sized shapes. Local helpers build texts at the reader's limits (depth, attribute,
 * name and element counts), so each limit is tested at its edge and one step past it. The document
 * type setting decides whether any DOCTYPE is refused, or whether plain forms are skipped while
 * internal declarations are still refused.
 */
#include "presets/StrictXmlReader.h"

#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{
using Type = StrictXmlReader::DocumentType;
// A default Limits object, read only for its counts so the cases follow the defaults. The refusal
// cases still expect 32, 256 and 4096 in their messages, so those phrases depend on the defaults.
const StrictXmlReader::Limits limits;

// Passes the string's data and size, not a C string. That way embedded NUL bytes reach the reader,
// which the "a 0 byte" case needs.
StrictXmlReader::Result read (const std::string& text, Type type = Type::refused,
                              StrictXmlReader::Text kept = StrictXmlReader::Text::kept)
{
    return StrictXmlReader::read (text.data(), text.size(), type, kept);
}

// `count` elements each inside the one before.
std::string nested (int count)
{
    // For example, nested (3) gives "<a><a><a></a></a></a>", a depth of 3.
    return repeated ("<a>", count) + repeated ("</a>", count);
}

// For example, attributes (2) gives <a n0="" n1=""/>, with empty values and names that all differ,
// so no repeat is refused.
std::string attributes (int count)
{
    std::string text = "<a";
    for (int i = 0; i < count; ++i)
        text += " n" + std::to_string (i) + "=\"\"";
    return text + "/>";
}

// Siblings whose names all differ.
std::string distinctNames (int count)
{
    // The root "a" is one more name. distinctNames (2) gives "<a><n0/><n1/></a>", 3 names. So
    // limits.names - 1 is the most that is read, and limits.names is refused.
    std::string text = "<a>";
    for (int i = 0; i < count; ++i)
        text += "<n" + std::to_string (i) + "/>";
    return text + "</a>";
}

// The whole tree in one line, as JUCE writes it: what a reading kept.
juce::String written (const juce::XmlElement& element)
{
    // Written on a single line with no header, so the expected trees can be given without a
    // declaration and without line breaks.
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace

TEST (StrictXmlReader, ReadsWhatThePluginAndTheProductLineWrite)
{
    // Each case is read with its own document type setting. Cases marked skippedWhenExternal carry
    // a DOCTYPE that must be skipped, not refused.
    const struct
    {
        const char* what;
        std::string text;
        Type type;
        // Compared as a prefix. An empty tree only requires that something was read, and the large
        // cases give just their start.
        std::string tree; // as JUCE writes it back
    } cases[] = {
        { "declaration, blank line, CR LF", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist version=\"1.0\">\r\n  <dict/>\r\n</plist>\r\n",
          Type::refused, "<plist version=\"1.0\"><dict/></plist>" },
        { "byte-order mark", "\xef\xbb\xbf<a/>", Type::refused, "<a/>" },
        { "white space before the declaration", " \n<?xml version=\"1.0\"?><a/>", Type::refused, "<a/>" },
        { "public document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//VORKAL//DTD PLIST 1.0//EN\" \"plist.dtd\">\n<plist/>",
          Type::skippedWhenExternal, "<plist/>" },
        { "system document type", "<!DOCTYPE plist SYSTEM '/dev/zero'><plist/>", Type::skippedWhenExternal, "<plist/>" },
        { "bare document type", "<!DOCTYPE plist><plist/>", Type::skippedWhenExternal, "<plist/>" },
        { "the five entities and character references",
          "<a b=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#1;\">&#233;&#x1F600;&amp;</a>", Type::refused,
          "<a b=\"&lt;&amp;&gt;&quot;'AB&#1;\">&#233;&#128512;&amp;</a>" },
        { "comments everywhere, text goes on behind one", "<!--1--><a>x<!-- <b> -- </a> -->y</a><!--2-->", Type::refused, "<a>xy</a>" },
        { "blank text dropped, other text kept whole", "<a>\n\t<b> x </b>\r\n</a>", Type::refused, "<a><b> x </b></a>" },
        { "carriage returns become line feeds", "<a>1\r\n2\r3</a>", Type::refused, "<a>1\n2\n3</a>" },
        { "white space around the equals sign, single quotes", "<a  x = 'y\"' />", Type::refused, "<a x=\"y&quot;\"/>" },
        { "names of every kind", "<a:b-c.d_e \xc3\xa9=\"1\"><_1/></a:b-c.d_e>", Type::refused, "<a:b-c.d_e \xc3\xa9=\"1\"><_1/></a:b-c.d_e>" },
        { "the deepest nesting", nested (StrictXmlReader::maximumDepth), Type::refused,
          repeated ("<a>", StrictXmlReader::maximumDepth - 1) + "<a/>" },
        { "the most attributes", attributes (limits.attributes), Type::refused, "" },
        { "the most names", distinctNames (limits.names - 1), Type::refused, "" },
        { "the most elements", "<a>" + repeated ("<b/>", limits.elements - 1) + "</a>", Type::refused, "<a><b/><b/>" },
    };

    for (const auto& c : cases)
    {
        const auto result = read (c.text, c.type);
        ASSERT_NE (result.root, nullptr) << c.what << ": " << result.error;
        EXPECT_TRUE (result.error.isEmpty()) << c.what;
        // The expected tree is decoded from UTF-8 explicitly, because some cases hold non-ASCII
        // names and text.
        EXPECT_TRUE (written (*result.root).startsWith (juce::String::fromUTF8 (c.tree.data(), (int) c.tree.size()))) << c.what << ": " << written (*result.root);
    }

    // What was read writes and reads back to the same tree.
    for (const auto& c : cases)
    {
        const auto first = read (c.text, c.type);
        const auto again = written (*first.root);
        // The written text has no header and no DOCTYPE, so the default Type::refused reads it. A
        // second writing that differs would show that the reader kept something JUCE does not
        // write back.
        const auto second = read (again.toStdString());
        ASSERT_NE (second.root, nullptr) << c.what << ": " << second.error;
        EXPECT_EQ (written (*second.root), again) << c.what;
    }

    // A state keeps no text.
    const auto state = read ("<a>x<b>y</b>z</a>", Type::refused, StrictXmlReader::Text::dropped);
    ASSERT_NE (state.root, nullptr);
    EXPECT_EQ (written (*state.root), "<a><b/></a>");
}

TEST (StrictXmlReader, RefusesEverythingElseWithOneReason)
{
    // The reason is a phrase the error must contain, not the whole message. A message can change
    // around it.
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        { "nothing", "", "is empty" },
        { "blank", " \r\n\t", "is empty" },
        { "a declaration alone", "<?xml version=\"1.0\"?>", "holds no XML element" },
        { "plain text", "Volume = 3", "text comes before the first element" },
        { "larger than 1 MiB", "<a>" + std::string (StrictXmlReader::maximumBytes, ' ') + "</a>", "larger than 1 MiB" },
        { "a 0 byte", std::string ("<a>\0</a>", 8), "binary data" },
        { "overlong forms", "<a>" + overlongForms (3) + "</a>", "not UTF-8 text" },
        { "a name starting with a digit", "<a><1/></a>", "no element name" },
        { "a space before the name", "<a>< b/></a>", "no element name" },
        { "a name starting with a middle dot", "<\xc2\xb7/>", "not an XML name" },
        { "not closed", "<a><b>", "\"b\" is not closed" },
        { "closed by another", "<a></b>", "closed by \"b\"" },
        { "a tag not closed", "<a x=\"1\"", "not closed" },
        { "a value not closed", "<a x=\"1/>", "not closed" },
        { "an attribute without a value", "<a x/>", "not an attribute" },
        { "a value without quotes", "<a x=1/>", "not an attribute" },
        { "attributes without space between", "<a x=\"1\"y=\"2\"/>", "not an attribute" },
        { "\"<\" in a value", "<a x=\"/><b/>\"/>", "holds a \"<\"" },
        { "a repeated attribute", "<a x=\"1\" y=\"2\" x=\"3\"/>", "repeats an attribute" },
        { "a bare ampersand", "<a>fish & chips</a>", "begins none of XML's five entities" },
        { "an ampersand before a tag", "<a>&<b>&#x1;</b></a>", "begins none of XML's five entities" },
        { "another entity", "<a>&a;</a>", "begins none of XML's five entities" },
        { "an entity in capitals", "<a>&AMP;</a>", "begins none of XML's five entities" },
        { "an entity in a value", "<a x=\"&a;\"/>", "begins none of XML's five entities" },
        { "a reference without digits", "<a>&#;</a>", "character reference that is cut off" },
        { "a reference cut off", "<a>&#x41", "character reference that is cut off" },
        { "a reference without its \";\"", "<a>&#65</a>", "character reference that is cut off" },
        { "a hexadecimal reference in capitals", "<a>&#X41;</a>", "character reference that is cut off" },
        { "a reference to 0", "<a>&#0;</a>", "reference to no character" },
        { "a reference to a surrogate", "<a>&#xD800;</a>", "reference to no character" },
        { "a reference beyond Unicode", "<a>&#1114112;</a>", "reference to no character" },
        { "a reference of many digits", "<a>&#" + std::string (1000, '9') + ";</a>", "reference to no character" },
        { "a processing instruction first", "<?php x?><a/>", "processing instructions" },
        { "a processing instruction inside", "<a>text<?x?>text</a>", "processing instructions" },
        { "a processing instruction last", "<a/><?x?>", "processing instructions" },
        { "a declaration not closed", "<?xml version=\"1.0\"<a/>", "declaration is not closed" },
        { "CDATA", "<a><![CDATA[x]]></a>", "CDATA" },
        { "a comment not closed", "<a><!-- </a>", "comment is not closed" },
        { "an internal subset", "<!DOCTYPE a [<!ENTITY b \"&b;&b;\">]><a>&b;</a>", "declares XML entities" },
        { "an entity declaration", "<!ENTITY b \"c\"><a/>", "declares XML entities" },
        { "a declaration inside", "<a><!ELEMENT a ANY></a>", "declares XML entities" },
        { "a document type of many tokens", "<!DOCTYPE a b c d e f><a/>", "not one of its plain forms" },
        { "a document type without a name", "<!DOCTYPE><a/>", "names no document type" },
        { "two document types", "<!DOCTYPE a><!DOCTYPE a><a/>", "second document type" },
        { "a document type after the root", "<a/><!DOCTYPE a>", "declares XML entities" },
        { "two roots", "<a/><b/>", "more follows the root element" },
        { "text after the root", "<a/>x", "more follows the root element" },
        { "nested too deeply", nested (StrictXmlReader::maximumDepth + 1), "too deeply" },
        { "an empty element too deep", repeated ("<a>", StrictXmlReader::maximumDepth) + "<b/>", "too deeply" },
        { "too many attributes", attributes (limits.attributes + 1), "more than 32 attributes" },
        { "too many names", distinctNames (limits.names), "more than 256 different names" },
        { "too many elements", "<a>" + repeated ("<b/>", limits.elements) + "</a>", "more than 4096 elements" },
    };

    for (const auto& c : cases)
    {
        // Read with skippedWhenExternal so the document type cases reach their own reasons instead
        // of the blanket refusal checked below.
        const auto result = read (c.text, Type::skippedWhenExternal);
        // Every refusal gives no tree and a non-empty error together. A partial tree is never
        // returned.
        EXPECT_EQ (result.root, nullptr) << c.what;
        EXPECT_TRUE (result.error.contains (c.reason)) << c.what << ": " << result.error;
    }

    // Where a document type is not expected, none is read.
    for (const auto* text : { "<!DOCTYPE a><a/>", "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>" })
        EXPECT_TRUE (read (text).error.contains ("holds a document type declaration")) << text;
}

// Every shape a megabyte of hostile text can take, whether it is read or refused, takes time in
// proportion to its size: a quadratic path (a search of the rest of the text per "&", of all
// attributes or children per new one) would take seconds here.
TEST (StrictXmlReader, AMegabyteOfAnyShapeIsReadInLinearTime)
{
    // Fills the room left after open and close with whole pieces, so the text stays within
    // maximumBytes. For example, "<a>" and "</a>" take 7 bytes, leaving (maximumBytes - 7) / 4
    // copies of "<b/>". Each shape therefore reaches the parser instead of being refused for its
    // size.
    const auto fill = [] (const std::string& open, const std::string& piece, const std::string& close) {
        const auto room = StrictXmlReader::maximumBytes - open.size() - close.size();
        return open + repeated (piece, room / piece.size()) + close;
    };

    // The shared hostile shapes, built around the element name "a". The local shapes are appended
    // to them.
    auto shapes = hostileXml ("a");
    const std::vector<HostileXml> more {
        { "as many elements as may be, with long values", fill ("<a>", "<b c=\"" + std::string (240, 'x') + "\"/>", "</a>") },
        { "siblings", fill ("<a>", "<b/>", "</a>") },
        { "siblings with text between", fill ("<a>", "<b/>x", "</a>") },
        { "references in text", fill ("<a>", "&amp;&#233;", "</a>") },
        { "references in a value", fill ("<a b=\"", "&lt;&#x1F600;", "\"/>") },
        { "comments", fill ("<a>", "<!---->", "</a>") },
        { "text", fill ("<a>", "x\r\n", "</a>") },
        { "nesting as deep as it may, again and again", fill ("<a>", nested (StrictXmlReader::maximumDepth - 1), "</a>") },
        { "end tags", fill ("<a>", "</a>", "") },
        { "a comment not closed", fill ("<a><!--", "</", "") },
    };
    shapes.insert (shapes.end(), more.begin(), more.end());

    for (const auto& shape : shapes)
    {
        // Guards the timing: a shape over the size limit would be refused before parsing and time
        // nothing.
        ASSERT_LE (shape.text.size(), StrictXmlReader::maximumBytes);
        const auto start = std::chrono::steady_clock::now();
        // The result is ignored. A shape may be read or refused, and only the time counts.
        read (shape.text);
        // A steady clock is used so that a change of wall-clock time during the read cannot
        // distort the measure.
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        // At most about 20 ms here in a Release build and 70 ms under AddressSanitizer on two
        // busy cores.
        EXPECT_LT (seconds, 1.0) << shape.what;
    }
}
