/*
 * Tests drive a TableView through TableRows, one object that acts as both data source and
 * delegate. It makes CountingCells through the reuse pool, labels each one with its "section.row"
 * path, and logs every cell request, display and selection call. The fixture's table is 320 wide
 * and 132 tall, which is exactly three 44-point rows. Tests usually call reloadData, then
 * layoutIfNeeded, then take() to empty the log, and only then scroll, select or tap, so each
 * expectation sees just the calls that its own step caused.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <cmath>

namespace {

using namespace ui;

class TableViewTest : public testing_support::MirelleTest { };

// Counts how often a cell was handed out again.
class CountingCell : public TableCell {
public:
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Rows "section.row" with one reuse identifier; logs the table's questions and calls.
class TableRows : public base::Object
    , public TableViewDataSource
    , public TableViewDelegate {
public:
    // One section of 30 rows unless a test replaces it.
    std::vector<int> counts { 30 };
    std::vector<std::string> log;
    // Per-row height overrides. A row that is not listed gets nullopt, and the table uses its
    // default height of 44.
    std::map<IndexPath, double> heights;
    // When set, willSelect returns this path in place of the tapped one.
    std::optional<IndexPath> redirect;
    // Counts cells created because the reuse pool was empty.
    int made = 0;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(counts.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int section) override { return counts[section]; }
    std::shared_ptr<TableCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override
    {
        log.push_back("cell " + path.description());
        // An empty pool gives null here, and only then is a new cell made and counted.
        auto cell = std::dynamic_pointer_cast<CountingCell>(table.dequeueReusableCellWithIdentifier("row"));
        if (!cell) {
            cell = TableCell::make<CountingCell>(TableCellStyle::Default, "row");
            ++made;
        }
        cell->textLabel()->setText(path.description());
        return cell;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, IndexPath path) override
    {
        auto it = heights.find(path);
        return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableCell& cell, IndexPath path) override
    {
        log.push_back("display " + path.description() + " " + cell.textLabel()->text());
    }
    std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, IndexPath path) override
    {
        log.push_back("willSelect " + path.description());
        return redirect ? redirect : std::optional<IndexPath>(path);
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath path) override { log.push_back("didSelect " + path.description()); }
    void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath path) override { log.push_back("didDeselect " + path.description()); }

    // Swaps the log out, so the log is left empty and each call returns only what happened since
    // the last one.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
};

class TableFixture : public TableViewTest {
protected:
    // 132 / 44 = 3, so three rows fill the view exactly.
    std::shared_ptr<TableView> table = TableView::create({ 0, 0, 320, 132 });
    std::shared_ptr<TableRows> rows = std::make_shared<TableRows>();
    void SetUp() override
    {
        TableViewTest::SetUp();
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
};

TEST_F(TableFixture, ReloadAsksCellsAtTheNextLayoutPassThenWillDisplayForTheVisibleRows)
{
    table->reloadData();
    // The counts and heights are asked at once, the cells when the table lays out: rows the
    // data source changes in between show as they are then.
    EXPECT_EQ(table->contentSize().height, 30 * TableView::defaultRowHeight);
    EXPECT_EQ(rows->take(), std::vector<std::string> {});
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_TRUE(table->needsLayout());
    // While a layout is still pending, scrolling asks for no cells.
    table->setContentOffset({ 0, 44 });
    EXPECT_EQ(rows->take(), std::vector<std::string> {});

    // The offset goes back to 0 before layout, so the first layout shows rows 0 to 2. All their
    // cells are requested first, and only then is each one displayed.
    table->setContentOffset({ 0, 0 });
    table->layoutIfNeeded();
    EXPECT_EQ(rows->take(), (std::vector<std::string> { "cell 0.0", "cell 0.1", "cell 0.2", "display 0.0 0.0", "display 0.1 0.1", "display 0.2 0.2" }));
    EXPECT_EQ(table->visibleCells().size(), 3u);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 1 })->frame(), Rect(0, 44, 320, 44));
    // Row 5 is off screen, so the table has no cell for it.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 5 }), nullptr);
    EXPECT_EQ(table->indexPathForCell(table->cellForRowAtIndexPath({ 0, 2 }).get()), (IndexPath { 0, 2 }));
}

TEST_F(TableFixture, ScrollingToTheLastRowReusesCellsAndShowsRowsInScrollOrder)
{
    table->reloadData();
    table->layoutIfNeeded();
    rows->take();
    auto first = table->cellForRowAtIndexPath({ 0, 0 });

    // One row down: row 0 leaves for the pool, row 3 comes in on the cell row 0 had.
    table->setContentOffset({ 0, 44 });
    EXPECT_EQ(rows->take(), (std::vector<std::string> { "cell 0.3", "display 0.3 0.3" }));
    // The cell object that showed row 0 now shows row 3, and its prepareForReuse has run once.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 3 }), first);
    EXPECT_EQ(std::static_pointer_cast<CountingCell>(first)->reuses, 1);

    table->displayRow({ 0, 29 });
    auto log = rows->take();
    EXPECT_EQ(log.back(), "display 0.29 0.29");
    EXPECT_EQ(log[log.size() - 2], "cell 0.29");
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath> { { 0, 27 }, { 0, 28 }, { 0, 29 } }));
    // displayRow scrolls to the bottom: 1320 - 132 = 1188, which leaves rows 27 to 29 visible.
    EXPECT_EQ(table->contentOffset().y, 30 * 44 - 132);
    // Scrolling all the way down recycles the same three cells, and none are left in the pool
    // because all three are on screen.
    EXPECT_EQ(rows->made, 3);
    EXPECT_EQ(table->pooledCellCount("row"), 0u);

    // Back up two rows: they come in from the top edge, nearest first.
    table->setContentOffset({ 0, table->contentOffset().y - 88 });
    // 1188 - 88 = 1100 and 1100 / 44 = 25, so rows 25 to 27 are visible. Row 26 comes in before
    // row 25.
    EXPECT_EQ(rows->take(), (std::vector<std::string> { "cell 0.26", "display 0.26 0.26", "cell 0.25", "display 0.25 0.25" }));
    EXPECT_EQ(rows->made, 3);
}

TEST_F(TableFixture, HeightsSectionsAndTableHeaderMakeTheContent)
{
    rows->counts = { 2, 3 };
    rows->heights[{ 1, 0 }] = 100;
    auto header = View::create({ 0, 0, 10, 50 });
    table->setTableHeaderView(header);
    table->setFrame({ 0, 0, 320, 1000 });
    table->reloadData();

    // The 50-point header comes first. Section 0 covers 50 to 138, row 1.0 takes its 100-point
    // override, 1.1 starts at 238, 1.2 at 282, and the content ends at 282 + 44 = 326.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }), Rect(0, 50, 320, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }), Rect(0, 138, 320, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 2 }), Rect(0, 282, 320, 44));
    EXPECT_EQ(table->contentSize().height, 326);
    // The header keeps its height but is given the table's width.
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 50));
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);

    auto grouped = TableView::create({ 0, 0, 320, 400 }, TableViewStyle::Grouped);
    grouped->setDataSource(rows);
    grouped->reloadData();
    // Grouped sections take their standard header and footer even without titles.
    EXPECT_EQ(grouped->rectForRowAtIndexPath({ 0, 0 }).y(), 10);
    // Section 0 takes 10 points before its two 44-point rows, and another 10 separate it from
    // section 1's rect.
    EXPECT_EQ(grouped->rectForSection(1).y(), 10 + 88 + 10);
}

TEST_F(TableFixture, TapSelectsThroughWillSelectAndCodeSelectsSilently)
{
    table->reloadData();
    table->layoutIfNeeded();
    rows->take();
    // A tap asks willSelect first and selects the row it returns.
    table->tapRow({ 0, 1 });
    EXPECT_EQ(rows->take(), (std::vector<std::string> { "willSelect 0.1", "didSelect 0.1" }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    rows->redirect = IndexPath { 0, 2 };
    table->tapRow({ 0, 0 });
    // willSelect redirected the tap on 0.0 to 0.2, so the old selection 0.1 is deselected and 0.2
    // is selected.
    EXPECT_EQ(rows->take(), (std::vector<std::string> { "willSelect 0.0", "didDeselect 0.1", "didSelect 0.2" }));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 2 }));

    // A finger on a cell in a window taps its row.
    auto window = Window::create({ 0, 0, 320, 568 });
    window->makeKeyAndVisible();
    window->addSubview(table);
    rows->redirect.reset();
    // Input::tap needs the cell in a visible window, which is why the table was added to the key
    // window.
    ASSERT_TRUE(Input::tap(table->cellForRowAtIndexPath({ 0, 0 })));
    EXPECT_EQ(rows->take(), (std::vector<std::string> { "willSelect 0.0", "didDeselect 0.2", "didSelect 0.0" }));

    table->selectRowAtIndexPath(IndexPath { 0, 20 }, false, TableScrollPosition::Top);
    // Scrolling row 20 to the top gives 20 × 44 = 880, which is within the largest offset of 1188.
    EXPECT_EQ(table->contentOffset().y, 20 * 44);
    table->deselectRowAtIndexPath({ 0, 20 }, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // "elect" matches willSelect, didSelect and didDeselect, so selecting and deselecting from
    // code sends none of them.
    for (auto const& entry : rows->take())
        EXPECT_EQ(entry.find("elect"), std::string::npos) << entry;
}

TEST_F(TableFixture, FirstLayoutLoadsAndAQuarterTurnKeepsRowsOnTheTablesAxis)
{
    auto window = Window::create({ 0, 0, 320, 568 });
    auto bar = TableView::create({ 0, 0, 60, 320 });
    bar->setDataSource(rows);
    bar->setTransform(Transform::rotation(-M_PI / 2));
    // The table is built 60 by 320 and rotated a quarter turn. Setting the frame afterwards leaves
    // its bounds at 60 by 320, so rows still run down the bounds' y axis.
    bar->setFrame({ 0, 100, 320, 60 });
    window->addSubview(bar);
    // The table never gets reloadData. Its data is loaded by the first layout pass that the run
    // loop performs.
    base::RunLoop::main().runUntilIdle();

    EXPECT_TRUE(bar->hasLoadedData());
    EXPECT_EQ(bar->bounds().size, (Size { 60, 320 }));
    // 320 / 44 ≈ 7.3, so an eighth row is partly visible.
    EXPECT_EQ(bar->indexPathsForVisibleRows().size(), 8u);
    EXPECT_EQ(bar->cellForRowAtIndexPath({ 0, 1 })->frame(), Rect(0, 44, 60, 44));
}

TEST_F(TableViewTest, CellStylesLayOutTheirLabels)
{
    struct Case {
        TableCellStyle style;
        bool detail;
    } const cases[] = {
        { TableCellStyle::Default, false },
        { TableCellStyle::Value1, true },
        { TableCellStyle::Value2, true },
        { TableCellStyle::Subtitle, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        auto cell = TableCell::create(c.style, "id");
        // Only the Default style has no detail label.
        EXPECT_EQ(cell->detailTextLabel() != nullptr, c.detail);
        cell->textLabel()->setText("标题");
        cell->setAccessoryType(TableCellAccessory::DisclosureIndicator);
        cell->layoutIfNeeded();
        // The test expects the disclosure accessory to leave the content view narrower than 320.
        EXPECT_LT(cell->contentView()->frame().width(), 320);
        EXPECT_TRUE(cell->contentView()->findByText("标题"));
        if (c.detail) {
            EXPECT_GE(cell->detailTextLabel()->frame().minX(), cell->textLabel()->frame().minX());
        }
    }

    auto cell = TableCell::create();
    auto selected = View::create();
    cell->setSelectedBackgroundView(selected);
    EXPECT_TRUE(selected->isHidden());
    cell->setSelected(true, true);
    EXPECT_FALSE(selected->isHidden());
    // With the selection style set to None, the selected background stays hidden even while the
    // cell is both selected and highlighted.
    cell->setSelectionStyle(TableCellSelectionStyle::None);
    cell->setHighlighted(true);
    EXPECT_TRUE(selected->isHidden());
}

} // namespace
