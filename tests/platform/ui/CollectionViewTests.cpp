/*
 * Drives a CollectionView through a flow layout of 100-point tiles, with one Tiles object acting
 * as both data source and delegate and logging every cell request, display and selection. Each
 * test first reloads data, which fixes item frames at once, then lays out, which is when visible
 * cells are requested. The tests then check frames, log order, cell reuse on scrolling, and
 * selection the delegate can veto.
 */
#include "platform/base/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

// Counts prepareForReuse calls, so a cell handed out again from the pool can be told apart from a
// fresh one.
class TileCell : public CollectionViewCell {
    BASE_CLASS(TileCell)
public:
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

class Tiles : public base::Object
    , public CollectionViewDataSource
    , public CollectionViewDelegate {
public:
    int count = 40;
    std::vector<std::string> log;
    std::optional<IndexPath> refuse;

    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collection, IndexPath path) override
    {
        log.push_back("cell " + path.description());
        return collection.dequeueReusableCellWithReuseIdentifier("tile", path);
    }
    void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView&, CollectionViewCell&, IndexPath path) override
    {
        log.push_back("display " + path.description());
    }
    // While refuse is empty, a path compared with an empty optional is always unequal, so every
    // item may be selected.
    bool collectionViewShouldSelectItemAtIndexPath(CollectionView&, IndexPath path) override { return path != refuse; }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, IndexPath path) override { log.push_back("didSelect " + path.description()); }
};

class CollectionViewTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
    std::shared_ptr<CollectionView> collection;
    void SetUp() override
    {
        testing_support::MirelleTest::SetUp();
        // Registers TileCell under its class name so that registerClass below can build cells from
        // the string "TileCell".
        base::registerClass<TileCell, CollectionViewCell>();
        FlowLayout layout;
        layout.itemSize = { 100, 100 };
        layout.minimumLineSpacing = 10;
        layout.minimumInteritemSpacing = 5;
        layout.sectionInset = { 10, 5, 10, 5 };
        // The 320-point width fits exactly three tiles per row (5 + 3 × 100 + 2 × 5 + 5 = 320), so
        // 40 items make 14 rows, the last holding one item.
        collection = CollectionView::create({ 0, 0, 320, 250 }, layout);
        collection->registerClass("TileCell", "tile");
        collection->setDataSource(tiles);
        collection->setDelegate(tiles);
    }
};

TEST_F(CollectionViewTest, FlowLayoutFillsRowsLeftToRight)
{
    collection->reloadData();
    // Three 100-point items fit between the 5-point insets with 5 points between them.
    EXPECT_EQ(collection->frameForItemAtIndexPath({ 0, 0 }), Rect(5, 10, 100, 100));
    EXPECT_EQ(collection->frameForItemAtIndexPath({ 0, 2 }), Rect(215, 10, 100, 100));
    EXPECT_EQ(collection->frameForItemAtIndexPath({ 0, 3 }), Rect(5, 120, 100, 100));
    EXPECT_EQ(collection->contentSize().height, 10 + 14 * 100 + 13 * 10 + 10);
    // The cells come with the next layout pass.
    EXPECT_TRUE(collection->visibleCells().empty());
    collection->layoutIfNeeded();
    // Rows 0 and 1 and the top of row 2 show.
    EXPECT_EQ(collection->indexPathsForVisibleItems().size(), 9u);
    EXPECT_EQ(tiles->log.front(), "cell 0.0");
    EXPECT_EQ(tiles->log[9], "display 0.0");
    EXPECT_EQ(collection->cellForItemAtIndexPath({ 0, 4 })->className(), "TileCell");
}

TEST_F(CollectionViewTest, ScrollingReusesCellsOfTheRegisteredClass)
{
    collection->reloadData();
    collection->layoutIfNeeded();
    auto first = collection->cellForItemAtIndexPath({ 0, 0 });
    tiles->log.clear();
    collection->setContentOffset({ 0, 230 });
    // Row 0 left (its three cells pooled), rows 3 and 4 entered on them and new ones.
    EXPECT_EQ(tiles->log, (std::vector<std::string> { "cell 0.9", "display 0.9", "cell 0.10", "display 0.10", "cell 0.11", "display 0.11", "cell 0.12", "display 0.12", "cell 0.13", "display 0.13", "cell 0.14", "display 0.14" }));
    // The cell first shown at 0.0 was handed out again for an entering item, which ran
    // prepareForReuse once; indexPathForCell finds it because it now sits at a visible item.
    EXPECT_EQ(std::static_pointer_cast<TileCell>(first)->reuses, 1);
    EXPECT_TRUE(collection->indexPathForCell(first.get()));

    // An identifier with no registered class yields no cell.
    EXPECT_EQ(collection->dequeueReusableCellWithReuseIdentifier("unknown", { 0, 0 }), nullptr);
}

TEST_F(CollectionViewTest, TapSelectsUnlessTheDelegateRefuses)
{
    collection->reloadData();
    collection->layoutIfNeeded();
    tiles->log.clear();
    tiles->refuse = IndexPath { 0, 1 };
    collection->tapItem({ 0, 1 });
    collection->tapItem({ 0, 2 });
    // The refused tap on 0.1 reaches no didSelect and leaves no selection.
    EXPECT_EQ(tiles->log, (std::vector<std::string> { "didSelect 0.2" }));
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath> { { 0, 2 } }));
    EXPECT_TRUE(collection->cellForItemAtIndexPath({ 0, 2 })->isSelected());
}

} // namespace
