/*
 * Checks how a tessel collection view lays out cells of different heights in columns, how many
 * columns it picks for the orientation and width, which cells it keeps live as it scrolls, and
 * which touches select a cell. Tiles is both data source and delegate. It hands out cells, reusing
 * the view's idle cells first, and records every new cell and every selection. The fixture builds
 * a 320 × 480 grid with two portrait columns and three landscape ones. Layout is started by
 * reloadData, layoutSubviews or layoutIfNeeded, and is read back through the index-to-rect map and
 * the map of visible views.
 */
#include "framework/KDUI/TesselCollectionView.h"
#include "framework/KDUI/TesselCollectionViewCell.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Touch.h"
#include "tests/support/TestFixture.h"

#include <numeric>
#include <set>

namespace {

using kd::TesselCollectionView;
using kd::TesselCollectionViewCell;
using ui::Rect;

// Cells of the given heights, each taken from the view's idle cells when it has one.
class Tiles : public kd::TesselCollectionViewDataSource
    , public kd::TesselCollectionViewDelegate {
public:
    std::vector<double> heights;
    std::set<ui::View*> made;
    std::vector<int> selected;

    int numberOfViewsInCollectionView(TesselCollectionView&) override { return static_cast<int>(heights.size()); }
    double collectionViewHeightForRowAtIndex(TesselCollectionView&, int index) override { return heights[static_cast<std::size_t>(index)]; }
    std::shared_ptr<ui::View> collectionViewCellForRowAtIndex(TesselCollectionView& view, int index) override
    {
        // Taking an idle cell first is what makes recycling show up: the made set stops growing.
        auto cell = view.dequeueReusableViewForClass<TesselCollectionViewCell>();
        if (!cell) {
            cell = TesselCollectionViewCell::create();
            cell->addSubview(ui::Label::create({ 0, 0, 20, 20 }));
            // The set records each newly built cell once, so its size is the number of cells ever
            // created.
            made.insert(cell.get());
        }
        // The cell is filled with its index, which a later check compares with its place in the
        // grid.
        cell->collectionViewFillCellWithObject(base::sharedFrom(&view), base::Value(index), index);
        return cell;
    }
    void collectionViewDidSelectCellAtIndex(TesselCollectionView&, std::shared_ptr<ui::View> const&, int index) override
    {
        selected.push_back(index);
    }
};

class TesselCollectionViewTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<TesselCollectionView> grid = TesselCollectionView::create({ 0, 0, 320, 480 });
    std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();

    void SetUp() override
    {
        MirelleTest::SetUp();
        grid->setNumColsPortrait(2);
        grid->setNumColsLandscape(3);
        grid->setCollectionViewDataSource(tiles);
        grid->setCollectionViewDelegate(tiles);
    }
    std::vector<int> visibleIndexes() const
    {
        std::vector<int> keys;
        for (auto const& [index, cell] : grid->visibleViews())
            keys.push_back(index);
        return keys;
    }
};

// With a width of 320, two columns and 8-point gaps, each column is (320 − 3·8) / 2 = 148 wide, at
// x 8 and x 164. For 100, 50 and 70: 100 goes left and 50 right, both at y 8. The 70 then goes
// under the 50, at 8 + 50 + 8 = 66, since that column is shorter. The content ends at 66 + 70 + 8
// = 144. A header of 40 replaces the top gap, and a zero-height cell does not move its column
// down. With no cells the content is still the view's 480 high.
TEST_F(TesselCollectionViewTest, CellsGoIntoTheShortestColumn)
{
    struct Case {
        char const* name;
        std::vector<double> heights;
        double headerHeight;
        double footerHeight;
        std::vector<Rect> rects;
        double contentHeight;
        double footerY;
    } const cases[] = {
        { "three cells", { 100, 50, 70 }, 0, 0, { { 8, 8, 148, 100 }, { 164, 8, 148, 50 }, { 164, 66, 148, 70 } }, 144, 0 },
        { "under a header", { 100, 50 }, 40, 0, { { 8, 40, 148, 100 }, { 164, 40, 148, 50 } }, 148, 0 },
        { "above a footer", { 30 }, 0, 20, { { 8, 8, 148, 30 } }, 66, 46 },
        { "zero height", { 0, 50, 30 }, 0, 0, { { 8, 8, 148, 0 }, { 8, 8, 148, 50 }, { 164, 8, 148, 30 } }, 66, 0 },
        { "no cells", {}, 0, 0, {}, 480, 0 },
        { "no cells with a footer", {}, 0, 30, {}, 510, 480 },
    };
    for (auto const& c : cases) {
        tiles->heights = c.heights;
        // A null header or footer clears whatever the previous case had set.
        grid->setHeaderView(c.headerHeight ? ui::View::create({ 0, 0, 100, c.headerHeight }) : nullptr);
        grid->setFooterView(c.footerHeight ? ui::View::create({ 0, 0, 100, c.footerHeight }) : nullptr);
        grid->reloadData();

        std::vector<Rect> rects;
        for (auto const& [index, rect] : grid->indexToRectMap())
            rects.push_back(rect);
        EXPECT_EQ(rects, c.rects) << c.name;
        EXPECT_EQ(grid->contentSize(), (ui::Size { 320, c.contentHeight })) << c.name;
        if (c.footerHeight) {
            EXPECT_EQ(grid->footerView()->frame(), Rect(0, c.footerY, 320, c.footerHeight)) << c.name;
            EXPECT_EQ(grid->footerView()->superview(), grid);
        }
        // The column width is checked only when there are cells to lay out.
        if (!c.heights.empty()) {
            EXPECT_EQ(grid->colWidth(), 148);
        }
        for (auto const& [index, cell] : grid->visibleViews())
            EXPECT_EQ(cell->frame(), grid->indexToRectMap().at(index)) << c.name;
    }
    // The last notification posted is the grid's relayout notice, with the grid itself as the
    // object.
    auto const log = base::NotificationCenter::defaultCenter().postLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().name, TesselCollectionView::didRelayoutNotification);
    EXPECT_EQ(log.back().object.lock(), grid);
}

TEST_F(TesselCollectionViewTest, ColumnsFollowTheOrientationAndWidth)
{
    tiles->heights = { 10, 10, 10, 10 };
    // Orientation 3 picks the landscape count of three columns: (320 − 4·8) / 3 = 96. The third
    // cell sits at 8 + 2·104 = 216, and the fourth goes back under the first, at 8 + 10 + 8 = 26.
    ui::Application::shared().setStatusBarOrientation(3);
    grid->layoutSubviews();
    EXPECT_EQ(grid->numCols(), 3);
    EXPECT_EQ(grid->colWidth(), 96);
    EXPECT_EQ(grid->indexToRectMap().at(2), Rect(216, 8, 96, 10));
    EXPECT_EQ(grid->indexToRectMap().at(3), Rect(8, 26, 96, 10));

    ui::Application::shared().setStatusBarOrientation(1);
    // At a width of 200 there are two columns again: (200 − 3·8) / 2 = 88.
    grid->setFrame({ 0, 0, 200, 480 });
    grid->layoutSubviews();
    EXPECT_EQ(grid->numCols(), 2);
    EXPECT_EQ(grid->colWidth(), 88);
}

TEST_F(TesselCollectionViewTest, ScrollingRecyclesCellsOutsideTheBand)
{
    tiles->heights.assign(100, 100);
    // The first layout pass lays the cells out, since the width is new.
    grid->layoutSubviews();
    // Rows are 108 apart; the band reaches 120 beyond each edge of the view.
    std::vector<int> firstRows(12);
    // The band runs from −120 to 600. Row tops 8, 116 and so on up to 548 fall inside it, so rows
    // 0 to 5 hold cells 0 to 11.
    std::iota(firstRows.begin(), firstRows.end(), 0);
    EXPECT_EQ(visibleIndexes(), firstRows);
    EXPECT_EQ(grid->subviews().size(), 12u);

    grid->setContentOffset({ 0, 100 });
    grid->layoutIfNeeded();
    EXPECT_EQ(visibleIndexes(), firstRows);

    grid->setContentOffset({ 0, 1000 });
    grid->layoutIfNeeded();
    std::vector<int> laterRows(14);
    // At offset 1000 the band runs from 880 to 1600, which covers rows 8 to 14, that is, cells 16
    // to 29.
    std::iota(laterRows.begin(), laterRows.end(), 16);
    EXPECT_EQ(visibleIndexes(), laterRows);
    // The twelve first cells were reused and only two more were made, so the idle pool is empty.
    EXPECT_EQ(tiles->made.size(), 14u);
    EXPECT_EQ(grid->reuseableViews().at(TesselCollectionViewCell::kdIdentifier()).size(), 0u);
    for (auto const& [index, cell] : grid->visibleViews()) {
        EXPECT_EQ(cell->superview(), grid);
        EXPECT_EQ(std::static_pointer_cast<TesselCollectionViewCell>(cell)->index(), index);
    }

    grid->setContentOffset({ 0, 0 });
    grid->layoutIfNeeded();
    EXPECT_EQ(visibleIndexes(), firstRows);
    EXPECT_EQ(tiles->made.size(), 14u);
    // Back at the top, 12 of the 14 cells are shown and the other 2 wait in the pool.
    EXPECT_EQ(grid->reuseableViews().at(TesselCollectionViewCell::kdIdentifier()).size(), 2u);
}

TEST_F(TesselCollectionViewTest, OnlyATouchOnTheCellItselfSelectsIt)
{
    tiles->heights = { 100, 50, 70 };
    grid->reloadData();
    auto const cell = grid->visibleViews().at(2);
    auto const label = cell->subviews().front();
    // Each cell carries exactly one recognizer, its tap.
    ASSERT_EQ(cell->gestureRecognizers().size(), 1u);
    auto& tap = *cell->gestureRecognizers().front();

    ui::Touch onLabel(nullptr, label, {});
    ui::Touch onCell(nullptr, cell, {});
    // The tap takes only touches on the cell itself, while the grid's pan still takes a touch on
    // the label.
    EXPECT_FALSE(grid->gestureRecognizerShouldReceiveTouch(tap, onLabel));
    EXPECT_TRUE(grid->gestureRecognizerShouldReceiveTouch(tap, onCell));
    EXPECT_TRUE(grid->gestureRecognizerShouldReceiveTouch(*grid->panGestureRecognizer(), onLabel));

    EXPECT_TRUE(tap.fire(ui::GestureState::Ended));
    // Firing the tap selects the cell's index, 2.
    EXPECT_EQ(tiles->selected, (std::vector<int> { 2 }));

    // A cell that has lost its place in the grid is not a cell tap.
    cell->setFrame({ 1, 2, 3, 4 });
    // The cell's frame no longer matches its rect in the grid, so the tap selects nothing.
    tap.fire(ui::GestureState::Ended);
    EXPECT_EQ(tiles->selected, (std::vector<int> { 2 }));
}

TEST_F(TesselCollectionViewTest, RelayoutWithoutColumnsShowsNothingInsteadOfFailing)
{
    // Zero portrait columns leave no rects and no visible cells, and the content keeps the view's
    // size.
    grid->setNumColsPortrait(0);
    tiles->heights = { 100, 50 };
    grid->reloadData();
    EXPECT_TRUE(grid->indexToRectMap().empty());
    EXPECT_TRUE(grid->visibleViews().empty());
    EXPECT_EQ(grid->contentSize(), (ui::Size { 320, 480 }));
}

} // namespace
