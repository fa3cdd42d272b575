/*
 * Tests for the personal centre's row model, its cache size text and measurement, and the cell and
 * data source that show the rows. describe turns each row into "title flag", marks a row with no
 * icon, and appends any sub text in brackets. It lists sections separated by "--", so a whole
 * model compares as one vector. loadItems builds the rows from whatever cache size setCacheSize
 * last stored.
 */
#include "app/account/centre/QNPersonalCenterCell.h"
#include "app/account/centre/QNPersonalCenterDataSource.h"
#include "app/account/centre/QNPersonalCenterItem.h"
#include "app/account/centre/QNPersonalCenterModel.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/FileManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/app/account/centre/CentreTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class PersonalCenterRowsTest : public centre_testing::CentreTest { };

std::string describe(base::Value const& row)
{
    // objectAs gives null when the row holds another type. "<not an item>" then shows up in the
    // comparison instead of crashing.
    auto item = row.objectAs<QNPersonalCenterItem>();
    if (!item)
        return "<not an item>";
    return item->itemTitle + " " + std::to_string(item->itemFlag) + (item->itemImage ? "" : " (no icon)")
        + (item->itemSubText.empty() ? "" : " [" + item->itemSubText + "]");
}

std::vector<std::string> describe(QNPersonalCenterModel const& model)
{
    std::vector<std::string> rows;
    for (auto const& section : model.items()) {
        rows.push_back("--");
        for (auto const& row : section.array())
            rows.push_back(describe(row));
    }
    return rows;
}

void writeBytes(std::string const& path, std::size_t count)
{
    // Writes count 'x' bytes, giving a file of known size.
    ASSERT_TRUE(base::FileManager::writeAtomically(path, std::string(count, 'x')));
}

} // namespace

// Flags do not follow row order in the second section: the cache row is 7 and the about row,
// placed after it, is 6.
TEST_F(PersonalCenterRowsTest, EightRowsInTwoSectionsWithTheCacheSizeOnItsRow)
{
    auto model = QNPersonalCenterModel::create();
    model->loadItems();
    std::vector<std::string> const plain {
        "--", "我的红包 0", "我的优惠券 1", "我的订单 2", "我的地址 3",
        "--", "意见反馈 4", "检查更新 5", "清除缓存 7", "关于我们 6"
    };
    EXPECT_EQ(describe(*model), plain);

    // Loading again rebuilds the rows rather than adding to them; only the cache row shows a size.
    model->setCacheSize("1.50M");
    model->loadItems();
    auto rows = describe(*model);
    ASSERT_EQ(rows.size(), plain.size());
    // Index 8 counts the "--" at 0, four rows, the "--" at 5, then update, feedback... giving the
    // cache row as the third row of the second section.
    EXPECT_EQ(rows[8], "清除缓存 7 [1.50M]");
    EXPECT_EQ(rows[1], "我的红包 0");

    // An empty size drops the bracket, bringing back the plain rows.
    model->setCacheSize("");
    model->loadItems();
    EXPECT_EQ(describe(*model), plain);
}

// Zero bytes give empty text. Below 1048576 bytes the size is in K with two decimals: 1 gives
// 0.00K, 512 gives 0.50K, and 1048575 rounds to 1024.00K. From 1048576 bytes the size is in M, so
// 1536*1024 gives 1.50M.
TEST_F(PersonalCenterRowsTest, CacheSizeTextByByteCount)
{
    struct Case {
        std::uint64_t bytes;
        char const* text;
    };
    Case const cases[] = {
        { 0, "" },
        { 1, "0.00K" },
        { 512, "0.50K" },
        { 1048575, "1024.00K" },
        { 1048576, "1.00M" },
        { 1536 * 1024, "1.50M" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(QNPersonalCenterModel::cacheSizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(PersonalCenterRowsTest, CacheSizeCountsOneLevelOfTheCacheFolder)
{
    // A missing folder and an empty folder both give the empty text.
    auto const folder = kd::KDURLCache::sharedCache()->cachePath();
    base::FileManager::remove(folder);
    EXPECT_EQ(QNPersonalCenterModel::create()->getCacheSize(), "");
    ASSERT_TRUE(base::FileManager::createDirectory(folder));
    EXPECT_EQ(QNPersonalCenterModel::create()->getCacheSize(), "");

    writeBytes(folder + "/a", 1024 * 1024);
    writeBytes(folder + "/b", 512 * 1024);
    // A sub-folder adds its own size, not what it holds.
    ASSERT_TRUE(base::FileManager::createDirectory(folder + "/sub"));
    writeBytes(folder + "/sub/big", 4 * 1024 * 1024);
    // The folder listing puts the sub-folder last. Its own reported size is added to the 1.5 MB of
    // the two files, while the 4 MB file inside it is not counted.
    auto const subFolder = base::FileManager::list(folder).back();
    ASSERT_EQ(subFolder.name, "sub");
    auto const expected = QNPersonalCenterModel::cacheSizeText(1536 * 1024 + subFolder.size);
    EXPECT_EQ(QNPersonalCenterModel::create()->getCacheSize(), expected);
}

// The source answers two sections with four rows in the second. Cell {1,2} is the cache row,
// showing the size set before loadItems on its right label. Row height is 44 whatever the object
// is.
TEST_F(PersonalCenterRowsTest, CellShowsTheItemAndTheSourceAnswersTheCell)
{
    auto model = QNPersonalCenterModel::create();
    model->setCacheSize("0.50K");
    model->loadItems();
    auto source = QNPersonalCenterDataSource::create(model->items(), { "", "" });
    auto table = ui::TableView::create({ 0, 0, 320, 480 }, ui::TableViewStyle::Plain);
    table->setDataSource(source);
    table->reloadData();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 4);
    auto cell = std::dynamic_pointer_cast<QNPersonalCenterCell>(source->tableViewCellForRowAtIndexPath(*table, { 1, 2 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->itemTitleLabel()->text(), "清除缓存");
    EXPECT_EQ(cell->itemRightLabel()->text(), "0.50K");
    EXPECT_TRUE(cell->itemImageView()->image());
    EXPECT_DOUBLE_EQ(QNPersonalCenterCell::tableViewRowHeightForObject(*table, {}), 44);
}
