/*
 * Tests XmlParser through a fixture whose handlers turn each start tag, end tag and run of text
 * into one line in events, so a whole parse is checked by comparing one list. It covers entity
 * resolution with the parser's own entity table and refusal to load external entities or DTDs. It
 * also covers failure with an error text on malformed or endlessly expanding input, and the
 * delivery of events read before a fault.
 */
#include "platform/base/XmlParser.h"
#include "tests/support/TestFixture.h"

#include <fstream>

using base::XmlParser;

namespace {

// Records every event as one line of text.
class XmlParserTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Attributes are written as key=value without quotes, in the order the Attributes
        // container gives them.
        parser.setStartElementHandler([this](std::string const& name, XmlParser::Attributes const& attributes) {
            std::string line = "<" + name;
            for (auto const& [key, value] : attributes)
                line += " " + key + "=" + value;
            events.push_back(line + ">");
        });
        parser.setEndElementHandler([this](std::string const& name) { events.push_back("</" + name + ">"); });
        parser.setCharactersHandler([this](std::string const& text) { events.push_back("'" + text + "'"); });
        // Named entities beyond XML's built-in five come from this table; an unknown one stays in
        // the text as written.
        parser.setEntities({ { "nbsp", "\u00a0" }, { "copy", "©" }, { "hellip", "…" } });
    }

    XmlParser parser;
    std::vector<std::string> events;
};

} // namespace

TEST_F(XmlParserTest, ReportsElementsAndTextWithEntitiesResolved)
{
    ASSERT_TRUE(parser.parse("<p class=\"a&amp;b\" id='1'>红包 &lt;5&gt;<br/>x&nbsp;&copy;&hellip;&unknown;&#x4E2D;<b>粗</b></p>"))
        << parser.errorText();
    // A self-closing br gives both a start and an end event. Text, entity references and the hex
    // character reference between two tags arrive as one characters event, with &unknown; kept as
    // written.
    std::vector<std::string> const expected {
        "<p class=a&b id=1>",
        "'红包 <5>'",
        "<br>",
        "</br>",
        "'x\u00a0©…&unknown;中'",
        "<b>",
        "'粗'",
        "</b>",
        "</p>",
    };
    EXPECT_EQ(events, expected);
    // A successful parse leaves errorText empty.
    EXPECT_EQ(parser.errorText(), "");
}

TEST_F(XmlParserTest, NeverLoadsExternalEntities)
{
    // Both files contain SECRET. If any of the three ways of pulling in a file worked, that text
    // would show up in the text event.
    auto secret = tempRoot() / "secret.txt";
    std::ofstream(secret) << "SECRET";
    auto declarations = tempRoot() / "decl.dtd";
    std::ofstream(declarations) << "<!ENTITY fromFile \"SECRET\">";
    auto uri = [](std::filesystem::path const& path) { return "file://" + path.string(); };

    std::string const documents[] = {
        "<!DOCTYPE r [<!ENTITY ext SYSTEM \"" + uri(secret) + "\">]><r>a&ext;b</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + uri(declarations) + "\"> %p;]><r>a&fromFile;b</r>",
        "<!DOCTYPE r SYSTEM \"" + uri(declarations) + "\"><r>a&fromFile;b</r>",
    };
    for (auto const& document : documents) {
        events.clear();
        ASSERT_TRUE(parser.parse(document)) << document << ": " << parser.errorText();
        // Start tag, text and end tag: the parse still succeeds, and only the external content is
        // left out.
        ASSERT_EQ(events.size(), 3u) << document;
        EXPECT_EQ(events[1].find("SECRET"), std::string::npos) << document << " gave " << events[1];
    }
}

TEST_F(XmlParserTest, MalformedTextFailsWithAReason)
{
    // Each entity from b to j repeats the one before it ten times, starting from ten characters in
    // a. That makes j expand to 10^10 characters, which the parser must refuse instead of
    // building.
    std::string laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    for (char level = 'b'; level <= 'j'; ++level) {
        laughs += std::string("<!ENTITY ") + level + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += std::string("&") + char(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><r>&j;</r>";

    for (std::string const& text : { std::string(), std::string("plain text"), std::string("<a>"), std::string("<a></b>"),
             std::string("<a>&#xZZ;</a>"), std::string("<a x=1/>"), laughs }) {
        EXPECT_FALSE(parser.parse(text)) << text;
        EXPECT_NE(parser.errorText(), "") << text;
    }
    // A good parse after a failure clears the earlier error text.
    EXPECT_TRUE(parser.parse("<ok/>"));
    EXPECT_EQ(parser.errorText(), "");

    // The text read before the fault still arrives.
    events.clear();
    // b is never closed before </a>, so the parse fails after four events.
    EXPECT_FALSE(parser.parse("<a>one<b>two</a>"));
    EXPECT_EQ(events, (std::vector<std::string> { "<a>", "'one'", "<b>", "'two'" }));
}
