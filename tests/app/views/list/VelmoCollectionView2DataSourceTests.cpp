/*
 * Checks that the grid data source tells its delegate about every cell it hands out, the load-more
 * cell included. GridSource picks the load-more class for the "more" object and the inherited
 * choice for the rest. Watcher records each reported index path together with the cell's address,
 * so each report can be matched to a returned cell.
 */
#include "app/views/list/VelmoCollectionView2DataSource.h"
#include "app/views/list/VelmoLoadMoreCollectionCell.h"
#include "tests/support/TestFixture.h"

namespace {

class Watcher : public app::VelmoCollectionView2DataSourceDelegate {
public:
    std::vector<std::pair<ui::IndexPath, ui::CollectionViewCell*>> told;
    void collectionViewWillDisplayCellForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath path) override
    {
        told.emplace_back(path, &cell);
    }
};

// Tiles, then the load-more cell as the last item.
class GridSource : public app::VelmoCollectionView2DataSource {
public:
    kd::KDCollectionCellClass const& collectionViewCellClassForObject(ui::CollectionView&, base::Value const& object) override
    {
        if (object == base::Value("more"))
            return kd::collectionCellClass<app::VelmoLoadMoreCollectionCell>();
        // The inherited lookup is passed *collection, so collection must be assigned before any
        // cell is requested.
        return KDCollectionViewDataSource::collectionViewCellClassForObject(*collection, object);
    }
    ui::CollectionView* collection = nullptr;
};

using VelmoCollectionView2DataSourceTest = testing_support::MirelleTest;

TEST_F(VelmoCollectionView2DataSourceTest, TheDelegateHearsOfEveryCellTheLoadMoreCellIncluded)
{
    auto collection = ui::CollectionView::create({ 0, 0, 320, 480 });
    collection->registerClass("VelmoLoadMoreCollectionCell", "VelmoLoadMoreCollectionCell");
    auto source = GridSource::makeWith<GridSource>({ "a", "b", "more" }, {});
    source->collection = collection.get();
    auto watcher = std::make_shared<Watcher>();
    source->setDelegate(watcher);
    std::vector<std::shared_ptr<ui::CollectionViewCell>> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(source->collectionViewCellForItemAtIndexPath(*collection, ui::IndexPath::forItem(i, 0)));
    // There must be one report per request, in request order, each naming the same cell object
    // that was returned.
    ASSERT_EQ(watcher->told.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(watcher->told[i].first.item(), i);
        EXPECT_EQ(watcher->told[i].second, cells[i].get());
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<app::VelmoLoadMoreCollectionCell>(cells[2]));
}

} // namespace
