#include "app/home/areas/QNAreaContainerHorizontalBar.h"
#include "app/home/areas/QNAreaMainVCL.h"
#include "app/home/areas/QNSpecialAreaCTL.h"
#include "app/home/areas/QNSpecialAreaModel.h"
#include "app/navigation/QNScreenChrome.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/deallists/DealListTest.h"
#include "tests/support/ScreenTaps.h"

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

namespace {

class AreaTabsTest : public home_testing::DealListTest {
protected:
    std::shared_ptr<QNAreaMainVCL> open()
    {
        auto container = ui::ViewController::make<QNAreaMainVCL>();
        container->view()->setFrame({ 0, 0, 320, 519 });
        window->setRootViewController(container);
        clock().advance(1);
        return container;
    }
    static std::shared_ptr<QNSpecialAreaContainerTitleCell> titleCell(QNAreaMainVCL& container, int row)
    {
        auto bar = container.horizontalScrollBar();
        auto cell = std::dynamic_pointer_cast<QNSpecialAreaContainerTitleCell>(bar->cellForRowAtIndexPath({ 0, row }));
        if (cell)
            cell->layoutIfNeeded();
        return cell;
    }
    static int shownPage(QNAreaMainVCL& container)
    {
        auto const& pages = container.visiblePages();
        return pages.size() == 1 ? kd::slidePageIndex(pages.front()) : -1;
    }
};

} // namespace

TEST_F(AreaTabsTest, TitlesAndDragsTurnToThePageOfEachTitleAndTheMoneyIconFollowsTaps)
{
    auto container = open();
    auto bar = container->horizontalScrollBar();
    EXPECT_EQ(bar->frame(), ui::Rect(80, 14, 160, 36));
    EXPECT_EQ(bar->rectForRowAtIndexPath({ 0, 1 }).height(), 80);
    auto money = container->moneyImageView();
    EXPECT_EQ(money->frame().maxX(), 80);
    EXPECT_FALSE(money->isHidden());
    auto const deals = container->getDisplayingPageForIndex(0);
    ASSERT_TRUE(std::dynamic_pointer_cast<QNSpecialAreaCTL>(deals));

    // The selected title is larger and underlined in white.
    auto selected = titleCell(*container, 0);
    auto other = titleCell(*container, 1);
    ASSERT_TRUE(selected && other);
    EXPECT_EQ(selected->textLabel()->font().pointSize(), 16);
    EXPECT_EQ(other->textLabel()->font().pointSize(), 14);
    EXPECT_TRUE(selected->isSelected());
    EXPECT_FALSE(other->isSelected());
    EXPECT_EQ(selected->colorView()->frame().height(), 2);
    EXPECT_EQ(selected->colorView()->backgroundColor(), ui::Color::whiteColor());

    // Each index shows the page of its own title, made once and brought back when it returns.
    auto const showsPageOf = [&](int index) {
        auto const shown = container->visiblePages().front();
        return index == 0 ? shown == deals : shown->className() == "QNBrandMainVCL";
    };
    struct Step {
        int title;
        int page;
        bool moneyShown;
    };
    // A tap on a title pages with animation; the brand sales hide the money icon, the envelope deals show it.
    for (auto const& step : { Step { 1, 1, false }, Step { 0, 0, true }, Step { 1, 1, false } }) {
        SCOPED_TRACE(step.title);
        ASSERT_TRUE(ui::Input::tap(titleCell(*container, step.title)));
        clock().advance(ui::ScrollView::scrollAnimationDuration);
        ASSERT_EQ(shownPage(*container), step.page);
        EXPECT_TRUE(showsPageOf(step.page));
        EXPECT_EQ(container->selectedIndex(), step.title);
        EXPECT_EQ(bar->selectedIndex(), step.page);
        EXPECT_EQ(!money->isHidden(), step.moneyShown);
    }
    EXPECT_EQ(titleCell(*container, 1)->textLabel()->font().pointSize(), 16);

    // A drag past half the width turns the page and selects its title, but leaves the icon as it
    // was; one that goes less than half the way springs back to the page it left.
    struct Drag {
        double fingerDx;
        int page;
    };
    auto const& pages = container->pagingScrollView();
    for (auto const& drag : { Drag { 200, 0 }, Drag { -100, 0 }, Drag { -200, 1 }, Drag { 200, 0 } }) {
        SCOPED_TRACE(drag.fingerDx);
        ASSERT_TRUE(pages->beginDrag());
        pages->dragBy({ -drag.fingerDx, 0 });
        pages->endDrag({ 0, 0 });
        clock().advance(ui::ScrollView::decelerationDuration);
        ASSERT_EQ(shownPage(*container), drag.page);
        EXPECT_TRUE(showsPageOf(drag.page));
        EXPECT_EQ(pages->contentOffset().x, 320 * drag.page);
        EXPECT_EQ(bar->selectedIndex(), drag.page);
        EXPECT_TRUE(titleCell(*container, drag.page)->isSelected());
        EXPECT_TRUE(money->isHidden());
    }
    EXPECT_EQ(container->childViewControllers().size(), 2u);
}

TEST_F(AreaTabsTest, TheTipShowsUntilClosedOnce)
{
    auto container = open();
    auto tip = container->tipView();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->superview(), container->pagingScrollView());
    EXPECT_EQ(tip->frame().origin, (ui::Point { 0, 0 }));
    EXPECT_TRUE(testing_support::tap(container->tipRemoveButton()));
    EXPECT_FALSE(tip->superview());
    EXPECT_FALSE(container->tipView());
    EXPECT_EQ(base::UserDefaults::standard().object(QNAreaMainVCL::tipHiddenKey), base::Value("fendraTipViewIsHidden"));
    EXPECT_FALSE(open()->tipView());

    // Any value under the key keeps it away.
    base::UserDefaults::standard().set(QNAreaMainVCL::tipHiddenKey, true);
    EXPECT_FALSE(open()->tipView());
    base::UserDefaults::standard().remove(QNAreaMainVCL::tipHiddenKey);
    EXPECT_TRUE(open()->tipView());
}

// The pages lie below the container's red title, which holds the status bar: a list page draws no
// status strip of its own over its first row, whose tiles take the finger right below the title.
TEST_F(AreaTabsTest, PagesHaveNoStatusStripOfTheirOwn)
{
    base::UserDefaults::standard().set(QNAreaMainVCL::tipHiddenKey, true);
    auto container = open();
    answer(200, pageJson(range(1, 4), 0));
    auto deals = std::dynamic_pointer_cast<QNSpecialAreaCTL>(container->getDisplayingPageForIndex(0));
    ASSERT_TRUE(deals);
    EXPECT_FALSE(deals->view()->viewWithTag(qnchrome::statusBarTag));
    auto const touched = ui::Input::hitOnScreen({ 140, 70 }).view;
    ASSERT_TRUE(touched) << testing_support::screenText();
    EXPECT_TRUE(touched->isDescendantOf(deals->tableView().get())) << touched->className() << "\n"
                                                                   << testing_support::screenText();

    // The brand sale page and the brand list inside its own pager alike.
    container->toPage(1);
    auto brands = std::dynamic_pointer_cast<kd::KDHorizontalSlideViewCTL>(container->getDisplayingPageForIndex(1));
    ASSERT_TRUE(brands);
    EXPECT_FALSE(brands->view()->viewWithTag(qnchrome::statusBarTag));
    ASSERT_EQ(brands->visiblePages().size(), 1u);
    EXPECT_FALSE(brands->visiblePages().front()->view()->viewWithTag(qnchrome::statusBarTag));
    base::UserDefaults::standard().remove(QNAreaMainVCL::tipHiddenKey);
}
