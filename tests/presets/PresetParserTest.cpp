/*
 * Tests reading and writing presets as property-list XML. It checks the exact text the writer
 * emits, that a full state survives a write and a read back, how each dictionary key is applied
 * over a default parameter state, and that malformed or hostile bytes are refused with a reason
 * while the defaults stay intact. Reader bundles a parameter list, a parser and the default state,
 * so every read starts from the same defaults. Bytes pass through PresetDocument, whose own load
 * error replaces the parser's. readCategories and readPackInfo are checked against the same
 * documents.
 */
#include "PresetTestSupport.h"

#include "presets/PresetDocument.h"

#include "juce/UntrustedBytes.h"

#include <gtest/gtest.h>

namespace
{
struct Reader
{
    NimboParameterList parameters;
    PresetParser parser;
    juce::ValueTree defaults = makeDefaultParameterState (parameters);

    PresetData read (const PresetDocument& source)
    {
        auto data = parser.readPreset (defaults, source.document.get(), &parameters);
        // When the bytes failed to load, the document's own error replaces whatever the parser
        // reported, so tests see the reason the bytes were refused.
        if (source.error.isNotEmpty())
            data.error = source.error;
        return data;
    }

    PresetData readBytes (const std::string& bytes) { return read (PresetDocument::fromBytes (bytes.data(), bytes.size())); }
    // Wraps a dictionary body in a minimal plist with no XML declaration.
    PresetData readDictionary (const std::string& body) { return readBytes ("<plist version=\"1.0\"><dict>" + body + "</dict></plist>"); }

    // Finds the PARAM child whose id matches and reads its value property.
    static double value (const PresetData& data, const char* id) { return data.state.getChildWithProperty ("id", id)["value"]; }
};

// Builds a Parameters tree of PARAM children, each with id and value properties, in the order
// given. This is the shape the writer reads.
juce::ValueTree parameterState (std::initializer_list<std::pair<const char*, double>> values)
{
    juce::ValueTree state ("Parameters");
    for (const auto& [id, value] : values)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", value, nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

// Decodes hex pairs into raw bytes, so a test input can hold any byte value, including zero.
std::string bytesFromHex (const char* hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Takes ownership of the writer's element, which is deleted on return, and renders it with
// writeTo's default text format.
juce::String writtenText (juce::XmlElement* element)
{
    std::unique_ptr<juce::XmlElement> xml (element);
    juce::MemoryOutputStream out;
    xml->writeTo (out);
    return out.toUTF8();
}
} // namespace

TEST (PresetWriter, WritesTheExactTextLayout)
{
    NimboParameterList parameters;
    PresetParser parser;
    const auto state = parameterState ({ { "AmpAttack", 4.0 },
                                         { "AmpSustain", 0.5 },
                                         { "ArpeggiatorSyncRate", 13.0 },
                                         { "FilterCutoff", 11.042531 },
                                         { "Foreign", 2.5 },
                                         { "LfoDestination1", 20.0 },
                                         { "LfoSyncRate", 8.0 },
                                         { "MasterDetune", 0.00001 },
                                         { "Osc1TriangleGain", -90.0 },
                                         { "UnisonTarget", 0.0 },
                                         { "Volume", 1234567.0 } });

    // Categories are written in lower case with & escaped. The é arrives as UTF-8 bytes and is
    // written as a numeric character reference.
    const auto text = writtenText (parser.writePreset (state, &parameters, { "Bass", "Lead & Keys", juce::String::fromUTF8 ("Caf\xc3\xa9") }));

    // Reals keep six significant digits: 11.042531 becomes 11.0425, 1234567 becomes 1.23457e+06
    // and 0.00001 becomes 1e-05. Foreign is written as a real. Rate, destination and target values
    // are written as text: 13 becomes 1bar, 8 becomes 1/2, and 20 becomes FilterCutoff. Lines end
    // in CR LF with two-space indents.
    const char* expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<plist version=\"1.0\">\r\n"
        "  <dict>\r\n"
        "    <key>Categories</key>\r\n"
        "    <array>\r\n"
        "      <string>bass</string>\r\n"
        "      <string>lead &amp; keys</string>\r\n"
        "      <string>caf&#233;</string>\r\n"
        "    </array>\r\n"
        "    <key>AmpAttack</key>\r\n"
        "    <real>4</real>\r\n"
        "    <key>AmpSustain</key>\r\n"
        "    <real>0.5</real>\r\n"
        "    <key>ArpeggiatorSyncRate</key>\r\n"
        "    <string>1bar</string>\r\n"
        "    <key>FilterCutoff</key>\r\n"
        "    <real>11.0425</real>\r\n"
        "    <key>Foreign</key>\r\n"
        "    <real>2.5</real>\r\n"
        "    <key>LfoDestination1</key>\r\n"
        "    <string>FilterCutoff</string>\r\n"
        "    <key>LfoSyncRate</key>\r\n"
        "    <string>1/2</string>\r\n"
        "    <key>MasterDetune</key>\r\n"
        "    <real>1e-05</real>\r\n"
        "    <key>Osc1TriangleGain</key>\r\n"
        "    <real>-90</real>\r\n"
        "    <key>UnisonTarget</key>\r\n"
        "    <string>Osc 1 &amp; 2</string>\r\n"
        "    <key>Volume</key>\r\n"
        "    <real>1.23457e+06</real>\r\n"
        "  </dict>\r\n"
        "</plist>\r\n";
    EXPECT_EQ (text, juce::String (expected));
}

TEST (PresetWriter, FullStateHasTheFourteenTextKeysAndReadsBack)
{
    Reader r;
    auto state = r.defaults.createCopy();
    // The NaN exercises the writer's fallback, and the non-default FmDestination checks that a
    // value written as text reads back as its number.
    state.getChildWithProperty ("id", "Volume").setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    state.getChildWithProperty ("id", "FmDestination").setProperty ("value", 2.0, nullptr);

    std::unique_ptr<juce::XmlElement> xml (r.parser.writePreset (state, &r.parameters, {}));
    const auto* dict = xml->getChildByName ("dict");
    ASSERT_NE (dict, nullptr);
    // The 150 children are 75 key and value pairs. 14 of the values are string elements and the
    // rest are reals.
    EXPECT_EQ (dict->getNumChildElements(), 2 * 75);
    int strings = 0;
    for (auto* e : dict->getChildIterator())
        strings += e->hasTagName ("string") ? 1 : 0;
    EXPECT_EQ (strings, 14);
    EXPECT_EQ (dict->getChildElement (0)->getAllSubText(), "AmpAttack");
    // Index 148 is the last key, so the keys run from AmpAttack to Volume.
    EXPECT_EQ (dict->getChildElement (148)->getAllSubText(), "Volume");

    const auto back = r.read (PresetDocument::fromText (xml->toString()));
    EXPECT_TRUE (back.error.isEmpty()) << back.error;
    // The NaN Volume comes back as -6, the default.
    EXPECT_EQ (Reader::value (back, "Volume"), -6.0); // a NaN is written as the default
    EXPECT_EQ (Reader::value (back, "FmDestination"), 2.0);
}

TEST (PresetReader, AcceptsTheWriterLayoutAndTheOlderLayout)
{
    Reader r;
    // Both fixtures must give the same parameter values and the same single category.
    for (const char* fixture : { "writer-layout.nbprs", "doctype-tabs-lf.nbprs" })
    {
        SCOPED_TRACE (fixture);
        const auto data = r.read (PresetDocument::fromFile (presetFixture (fixture)));
        EXPECT_TRUE (data.error.isEmpty()) << data.error;
        EXPECT_NEAR (Reader::value (data, "FilterCutoff"), 440.0, 1e-9);
        EXPECT_EQ (Reader::value (data, "LfoDestination1"), 20.0);
        EXPECT_EQ (Reader::value (data, "LfoSyncRate"), 15.0);
        EXPECT_EQ (Reader::value (data, "UnisonVoiceCount"), 3.0);
        EXPECT_EQ (Reader::value (data, "UnisonTarget"), 0.0);
        EXPECT_EQ (Reader::value (data, "Volume"), -6.0);

        auto source = PresetDocument::fromFile (presetFixture (fixture));
        EXPECT_EQ (readCategories (source.document.get()), (std::vector<juce::String> { "bass" }));
    }
}

TEST (PresetReader, AppliesKeysByTheRules)
{
    struct Case
    {
        const char* what;
        std::string dictionary;
        const char* id;
        double expected;
    };
    // Each case reads one dictionary and checks one parameter. Out-of-range numbers clamp to the
    // range's ends: Volume 100 gives 12, FilterCutoff -5 gives 20 and index 99 gives 21.
    // Non-finite or overflowing numbers, text where a number is due, and keys with no usable name
    // leave Volume at its default of -6. A misspelt rate and the unparsable real "abc" both give
    // 0. A value with no key is dropped, and of two values or two keys the later one wins.
    const std::vector<Case> cases {
        { "rate as text", "<key>LfoSyncRate</key><string>1/2</string>", "LfoSyncRate", 8 },
        { "rate as number", "<key>LfoSyncRate</key><real>3</real>", "LfoSyncRate", 3 },
        { "misspelt rate", "<key>LfoSyncRate</key><string>1/7th</string>", "LfoSyncRate", 0 },
        { "destination by ID", "<key>LfoDestination1</key><string>Pitch</string>", "LfoDestination1", 2 },
        { "unknown destination", "<key>EnvelopeDestination1</key><string>Nowhere</string>", "EnvelopeDestination1", 20 },
        { "target text", "<key>FmDestination</key><string>Osc 2</string>", "FmDestination", 2 },
        { "integer element", "<key>UnisonVoiceCount</key><integer>5</integer>", "UnisonVoiceCount", 5 },
        { "duplicate key, last wins", "<key>Volume</key><real>-10</real><key>Volume</key><real>-20</real>", "Volume", -20 },
        { "two values, second wins", "<key>Volume</key><real>-10</real><real>-12</real>", "Volume", -12 },
        { "value before any key", "<real>3</real><key>Glide</key><real>5</real>", "Volume", -6 },
        { "unknown key", "<key>Nonsense</key><real>3</real>", "Volume", -6 },
        { "key without text", "<key></key><real>3</real>", "Volume", -6 },
        { "string for a number", "<key>Volume</key><string>3</string>", "Volume", -6 },
        { "not a number", "<key>Volume</key><real>abc</real>", "Volume", 0 },
        { "NaN", "<key>Volume</key><real>nan</real>", "Volume", -6 },
        { "infinity", "<key>Volume</key><real>inf</real>", "Volume", -6 },
        { "negative infinity", "<key>Glide</key><real>-inf</real>", "Glide", 0 },
        { "overflow", "<key>Volume</key><real>1e999</real>", "Volume", -6 },
        { "exponent of eleven digits", "<key>Volume</key><real>1e99999999999</real>", "Volume", -6 },
        { "above the range", "<key>Volume</key><real>100</real>", "Volume", 12 },
        { "below the range", "<key>FilterCutoff</key><real>-5</real>", "FilterCutoff", 20 },
        { "index above the list", "<key>LfoDestination1</key><real>99</real>", "LfoDestination1", 21 },
        { "other tags ignored", "<key>Volume</key><true/><key>Glide</key><dict/>", "Volume", -6 },
    };

    Reader r;
    for (const auto& c : cases)
    {
        // Every dictionary starts with an empty Categories array and must read without error, so
        // these rules adjust values and never refuse the file.
        const auto data = r.readDictionary ("<key>Categories</key><array/>" + c.dictionary);
        EXPECT_TRUE (data.error.isEmpty()) << c.what << ": " << data.error;
        EXPECT_DOUBLE_EQ (Reader::value (data, c.id), c.expected) << c.what;
    }
}

TEST (PresetReader, CategoriesOnlyGivesTheDefaultState)
{
    Reader r;
    const std::string text = "<plist><dict><key>Categories</key><array><string>Bass</string><string></string>"
                             "<string>LEAD</string></array></dict></plist>";
    const auto data = r.readBytes (text);
    EXPECT_TRUE (data.error.isEmpty());
    // A preset that holds only categories leaves every parameter at its default.
    EXPECT_TRUE (data.state.isEquivalentTo (r.defaults));

    auto source = PresetDocument::fromText (text);
    // Categories come back in lower case, and the empty string is dropped.
    EXPECT_EQ (readCategories (source.document.get()), (std::vector<juce::String> { "bass", "lead" }));
}

TEST (PresetReader, RefusesMalformedInputWithAReason)
{
    const auto fixture = presetFixture ("writer-layout.nbprs").loadFileAsString().toStdString();
    // A PNG signature followed by the start of its header chunk, which must be recognised as
    // binary data.
    std::string binary = "\x89PNG\r\n\x1a\n";
    binary += std::string ("\0\0\0\rIHDR", 8);
    std::string huge = "<plist><dict><key>Volume</key><real>3</real>";
    // The comment holds 1,100,000 bytes, so the text exceeds 1 MiB (1,048,576 bytes) even though
    // the dictionary inside is valid.
    huge += "<!--" + std::string (1100000, 'x') + "-->";
    huge += "</dict></plist>";
    // The entity refers to itself twice. Honouring the declaration would expand it without limit,
    // so declarations themselves are refused.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"&a;&a;\">]><plist><dict><key>&a;</key></dict></plist>";
    std::string deep;
    // 5000 nested opening tags, which must be refused for depth.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";

    // The first two made JUCE write past a string's buffer: overlong forms (C1 8A is "J" in two
    // bytes) that JUCE's own check lets through.
    const auto overlong = " " + overlongForms (10);

    // Each reason is a fragment that must appear in the reported error. It does not have to be the
    // whole message.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } inputs[] = {
        { "overlong forms after a space", overlong, "not UTF-8 text" },
        { "overlong forms between line ends", bytesFromHex ("0dc18a0ac18a0a20c18a0a2020c18a0a206dc18a0ac18a0a206d0dc18a0a200dc18a0a20"), "not UTF-8 text" },
        { "surrogate in a string", "<plist><dict><key>Categories</key><array><string>\xed\xa0\x80</string></array></dict></plist>", "not UTF-8 text" },
        { "not UTF-8", "<plist><dict><key>Volume</key><real>\xff\xfe</real></dict></plist>", "not UTF-8 text" },
        { "truncated XML", fixture.substr (0, fixture.size() / 2), "not valid XML" },
        { "wrong root", "<Parameters><PARAM id=\"Volume\" value=\"3\"/></Parameters>", "not a preset" },
        { "empty", "", "empty" },
        { "blank", " \r\n\t ", "empty" },
        { "plain text", "Volume = 3", "XML" },
        { "binary", binary, "binary data" },
        { "huge", huge, "1 MiB" },
        { "entity declarations", laughs, "entities" },
        { "deep nesting", deep, "too deeply" },
        { "processing instruction", "<?xml version=\"1.0\"?><plist><dict><?x?>text<key>Volume</key></dict></plist>", "processing instructions" },
        { "root without children", "<plist version=\"1.0\"/>", "not a preset" },
        // Found by fuzzing: JUCE's parser reads past the end of the text for the reference's ";".
        { "character reference cut off", "<plist><dict><key>Volume</key><string>&#x", "character reference" },
        { "character reference cut off after digits", "<plist><dict><key>Volume</key><string>&#X1f", "character reference" },
        // The parser reads "<a>&#x1" as an entity's name, parses it again and reads past its end.
        { "ampersand before a tag", "<plist><dict>&<a>&#x1;</dict></plist>", "begins none of XML's five entities" },
    };

    Reader r;
    // Every refusal must leave the state equal to the defaults and yield no categories, so a
    // rejected file applies no partial values.
    for (const auto& [what, bytes, reason] : inputs)
    {
        const auto data = r.readBytes (bytes);
        EXPECT_TRUE (data.error.contains (reason)) << what << ": " << data.error;
        EXPECT_TRUE (data.state.isEquivalentTo (r.defaults)) << what;
        auto source = PresetDocument::fromBytes (bytes.data(), bytes.size());
        EXPECT_TRUE (readCategories (source.document.get()).empty()) << what;
    }
}

TEST (PackInformation, ReadsTheKnownKeys)
{
    PresetParser parser;
    auto read = [&parser] (const std::string& dictionary) {
        auto source = PresetDocument::fromText ("<plist><dict>" + dictionary + "</dict></plist>");
        return parser.readPackInfo (source.document.get());
    };

    // PackDescription_desktop wins over PackDescription, whichever comes first, and the Other key
    // is ignored. The pack key holding <false/> still sets vendorPack, while the second
    // dictionary, which lacks that key, leaves it false.
    const auto info = read ("<key>PackName</key><string>Low End</string><key>PackDescription</key><string>Short</string>"
                            "<key>PackDescription_desktop</key><string>Long</string><key>WebURL</key>"
                            "<string>https://vorkal.example/low-end</string><key>VorkalPack</key><false/>"
                            "<key>Other</key><string>ignored</string>");
    EXPECT_EQ (info.kind, packDirectory);
    EXPECT_EQ (info.packName, "Low End");
    EXPECT_EQ (info.packDescription, "Long");
    EXPECT_EQ (info.webURL.toString (false), "https://vorkal.example/low-end");
    EXPECT_TRUE (info.vendorPack);

    const auto desktopFirst = read ("<key>PackDescription_desktop</key><string>Long</string>"
                                    "<key>PackDescription</key><string>Short</string>");
    EXPECT_EQ (desktopFirst.packDescription, "Long");
    EXPECT_FALSE (desktopFirst.vendorPack);
    EXPECT_TRUE (desktopFirst.webURL.isEmpty());

    // A null document gives default info: pack kind and an empty name.
    const auto nothing = parser.readPackInfo (nullptr);
    EXPECT_EQ (nothing.kind, packDirectory);
    EXPECT_TRUE (nothing.packName.isEmpty());
}
