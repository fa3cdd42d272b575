#include "app/home/areas/QNAreaMainVCL.h"
#include "app/home/areas/QNSpecialAreaCTL.h"
#include "app/home/areas/QNSpecialAreaModel.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/home/DealListTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class AreaContainerTest : public home_testing::DealListTest {
};

} // namespace

TEST_F(AreaContainerTest, FirstPageIsTheEnvelopeDealListAndEndsItsOwnRefresh)
{
    auto container = ui::ViewController::make<QNAreaMainVCL>();
    container->view()->setFrame(window->bounds());
    window->setRootViewController(container);
    clock().advance(1);
    EXPECT_EQ(container->topBarItems(), base::Value(base::Array { "使用红包", "品牌特卖" }));
    auto page = std::dynamic_pointer_cast<QNSpecialAreaCTL>(container->getDisplayingPageForIndex(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentViewController(), container);
    EXPECT_EQ(container->pagingScrollView()->frame().y(), container->titleView()->frame().maxY());

    // The page loads itself when its view loads.
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_NE(transport().last().urlText().find("/api/v2/deals?"), std::string::npos);
    answer(200, pageJson(range(1, 4), 0));
    EXPECT_EQ(page->model()->items().size(), 2u);

    // Inside its container a pull ends with the header's own success message, closing 1.2 s on.
    auto table = page->tableView();
    table->beginDrag();
    table->dragTo({ 0, -70 });
    table->endDrag();
    ASSERT_EQ(transport().requests().size(), 2u);
    answer(200, pageJson(range(1, 2), 0));
    EXPECT_EQ(page->refreshHeaderView()->finishMessage(), "刷新成功!");
    EXPECT_EQ(table->contentInset().top, 60);
    clock().advance(1.3);
    EXPECT_EQ(table->contentInset().top, 0);

    // A failed refresh says so and closes sooner; the rows stay.
    table->beginDrag();
    table->dragTo({ 0, -70 });
    table->endDrag();
    ASSERT_EQ(transport().requests().size(), 3u);
    answer(500, "{}");
    EXPECT_EQ(page->refreshHeaderView()->finishMessage(), "刷新失败!");
    EXPECT_EQ(page->model()->items().size(), 1u);
    clock().advance(0.3);
    EXPECT_EQ(table->contentInset().top, 0);
}
