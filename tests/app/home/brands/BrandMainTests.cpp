#include "app/core/VelmoDataModelSingleton.h"
#include "app/home/brands/QNBrandHorizontalScrollBar.h"
#include "app/home/brands/QNBrandMainVCL.h"
#include "app/home/brands/QNBrandModel.h"
#include "app/home/brands/QNBrandVCL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "tests/app/home/brands/BrandTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class BrandMainTest : public home_testing::BrandTest {
protected:
    // The page as the area container's pager makes it, on a 320-point wide screen: a child page
    // of the pager's size inside the screen that holds it (a navigation controller would size a
    // screen of its own to the whole window).
    std::shared_ptr<QNBrandMainVCL> open()
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<QNBrandMainVCL>(base::Dictionary { { "pageType", 1 } });
        page->view()->setFrame({ 0, 0, 320, 504 });
        auto host = navigation->topViewController();
        host->addChildViewController(page);
        host->view()->addSubview(page->view());
        page->notifyDidMoveToParent(host.get());
        clock().advance(1);
        return page;
    }
};

TEST_F(BrandMainTest, OneCategoryPageUnderTheBarFedFromTheCache)
{
    auto page = open();
    EXPECT_EQ(page->topBarItems(), base::Value(base::Array { "全部" }));
    auto bar = page->horizontalScrollBar();
    EXPECT_EQ(bar->frame(), ui::Rect(0, 64, 320, 44));
    EXPECT_EQ(bar->itemWidth(), 320);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(page->lineLayer()->frame().y(), 107);

    // The pages cover the whole view, bar included, in front of it; the arrows are gone.
    auto const& pages = page->pagingScrollView();
    EXPECT_EQ(pages->frame(), ui::Rect(0, 0, 320, 504));
    auto const& subviews = page->view()->subviews();
    auto position = [&](std::shared_ptr<ui::View> const& view) { return std::find(subviews.begin(), subviews.end(), view) - subviews.begin(); };
    EXPECT_GT(position(pages), position(bar));
    EXPECT_FALSE(page->leftArrowButton()->superview());
    EXPECT_FALSE(page->rightArrowButton()->superview());
    EXPECT_EQ(page->getLoadingRect(), ui::Rect(0, 20, 320, 484));

    // The one category page, made once, with the empty keyword and the cached model.
    ASSERT_EQ(page->visiblePages().size(), 1u);
    auto brands = std::dynamic_pointer_cast<QNBrandVCL>(page->visiblePages().front());
    ASSERT_TRUE(brands);
    EXPECT_EQ(brands->keyWord(), "");
    EXPECT_EQ(brands->parentViewController(), page);
    EXPECT_EQ(brands->model(), VelmoDataModelSingleton::sharedInstance()->lists().categoryDealsCacheDict["cat"].objectAs<QNBrandModel>());
    EXPECT_EQ(apiRequests(), 1u);
    EXPECT_EQ(lastParameter("tag"), "");

    // The title fills the bar, red with its red bar when selected.
    bar->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QNBrandHorizontalScrollBarCell>(bar->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->width(), 320);
    EXPECT_TRUE(cell->isSelected());
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->colorView()->frame().width(), 320);
    EXPECT_EQ(cell->colorView()->frame().height(), 3);
}

TEST_F(BrandMainTest, ItemWidthSharesTheViewButNeverFallsBelowEighty)
{
    auto page = open();
    struct Case {
        int titles;
        double itemWidth;
    };
    for (auto const& c : { Case { 1, 320 }, Case { 3, 106 }, Case { 4, 80 }, Case { 5, 80 } }) {
        SCOPED_TRACE(c.titles);
        base::Array titles;
        for (int index = 0; index < c.titles; ++index)
            titles.emplace_back("类" + std::to_string(index));
        page->setTopBarItems(titles);
        page->reloadHorizontalBarItems();
        EXPECT_EQ(page->horizontalScrollBar()->itemWidth(), c.itemWidth);
    }

    // Without titles the width stays and taps on the bar do nothing.
    page->setTopBarItems({});
    page->reloadHorizontalBarItems();
    EXPECT_EQ(page->horizontalScrollBar()->itemWidth(), 80);
    page->didSelectItemAtIndex(2);
    EXPECT_EQ(page->selectedIndex(), 0);
}

} // namespace
