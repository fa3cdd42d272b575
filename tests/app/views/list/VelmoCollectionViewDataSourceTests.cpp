#include "app/views/list/VelmoCollectionViewDataSource.h"

#include "tests/support/TestFixture.h"

namespace {

using kd::TesselCollectionView;
using kd::TesselCollectionViewCell;

// A picture tile: as tall as its picture at the column's width ("w" by "h" in the object).
class PictureTile : public TesselCollectionViewCell {
    BASE_CLASS(PictureTile)
public:
    static double rowHeightForObject(base::Value const& object, double columnWidth)
    {
        return object["h"].toDouble() * columnWidth / object["w"].toDouble();
    }
};

// Objects with a picture get picture tiles, the others the plain base cell (height 0).
class TileSource : public app::VelmoCollectionViewDataSource {
public:
    kd::TesselCellClass const& collectionViewCellClassForObject(TesselCollectionView& view, base::Value const& object) override
    {
        if (object.contains("w"))
            return kd::tesselCellClass<PictureTile>();
        return VelmoCollectionViewDataSource::collectionViewCellClassForObject(view, object);
    }
};

class VelmoCollectionViewDataSourceTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<TesselCollectionView> grid = TesselCollectionView::create({ 0, 0, 320, 2000 });
    std::shared_ptr<TileSource> source = std::make_shared<TileSource>();

    void SetUp() override
    {
        MirelleTest::SetUp();
        grid->setNumColsPortrait(2);
        grid->setNumColsLandscape(3);
        grid->setCollectionViewDataSource(source);
        source->setItems({
            base::Dictionary { { "title", "羊绒围巾" }, { "w", 100 }, { "h", 150 } },
            base::Dictionary { { "title", "保温杯" } },
            base::Dictionary { { "title", "蓝牙耳机" }, { "w", 200 }, { "h", 100 } },
        });
    }
};

TEST_F(VelmoCollectionViewDataSourceTest, FeedsTheWaterfallWithCellsOfEachObjectsClassAndHeight)
{
    grid->reloadData();

    EXPECT_EQ(source->numberOfViewsInCollectionView(*grid), 3);
    ASSERT_EQ(grid->colWidth(), 148);
    auto const& rects = grid->indexToRectMap();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects.at(0).height(), 222);
    EXPECT_EQ(rects.at(1).height(), 0);
    EXPECT_EQ(rects.at(2).height(), 74);

    // The plain cell, 0 high, is never on screen.
    auto const& shown = grid->visibleViews();
    ASSERT_EQ(shown.size(), 2u);
    for (auto const& [index, view] : shown) {
        EXPECT_EQ(view->className(), "PictureTile");
        auto cell = std::dynamic_pointer_cast<TesselCollectionViewCell>(view);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->index(), index);
        EXPECT_EQ(cell->object(), source->items()[static_cast<std::size_t>(index)]);
        EXPECT_EQ(cell->collectionView(), grid);
    }
    EXPECT_EQ(source->collectionViewCellForRowAtIndex(*grid, 1)->className(), "TesselCollectionViewCell");
}

TEST_F(VelmoCollectionViewDataSourceTest, ReusesIdleBaseCellsAndReadsNilPastTheEnd)
{
    EXPECT_TRUE(source->collectionViewObjectForRowAtIndexPath(*grid, 3).isNil());
    EXPECT_TRUE(source->collectionViewObjectForRowAtIndexPath(*grid, -1).isNil());

    auto idle = TesselCollectionViewCell::create();
    grid->enqueueReusableView(idle);
    // The idle base cell is taken for any object, and filled with the object.
    auto cell = source->collectionViewCellForRowAtIndex(*grid, 0);
    EXPECT_EQ(cell, idle);
    EXPECT_EQ(idle->object()["title"], base::Value("羊绒围巾"));
    // With none idle, a cell of the object's class is made; past the end it holds nil.
    auto made = std::dynamic_pointer_cast<TesselCollectionViewCell>(source->collectionViewCellForRowAtIndex(*grid, 5));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "TesselCollectionViewCell");
    EXPECT_TRUE(made->object().isNil());
    EXPECT_EQ(made->index(), 5);
}

} // namespace
