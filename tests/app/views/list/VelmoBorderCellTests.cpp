/*
 * Checks the bordered list row. Its background view fills its bounds white and strokes a 1-wide
 * grey outline whose rounded corners depend on the row's place in a section, with optional extra
 * strokes along the bottom. The cell takes its fill colour and selectability from the item it is
 * given. Drawing tests build a fresh 300 by 44 view through drawn and compare the recorded
 * operations as text, so both the order and the exact numbers of every call are tested.
 */
#include "app/views/list/VelmoBorderCell.h"
#include "app/views/list/VelmoBorderCellBackgroundView.h"
#include "app/views/list/VelmoBorderItem.h"
#include "platform/ui/RecordingContext.h"
#include "tests/support/TestFixture.h"

#include <algorithm>

namespace {

using app::VelmoBorderCell;
using app::VelmoBorderCellBackgroundView;
using app::VelmoBorderItem;

// Turning each recorded operation into text lets whole drawings be compared with EXPECT_EQ and
// printed readably when they differ.
std::vector<std::string> describe(std::vector<ui::DrawOp> const& ops)
{
    std::vector<std::string> lines;
    for (auto const& op : ops)
        lines.push_back(op.describe());
    return lines;
}

class VelmoBorderCellTest : public testing_support::MirelleTest {
protected:
    // The setUp callback runs before the position is set and the view displayed, so any flag it
    // sets is already in place for the one drawing that lastDrawing reports.
    static std::shared_ptr<VelmoBorderCellBackgroundView> drawn(int position, std::function<void(VelmoBorderCellBackgroundView&)> const& setUp = {})
    {
        auto view = VelmoBorderCellBackgroundView::create({ 0, 0, 300, 44 });
        if (setUp)
            setUp(*view);
        view->setPosition(position);
        view->displayIfNeeded();
        return view;
    }
};

TEST_F(VelmoBorderCellTest, RowsFillTheirBoundsAndStrokeTheirOutlineInsideItself)
{
    // Position 1 rounds all four corners, 2 only the top ones, 3 only the bottom ones and 4 none.
    // The radius 3 arcs meet midway along each side, at x 150 of 300 and y 22 of 44. A side
    // without corners sits at y -1, one point beyond the bounds.
    struct Case {
        int position;
        char const* shape;
    } const cases[] = {
        { 1, "moveTo 0,22; arcTo 0,0 150,0 r=3; arcTo 300,0 300,22 r=3; arcTo 300,44 150,44 r=3; arcTo 0,44 0,22 r=3; close" },
        { 2, "moveTo 0,44; arcTo 0,0 150,0 r=3; arcTo 300,0 300,44 r=3; lineTo 300,44; lineTo 0,44; close" },
        { 3, "moveTo 0,-1; arcTo 0,44 150,44 r=3; arcTo 300,44 300,-1 r=3; lineTo 300,-1; lineTo 0,-1; close" },
        // A middle row's top edge lies above its bounds: under a first row only one line shows.
        { 4, "moveTo 0,-1; lineTo 300,-1; lineTo 300,44; lineTo 0,44; close" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.position);
        auto path = std::string("addPath [") + c.shape + "]";
        // The outline is added twice, once to clip to and once to stroke, so only the inner half
        // of the 1-wide line is painted. The save and restore keep that clip from reaching later
        // drawing.
        std::vector<std::string> expected { "setFillColor #FFFFFF", "fillRect 0,0,300,44 #FFFFFF", "save", "setLineWidth 1", "setStrokeColor #D1D1D1",
            path, "clip", path, "strokePath #D1D1D1 w=1", "restore" };
        EXPECT_EQ(describe(drawn(c.position)->lastDrawing()), expected);
    }
    // Without a place in a section only the fill is drawn.
    EXPECT_EQ(describe(drawn(0)->lastDrawing()), (std::vector<std::string> { "setFillColor #FFFFFF", "fillRect 0,0,300,44 #FFFFFF" }));
    // A row that draws an outline still reports itself as not opaque.
    EXPECT_FALSE(drawn(1)->isOpaque());
}

TEST_F(VelmoBorderCellTest, BottomVariants)
{
    // Only the last 8 operations are checked, the part drawn after the outline of a middle row.
    auto bottomLine = describe(drawn(4, [](auto& v) { v.setNeedDrawBottomLine(true); })->lastDrawing());
    // The fill is painted again over the outline, then a single line along the bottom.
    std::vector<std::string> tail(bottomLine.end() - 8, bottomLine.end());
    EXPECT_EQ(tail, (std::vector<std::string> { "setFillColor #FFFFFF", "fillRect 0,0,300,44 #FFFFFF", "setLineWidth 1", "setStrokeColor #D1D1D1", "beginPath", "moveTo 0,44", "lineTo 300,44", "strokePath #D1D1D1 w=1" }));

    // Hiding the bottom line covers it with a 1-high fill from y 43 to 44, inset half a point at
    // each side (x 0.5 to 299.5) and bracketed by save and restore.
    auto hidden = describe(drawn(2, [](auto& v) { v.setHideBottomLine(true); })->lastDrawing());
    EXPECT_EQ(std::vector<std::string>(hidden.end() - 4, hidden.end()),
        (std::vector<std::string> { "save", "setFillColor #FFFFFF", "fillRect 0.5,43,299,1 #FFFFFF", "restore" }));

    auto dashed = drawn(2, [](auto& v) { v.setNeedDrawDash(true); })->lastDrawing();
    // The dash is searched for only after the cover rect at y 43, so the test also requires it to
    // be stroked over that cover rather than under it.
    auto cover = std::find_if(dashed.begin(), dashed.end(), [](auto const& op) { return op.kind == ui::DrawOp::Kind::FillRect && op.rect.y() == 43; });
    ASSERT_NE(cover, dashed.end());
    auto dash = std::find_if(cover, dashed.end(), [](auto const& op) { return op.kind == ui::DrawOp::Kind::StrokePath; });
    ASSERT_NE(dash, dashed.end());
    // The pattern is 2 drawn and 5 skipped, with round caps, and the line stops 10 short of each
    // end of the 300 width.
    EXPECT_EQ(dash->dash, (std::vector<double> { 2, 5 }));
    EXPECT_EQ(dash->cap, ui::LineCap::Round);
    EXPECT_EQ(dash->path.describe(), (std::vector<std::string> { "moveTo 10,44", "lineTo 290,44" }));
}

TEST_F(VelmoBorderCellTest, ItemsSetTheFillAndWhetherTheRowCanBeSelected)
{
    // The style chain ends in the bordered cell's subtitle style, whatever style the row is made
    // with (the app's own value-1 choice included).
    for (auto style : { ui::TableCellStyle::Default, ui::TableCellStyle::Value1, ui::TableCellStyle::Subtitle }) {
        auto cell = ui::TableCell::make<VelmoBorderCell>(style, "row");
        EXPECT_EQ(cell->style(), ui::TableCellStyle::Subtitle);
        ASSERT_TRUE(cell->borderBackgroundView());
        ASSERT_TRUE(cell->selectedBackgroundView());
        EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), ui::Color::hex(0xF9F9F9));
    }

    // An accessory view is set first, so the test can see a selectable item keep it and a fixed
    // one drop it.
    auto cell = ui::TableCell::make<VelmoBorderCell>(ui::TableCellStyle::Default, "row");
    cell->setAccessoryView(ui::View::create());
    auto selectable = std::make_shared<VelmoBorderItem>();
    selectable->setCanSelect(true);
    cell->setObject(selectable);
    EXPECT_EQ(cell->selectionStyle(), ui::TableCellSelectionStyle::Blue);
    EXPECT_TRUE(cell->accessoryView());
    // No colour of its own keeps the white fill.
    EXPECT_EQ(cell->borderBackgroundView()->bgRGBAColor(), ui::Color::whiteColor());

    auto fixed = std::make_shared<VelmoBorderItem>();
    fixed->setBackgroundColor(ui::Color::hex(0xFFEEDD));
    cell->setObject(fixed);
    EXPECT_EQ(cell->object().object(), fixed);
    // An item that can't be selected turns selection off and removes the accessory view, and its
    // own colour replaces the white fill.
    EXPECT_EQ(cell->selectionStyle(), ui::TableCellSelectionStyle::None);
    EXPECT_FALSE(cell->accessoryView());
    EXPECT_EQ(cell->borderBackgroundView()->bgRGBAColor(), ui::Color::hex(0xFFEEDD));

    // The same item again still applies its colour and selection.
    cell->borderBackgroundView()->setBgRGBAColor(ui::Color::whiteColor());
    // Colour and selection style are both changed by hand first, so the checks below pass only if
    // setObject reapplies them for an item that is already set.
    cell->setSelectionStyle(ui::TableCellSelectionStyle::Gray);
    cell->setObject(fixed);
    EXPECT_EQ(cell->borderBackgroundView()->bgRGBAColor(), ui::Color::hex(0xFFEEDD));
    EXPECT_EQ(cell->selectionStyle(), ui::TableCellSelectionStyle::None);
}

} // namespace
