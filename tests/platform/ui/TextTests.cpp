/*
 * Checks the text stack against fixed numbers: font metrics, per-UTF-16-unit advances from the
 * shared TextMetrics, wrapping and measuring, how Label sizes and draws, and what RecordingContext
 * logs. Every expectation follows one advance rule: a Latin letter or space advances half the
 * point size, and a CJK character or each UTF-16 unit of an emoji advances the full point size.
 * Lines are 1.2 times the size high, so 10 points gives 12 and 15 points gives 18. Label output is
 * read back either from lastDrawing after the run loop idles or by passing draw a RecordingContext
 * directly. MarkupLabel is checked for keeping its markup while exposing only the text between the
 * tags.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

// Fixture with the process-wide TextMetrics and a 10-point system font; under the half-size rule a
// Latin letter in ten is 5 wide and a line is 12 high.
class TextTest : public testing_support::MirelleTest {
protected:
    // A reference to the shared instance, so a setAdvance here changes the same object every other
    // caller of shared() sees.
    TextMetrics& metrics = TextMetrics::shared();
    Font ten = Font::systemFont(10);
};

TEST_F(TextTest, FontsKnowTheirMetricsAndUnknownFacesAreNone)
{
    // The bold 15-point face reports a line height of 18, an ascender of 12 and a negative
    // descender, so descent is counted downward from the baseline.
    auto bold = Font::boldSystemFont(15);
    EXPECT_TRUE(bold.isBold());
    EXPECT_DOUBLE_EQ(bold.lineHeight(), 18);
    EXPECT_DOUBLE_EQ(bold.ascender(), 12);
    EXPECT_DOUBLE_EQ(bold.descender(), -3);
    // A known face keeps the requested size, while an unknown name yields an empty result rather
    // than a fallback font.
    EXPECT_EQ(Font::named("Helvetica", 14)->pointSize(), 14);
    EXPECT_FALSE(Font::named("NoSuchFace", 14));
}

TEST_F(TextTest, AdvancesArePerUtf16UnitAndTheTableOverridesThem)
{
    struct Case {
        char const* text;
        double size;
        double width;
    } const cases[] = {
        { "abc", 10, 15 },
        { "返回", 15, 30 },
        { "a返 b", 12, 30 },
        { "\xF0\x9F\x98\x80", 10, 20 }, // an emoji is two units
        { "", 10, 0 },
        { "ab\ncd", 10, 20 },
    };
    // Each width follows the half or full rule: "a返 b" at 12 is 6 + 12 + 6 + 6 = 30, the emoji's
    // two units give 10 + 10 = 20, and in "ab\ncd" the four letters give 20, so the newline adds
    // nothing.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(metrics.width(c.text, Font::systemFont(c.size)), c.width);
    }
    // The override is a fraction of the point size: W becomes 0.8 × 10 = 8, and with a at 5, "Wa"
    // measures 13.
    metrics.setAdvance(U'W', 0.8);
    EXPECT_DOUBLE_EQ(metrics.width("Wa", ten), 13);
}

TEST_F(TextTest, MeasuresWrappedTextWithinAWidth)
{
    // lines is given only the width, so it ignores the height limit, while measure applies both; a
    // zero width or height means no limit in that direction.
    struct Case {
        char const* name;
        char const* text;
        Size constraint;
        LineBreakMode mode;
        std::vector<std::u32string> lines;
        Size size;
    } const cases[] = {
        { "one line", "hello world", { 0, 0 }, LineBreakMode::WordWrap, { U"hello world" }, { 55, 12 } },
        { "words", "hello world foo", { 60, 0 }, LineBreakMode::WordWrap, { U"hello world ", U"foo" }, { 55, 24 } },
        { "exact fit", "hello", { 25, 0 }, LineBreakMode::WordWrap, { U"hello" }, { 25, 12 } },
        { "cjk anywhere", "一二三四五", { 25, 0 }, LineBreakMode::WordWrap, { U"一二", U"三四", U"五" }, { 20, 36 } },
        { "cjk after latin", "ab一二", { 25, 0 }, LineBreakMode::WordWrap, { U"ab一", U"二" }, { 20, 24 } },
        // Spaces hang at the end of a line.
        { "characters", "abcd efgh", { 20, 0 }, LineBreakMode::CharWrap, { U"abcd ", U"efgh" }, { 20, 24 } },
        { "long word", "abcdefgh ij", { 20, 0 }, LineBreakMode::WordWrap, { U"abcd", U"efgh ", U"ij" }, { 20, 36 } },
        { "hard breaks", "ab\n\ncd", { 100, 0 }, LineBreakMode::WordWrap, { U"ab", U"", U"cd" }, { 10, 36 } },
        { "height keeps whole lines", "一二三四五", { 25, 30 }, LineBreakMode::WordWrap, { U"一二", U"三四", U"五" }, { 20, 24 } },
        { "tail truncation", "一二三四五", { 25, 12 }, LineBreakMode::TruncateTail, { U"一二", U"三四", U"五" }, { 25, 12 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Trailing spaces stay on a line but not in its width: "hello world " is 12 units (60),
        // yet the size is 55. In "cjk after latin", ab一 is 5 + 5 + 10 = 20, and adding 二 would
        // make 30 > 25. A word wider than the limit, such as abcdefgh at 40, is split by
        // characters.
        EXPECT_EQ(metrics.lines(c.text, ten, c.constraint.width, c.mode), c.lines);
        // With height 30 only two 12-high lines fit, so the height is 24 while lines still lists
        // three. Under TruncateTail with one line allowed, the width reports the full 25 although
        // the kept text is 20. The empty line between hard breaks still adds 12.
        auto size = metrics.measure(c.text, ten, c.constraint, c.mode);
        EXPECT_DOUBLE_EQ(size.width, c.size.width);
        EXPECT_DOUBLE_EQ(size.height, c.size.height);
    }
}

TEST_F(TextTest, AThirtyPointTitleHoldsExactly)
{
    // At 15 points 返回 is 15 + 15 = 30 wide and 18 high, so sizeToFit shrinks the 100 × 44 frame to
    // exactly that and keeps the origin.
    auto label = Label::create({ 0, 0, 100, 44 });
    label->setFont(Font::systemFont(15));
    label->setText("返回");
    label->sizeToFit();
    EXPECT_EQ(label->frame(), (Rect { 0, 0, 30, 18 }));

    // With unlimited lines, a width of 30 holds both characters on one line, but 29.9 forces one
    // 15-wide character per line, giving two 18-high lines.
    label->setNumberOfLines(0);
    EXPECT_EQ(label->sizeThatFits({ 30, 0 }), (Size { 30, 18 }));
    EXPECT_EQ(label->sizeThatFits({ 29.9, 0 }), (Size { 15, 36 }));
}

TEST_F(TextTest, LabelSizesByItsLineCount)
{
    auto label = Label::create();
    label->setFont(ten);
    label->setText("hello world foo bar baz qux");
    // With the default single line the width limit is ignored: 27 units × 5 = 135.
    EXPECT_EQ(label->sizeThatFits({ 60, 0 }), (Size { 135, 12 })) << "one line ignores the width";
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({ 60, 0 }), (Size { 60, 24 })) << "the second line is cut with its mark";
    label->setNumberOfLines(0);
    EXPECT_EQ(label->sizeThatFits({ 60, 0 }), (Size { 55, 36 }));
    label->setText("");
    // Empty text measures zero in both directions, not one line height.
    EXPECT_EQ(label->sizeThatFits({ 60, 0 }), (Size { 0, 0 }));
}

TEST_F(TextTest, LabelDrawsItsTextCentredVerticallyInItsColour)
{
    auto window = Window::create({ 0, 0, 320, 568 });
    auto label = Label::create({ 0, 0, 100, 40 });
    window->addSubview(label);
    label->setFont(ten);
    label->setText("Hi");
    label->setTextAlignment(TextAlignment::Center);
    label->setHighlightedTextColor(Color::redColor());
    label->setHighlighted(true);
    // The label is in a window, so it draws when the loop idles; the highlighted colour replaces
    // the text colour.
    base::RunLoop::main().runUntilIdle();

    std::vector<std::string> ops;
    for (auto const& op : label->lastDrawing())
        ops.push_back(op.describe());
    // The text rect spans the full 100 width and sits at y = (40 − 12) / 2 = 14, which centres a
    // 12-high line.
    EXPECT_EQ(ops, (std::vector<std::string> { "setFillColor #FF0000", "drawText \"Hi\" 0,14,100,12 Helvetica 10 center #FF0000" }));
    EXPECT_EQ(window->findByText("Hi"), label);
}

TEST_F(TextTest, AttributedRunsDrawInTheirOwnFontsAndColoursWithUnderlines)
{
    auto label = Label::create({ 0, 0, 100, 12 });
    label->setFont(ten);
    // A run with no font uses the label's 10-point font, and one with no colour draws black; the
    // last field, 1 for "ab" and 0 for "c", gives "ab" an underline stroked 1 wide and "c" none.
    label->setAttributedText(AttributedText { { { "ab", std::nullopt, Color::redColor(), 1 }, { "c", Font::systemFont(20), std::nullopt, 0 } } });
    EXPECT_EQ(label->text(), "abc");
    // Widths add across runs: ab at 10 points is 10 and c at 20 points is 10; the height 24 is the
    // 20-point run's line height.
    EXPECT_EQ(label->sizeThatFits({}), (Size { 20, 24 }));

    RecordingContext context(label->bounds());
    label->draw(label->bounds(), context);
    // Each run starts where the previous one ended (c at x 10), and the underline under ab lies at
    // y 11, just above the bottom of the 12-high line.
    EXPECT_EQ(context.describe(), (std::vector<std::string> {
                                      "setFillColor #FF0000",
                                      "drawText \"ab\" 0,0,10,12 Helvetica 10 left #FF0000",
                                      "setStrokeColor #FF0000",
                                      "moveTo 0,11",
                                      "lineTo 10,11",
                                      "strokePath #FF0000 w=1",
                                      "setFillColor #000000",
                                      "drawText \"c\" 10,0,10,12 Helvetica 20 left #000000",
                                  }));
}

TEST_F(TextTest, RecordingContextKeepsARoundedRectDrawingInOrderWithItsTransform)
{
    RecordingContext context({ 0, 0, 300, 44 });
    context.save();
    context.translate(10, 0);
    context.setFillColor(Color::whiteColor());
    context.addPath(Path::roundedRect({ 0, 0, 280, 44 }, 6));
    context.fillPath();
    context.setStrokeColor(Color::lightGray());
    context.setLineWidth(0.5);
    context.setLineCap(LineCap::Round);
    context.setLineDash(0, { 2, 5 });
    context.moveTo({ 0, 43.5 });
    context.lineTo({ 280, 43.5 });
    context.strokePath();
    context.restore();
    context.fillRect({ 0, 0, 1, 1 });

    // After the translate, each op carries the current matrix as @(a,b,c,d,tx,ty), and ops under
    // the identity (save, restore, the final fillRect) carry none. restore also brings back the
    // default black fill. The rounded rect starts at the middle of its left edge and runs through
    // four corner arcs.
    EXPECT_EQ(context.describe(), (std::vector<std::string> {
                                      "save",
                                      "translate 10,0 @(1,0,0,1,10,0)",
                                      "setFillColor #FFFFFF @(1,0,0,1,10,0)",
                                      "addPath [moveTo 0,22; arcTo 0,0 140,0 r=6; arcTo 280,0 280,22 r=6; arcTo 280,44 140,44 r=6; arcTo 0,44 0,22 r=6; close] @(1,0,0,1,10,0)",
                                      "fillPath #FFFFFF @(1,0,0,1,10,0)",
                                      "setStrokeColor #AAAAAA @(1,0,0,1,10,0)",
                                      "setLineWidth 0.5 @(1,0,0,1,10,0)",
                                      "setLineCap round @(1,0,0,1,10,0)",
                                      "setLineDash 0 [2,5] @(1,0,0,1,10,0)",
                                      "moveTo 0,43.5 @(1,0,0,1,10,0)",
                                      "lineTo 280,43.5 @(1,0,0,1,10,0)",
                                      "strokePath #AAAAAA w=0.5 @(1,0,0,1,10,0)",
                                      "restore",
                                      "fillRect 0,0,1,1 #000000",
                                  }));
    // Stroking consumes the path, so nothing remains built afterwards.
    EXPECT_TRUE(context.currentPath().isEmpty());
    // Index 11 is the strokePath op, which keeps its own copy of the dash pattern set before it.
    EXPECT_EQ(context.ops()[11].dash, (std::vector<double> { 2, 5 }));
}

TEST_F(TextTest, BeginPathDropsThePathBeingBuiltAndSaveRestoreKeepsIt)
{
    RecordingContext context;
    context.moveTo({ 1, 1 });
    context.lineTo({ 2, 2 });
    // beginPath drops the two segments before it, while save and restore leave the path alone, so
    // the later moveTo survives the restore and is all that gets filled.
    context.beginPath();
    context.save();
    context.moveTo({ 3, 3 });
    context.restore();
    context.fillPath();

    // Ops 0 and 1 are the discarded moveTo and lineTo, so beginPath is logged third.
    EXPECT_EQ(context.ops()[2].describe(), "beginPath");
    auto const& fill = context.ops().back();
    ASSERT_EQ(fill.kind, DrawOp::Kind::FillPath);
    EXPECT_EQ(fill.path.describe(), (std::vector<std::string> { "moveTo 3,3" }));
}

} // namespace

namespace {

TEST_F(TextTest, AMarkupLabelKeepsItsMarkupAndShowsTheTextBetweenTheTags)
{
    auto label = ui::MarkupLabel::create();
    std::string const markup = "<font size=16 color='#FFFFFF'>今天还有</font><font size=16 color='#FFFFFF'>3</font>次";
    label->setMarkup(markup);
    EXPECT_EQ(label->markup(), markup);
    // text strips every tag and joins the runs, while markup returns the string exactly as it was
    // set.
    EXPECT_EQ(label->text(), "今天还有3次");
    // A lone > outside a tag stays, but a < with no closing > drops the rest of the string, so the
    // second result is empty.
    EXPECT_EQ(ui::MarkupLabel::plainText("a > b <i>c"), "a > b c");
    EXPECT_EQ(ui::MarkupLabel::plainText("<font unclosed"), "");
}

} // namespace
