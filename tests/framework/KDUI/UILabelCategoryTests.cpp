/*
 * Tests the label markup parser and the label styling built on it. Markup made of font tags is
 * parsed into plain text plus runs, each with a colour, a font and an underline flag. The run
 * ranges are counted in UTF-16 units and laid end to end. styleAttributedText then puts that text
 * on a label as attributed text, replacing whatever text the label had.
 */
#include "framework/KDUI/UILabelCategory.h"

#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Text.h"
#include "platform/ui/Label.h"
#include "tests/support/TestFixture.h"

#include <string>
#include <vector>

namespace {

using Attributes = kd::UILabelAddtionsComponent::Attributes;

using LabelMarkupTest = testing_support::MirelleTest;

// One expected run: its text and the attributes that should cover it.
struct StyledRun {
    std::string text;
    Attributes attributes;
};

// Attributes are ordered colour, font, underline; red() is red alone, with no font and no
// underline.
Attributes red() { return { kd::colorWithHex(0xFF0000), std::nullopt, 0 }; }
Attributes plain() { return {}; }

TEST_F(LabelMarkupTest, TagsBecomeStyledRuns)
{
    // line='u' sets the underline to 1 and any other value leaves it 0. Spaces around the equals
    // sign and between attributes are accepted.
    struct Case {
        char const* markup;
        std::vector<StyledRun> runs;
    };
    // Helvetica 14 appears only when both face and size are given and the face is known.
    auto helvetica14 = Attributes { std::nullopt, ui::Font::named("Helvetica", 14), 0 };
    Case const cases[] = {
        { "<font color='#FF0000'>Hi</font>", { { "Hi", red() } } },
        { "<font  color = '#FF0000'   line='u'>Hi</font>", { { "Hi", { kd::colorWithHex(0xFF0000), std::nullopt, 1 } } } },
        { "<font face='Helvetica' size='14'>a</font><font line='u'>红包</font>",
            { { "a", helvetica14 }, { "红包", { std::nullopt, std::nullopt, 1 } } } },
        // A font needs both face and size; an unknown face adds none.
        { "<font size='14'>a</font>", { { "a", plain() } } },
        { "<font face='Helvetica'>a</font>", { { "a", plain() } } },
        { "<font face='NoSuchFace' size='14'>a</font>", { { "a", plain() } } },
        { "<font line='x'>a</font>", { { "a", plain() } } },
        // A later attribute of the same name wins; a value holding "=" is dropped.
        { "<font color='#FF0000' color='#00FF00'>a</font>", { { "a", { kd::colorWithHex(0x00FF00), std::nullopt, 0 } } } },
        { "<font color='#FF=000'>a</font>", { { "a", plain() } } },
        // Malformed: an unquoted value first stops the reading of every attribute of the tag.
        { "<font size=10 color='#FFFFFF'>%@</font>", { { "%@", plain() } } },
        // Names are read in lower case only, though the patterns find them in any case.
        { "<FONT COLOR='#FF0000'>a</FONT>", { { "a", plain() } } },
        { "<font color='#FF0000'>two\nlines</font>", { { "two\nlines", red() } } },
    };
    // Ranges are checked in UTF-16 units, each starting at the sum of the earlier lengths; 红包
    // counts as 2.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.markup);
        auto parsed = kd::parseLabelMarkup(c.markup);
        ASSERT_EQ(parsed.components.size(), c.runs.size());
        std::string text;
        std::size_t offset = 0;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(parsed.components[i].attributeDict, c.runs[i].attributes);
            auto length = base::utf16Length(c.runs[i].text);
            EXPECT_EQ(parsed.components[i].range, (base::Range { offset, length }));
            offset += length;
            text += c.runs[i].text;
        }
        EXPECT_EQ(parsed.text, text);
    }
}

TEST_F(LabelMarkupTest, OnlyTagContentsFromTheStartReachTheLabel)
{
    struct Case {
        char const* markup;
        char const* text;
    };
    // Text before the first tag, or a tag with no attributes, leaves the label empty. A gap
    // between tags ends what is taken, so only tags adjacent from the start reach the label.
    Case const cases[] = {
        { "plain text", "" },
        { "word <font color='#FF0000'>Hi</font>", "" },
        { "<font>Hi</font>", "" },
        { "<font color='#FF0000'>a</font> gap <font color='#FF0000'>b</font>", "a" },
        { "<font color='#FF0000'>a</font><font line='u'>b</font>tail", "ab" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.markup);
        auto label = ui::Label::create();
        // The earlier text must be replaced even when the markup yields nothing.
        label->setText("before");
        kd::styleAttributedText(*label, c.markup);
        ASSERT_TRUE(label->attributedText());
        EXPECT_EQ(label->attributedText()->string(), c.text);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST_F(LabelMarkupTest, LabelRunsCarryTheAttributes)
{
    auto label = ui::Label::create();
    kd::styleAttributedText(*label, "<font color='#FF0000'>Hi</font><font face='Helvetica' size='12' line='u'>!</font>");
    ui::AttributedText expected;
    // Runs list text, font, colour and underline in that order, so the second run is Helvetica 12,
    // underlined, with no colour.
    expected.runs = { { "Hi", std::nullopt, kd::colorWithHex(0xFF0000), 0 }, { "!", ui::Font::named("Helvetica", 12), std::nullopt, 1 } };
    EXPECT_EQ(label->attributedText(), expected);
}

} // namespace
