#include "app/core/VelmoDataModelSingleton.h"
#include "app/home/areas/QNBrandView.h"
#include "app/home/brands/QNBrandCell.h"
#include "app/home/brands/QNBrandDataSource.h"
#include "app/home/brands/QNBrandDealListVCL.h"
#include "app/home/brands/QNBrandModel.h"
#include "app/home/brands/QNBrandVCL.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Window.h"
#include "tests/app/home/brands/BrandTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class BrandListTest : public home_testing::BrandTest {
protected:
    // A brand list as the brand sale page's pager makes one, shown, then handed its keyword.
    std::shared_ptr<QNBrandVCL> open(std::string const& keyWord)
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<QNBrandVCL>(base::Dictionary { { "pageType", 0 } });
        navigation->pushViewController(page, false);
        clock().advance(1);
        page->setObject(keyWord);
        return page;
    }
    static std::shared_ptr<QNBrandModel> cached(std::string const& key)
    {
        return VelmoDataModelSingleton::sharedInstance()->lists().categoryDealsCacheDict[key].objectAs<QNBrandModel>();
    }
    static std::vector<int> range(int first, int count) { return DealListTest::range(first, count); }
};

TEST_F(BrandListTest, ModelPostsEveryMergedPageAndListsRepeatedBrandsAgain)
{
    auto model = QNBrandModel::create();
    std::vector<bool> loadingWhenPosted;
    base::NotificationCenter::defaultCenter().addObserver(model, QNBrandModel::didChangeNotification, nullptr,
        [&](base::Notification const& notice) {
            EXPECT_EQ(notice.userInfo["model"].objectAs<QNBrandModel>(), model);
            loadingWhenPosted.push_back(model->loading());
        });
    model->setLoading(true);
    bool completed = false;
    model->loadItems(
        base::Value::emptyDictionary(), [&](base::Value const& result) { completed = result.isNil(); },
        [](kd::KDErrorDescription const&) { FAIL(); });
    EXPECT_NE(transport().last().urlText().find("/api/v1/brand/branddeals?"), std::string::npos);
    for (auto const& [name, value] : std::vector<std::pair<std::string, std::string>> {
             { "tag", "" }, { "page", "1" }, { "per_page", "20" }, { "counts", "2" } })
        EXPECT_EQ(lastParameter(name), value) << name;
    answer(200, brandsJson({ 301, 302, 303 }, 1));
    EXPECT_TRUE(completed);
    EXPECT_EQ(brandRows(*model), "301 302 303 more");
    auto first = model->items()[0].objectAs<QNBrandItem>();
    EXPECT_EQ(first->brandVo->title, "品牌301");
    EXPECT_EQ(first->brandVo->price2, "19.9");
    // Posted while the page still counts as loading; loading ends after it.
    EXPECT_EQ(loadingWhenPosted, std::vector<bool>({ true }));
    EXPECT_FALSE(model->loading());

    // Page 2 of another category is appended, its repeated brand included; no next page.
    model->setPageNumber(2);
    model->loadItems(base::Dictionary { { "tag", "nvzhuang" } }, nullptr, nullptr);
    EXPECT_EQ(lastParameter("tag"), "nvzhuang");
    EXPECT_EQ(lastParameter("page"), "2");
    answer(200, brandsJson({ 303, 304 }, 0));
    EXPECT_EQ(brandRows(*model), "301 302 303 303 304");

    // A failure changes nothing and tells nobody; page 1 without "objects" or "meta" empties the
    // list and leaves no next page.
    std::string failure;
    model->loadItems({}, nullptr, [&](kd::KDErrorDescription const& error) { failure = error.errorMessage.value_or("?"); });
    answer(500, "{}");
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(brandRows(*model), "301 302 303 303 304");
    EXPECT_EQ(loadingWhenPosted.size(), 2u);
    model->setPageNumber(1);
    model->loadItems({}, nullptr, nullptr);
    answer(200, "{}");
    EXPECT_EQ(brandRows(*model), "");
    EXPECT_FALSE(model->hasNext());
}

TEST_F(BrandListTest, CategoryModelsLiveInTheCacheAndBringTheirRowsAndPlaceBack)
{
    auto page = open("");
    auto model = cached("cat");
    ASSERT_TRUE(model);
    EXPECT_EQ(page->model(), model);
    ASSERT_EQ(apiRequests(), 1u);
    answer(200, brandsJson(range(1, 20), 1));
    auto table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 21);
    EXPECT_TRUE(std::dynamic_pointer_cast<QNBrandDataSource>(page->dataSource()));

    // Recycled, the page keeps its place in the model and lets the model go.
    table->setContentOffset({ 0, 450 });
    page->prepareForReuse();
    EXPECT_FALSE(page->model());
    EXPECT_EQ(model->visibleRect(), ui::Rect(0, 450, table->frame().width(), table->frame().height()));
    EXPECT_EQ(table->contentOffset().y, 0);

    // Made again for the same category: the rows at once, where they were, and no request.
    auto again = open("");
    EXPECT_EQ(again->model(), model);
    EXPECT_EQ(apiRequests(), 1u);
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 21);
    EXPECT_EQ(again->tableView()->contentOffset().y, 450);

    // Another category gets a model of its own; the first one's notices leave it alone.
    again->setObject(std::string("nvzhuang"));
    auto other = cached("catnvzhuang");
    ASSERT_TRUE(other);
    EXPECT_NE(other, model);
    EXPECT_EQ(again->model(), other);
    ASSERT_EQ(apiRequests(), 2u);
    EXPECT_EQ(lastParameter("tag"), "nvzhuang");
    auto shown = again->dataSource();
    base::NotificationCenter::defaultCenter().post(QNBrandModel::didChangeNotification, nullptr,
        base::Dictionary { { "model", base::Value(std::static_pointer_cast<base::Object>(model)) } });
    EXPECT_EQ(again->dataSource(), shown);
    answer(200, brandsJson({ 7 }, 0));
    EXPECT_NE(again->dataSource(), shown);
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(cached("cat"), model);
}

TEST_F(BrandListTest, NextPagesComeWithThePrefetchAndTheLastEndsWithTheFooter)
{
    auto page = open("");
    answer(200, brandsJson(range(1, 20), 1));
    auto table = page->tableView();
    EXPECT_FALSE(table->tableFooterView());
    scrollToEnd(*table);
    ASSERT_EQ(apiRequests(), 2u);
    EXPECT_EQ(lastParameter("page"), "2");
    answer(200, brandsJson({ 21, 22 }, 0));
    EXPECT_TRUE(brandRows(*page->model()).ends_with("19 20 21 22")) << brandRows(*page->model());
    auto footer = std::dynamic_pointer_cast<VelmoLoadMoreFinishTipView>(table->tableFooterView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame().height(), 60);
    EXPECT_EQ(table->numberOfRowsInSection(0), 22);
}

// A finger on the card anywhere opens its brand: the card's tap target (the mask button) and the
// red button riding on it, and the deal pictures under the tap target, on the last card too, right
// above the end-of-list tip.
TEST_F(BrandListTest, CardAndRedButtonOpenTheBrandsDealList)
{
    auto page = open("");
    answer(200, brandsJson({ 301, 302, 303 }, 0));
    auto table = page->tableView();
    ASSERT_TRUE(table->tableFooterView());
    enum class Touch { Card,
        RedButton,
        LeftPicture,
        RightPicture };
    struct Case {
        char const* name;
        int row;
        Touch touch;
        char const* brand;
    } const cases[] = {
        { "first card", 0, Touch::Card, "301" },
        { "red button", 1, Touch::RedButton, "302" },
        { "last card's left picture", 2, Touch::LeftPicture, "303" },
        { "last card's right picture", 2, Touch::RightPicture, "303" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.row == 2)
            scrollToEnd(*table);
        auto cell = std::dynamic_pointer_cast<QNBrandCell>(table->cellForRowAtIndexPath({ 0, c.row }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 0, c.row }).height(), 150);
        auto card = cell->brandView();
        EXPECT_EQ(card->frame().y(), 7);
        if (c.touch == Touch::Card || c.touch == Touch::RedButton) {
            EXPECT_TRUE(testing_support::tap(c.touch == Touch::Card ? card->maskButton() : std::shared_ptr<ui::View>(card->redButton())));
        } else {
            // A picture takes no touch itself: where a person sees it, the finger lands on the
            // card's tap target in front of it.
            auto picture = c.touch == Touch::LeftPicture ? card->dealImageView1() : card->dealImageView2();
            auto const sight = ui::visibilityOf(*picture);
            ASSERT_TRUE(sight.seen()) << sight.reason();
            EXPECT_EQ(ui::Input::tapAt(window, sight.touchPoint), card->maskButton());
        }
        clock().advance(1);
        auto deals = std::dynamic_pointer_cast<QNBrandDealListVCL>(navigation->topViewController());
        ASSERT_TRUE(deals);
        EXPECT_EQ(deals->brandID(), c.brand);
        EXPECT_EQ(deals->brandItem(), page->model()->items()[static_cast<std::size_t>(c.row)].objectAs<QNBrandItem>());
        navigation->popViewController(false);
        clock().advance(1);
    }
}

// Each card lies within its row, a 7-point gap above it, and a person sees the whole of it: no
// card runs under the next row, nor the last one under the end-of-list tip; within a card the
// top strip's parts, the pictures and the red button lie apart, the red button clear of the price
// strips, on the phones and the tablet.
TEST_F(BrandListTest, EveryCardFitsItsRowAndShowsWholeDownToTheEndOfTheList)
{
    auto within = [](ui::Rect const& inner, ui::Rect const& outer) {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
    };
    for (auto const& device : { base::DeviceProfile::phone(480), base::DeviceProfile::phone(568), base::DeviceProfile::tablet() }) {
        auto const name = base::format("%gx%g", device.screenWidth, device.screenHeight);
        SCOPED_TRACE(name);
        testing_support::closeNavigationWindow(window, navigation);
        base::DeviceProfile::setCurrent(device);
        testing_support::openNavigationWindow(window, navigation);
        // A category of its own for each device: a category seen before brings its rows back.
        auto page = open(name);
        answer(200, brandsJson(range(1, 6), 0));
        auto table = page->tableView();
        ASSERT_TRUE(table->tableFooterView());
        int checked = 0;
        bool lastChecked = false;
        for (bool atEnd : { false, true }) {
            if (atEnd)
                scrollToEnd(*table);
            // The rows a person would see whole, as the list stands: those inside the part of the
            // list no bar covers.
            auto const listShown = ui::visibilityOf(*table).largestUncovered;
            for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
                auto cell = std::dynamic_pointer_cast<QNBrandCell>(table->cellForRowAtIndexPath({ 0, row }));
                if (!cell || !within(ui::frameInWindow(*cell), listShown))
                    continue;
                SCOPED_TRACE(row);
                ++checked;
                lastChecked = lastChecked || row == table->numberOfRowsInSection(0) - 1;
                auto card = cell->brandView();
                auto const frame = ui::frameInWindow(*card);
                auto const rowFrame = ui::frameInWindow(*cell);
                EXPECT_EQ(frame.y(), rowFrame.y() + QNBrandCell::cardTop);
                EXPECT_TRUE(within(frame, rowFrame)) << "the card at " << ui::rectText(frame) << " in the row at " << ui::rectText(rowFrame);
                auto const whole = ui::visibilityOf(*card);
                EXPECT_EQ(whole.shownFraction, 1) << "the card is covered by " << (whole.partlyCoveredBy ? ui::nameOfView(*whole.partlyCoveredBy) : "?");
                // Every part shows; what lies over a part is the card's own (the red button over
                // the pictures, its arrow over its labels' frames), and the rest shows whole.
                struct Part {
                    char const* name;
                    std::shared_ptr<ui::View> view;
                    bool whole;
                } const parts[] = {
                    { "top strip", card->topBarView(), true },
                    { "logo", card->iconImageView(), true },
                    { "name", card->titleLabel(), true },
                    { "clock", card->timeImageView(), true },
                    { "time", card->timeLabel(), true },
                    { "left picture", card->dealImageView1(), false },
                    { "left price strip", card->bottomView1(), true },
                    { "left price", card->price1(), true },
                    { "left discount", card->discount1(), true },
                    { "right picture", card->dealImageView2(), false },
                    { "right price strip", card->bottomView2(), true },
                    { "right price", card->price2(), true },
                    { "right discount", card->discount2(), true },
                    { "red button", card->redButton(), true },
                    { "lowest discount", card->discountLabel(), false },
                    { "deal count", card->limitLabel(), false },
                    { "arrow", card->rightArrowView(), true },
                };
                for (auto const& part : parts) {
                    auto const sight = ui::visibilityOf(*part.view);
                    EXPECT_TRUE(sight.seen()) << part.name << ": " << sight.reason();
                    auto const& cover = sight.partlyCoveredBy;
                    EXPECT_TRUE(!cover || cover->isDescendantOf(card.get())) << part.name << " is covered by " << ui::nameOfView(*cover);
                    if (part.whole)
                        EXPECT_EQ(sight.shownFraction, 1) << part.name << " is covered by " << (cover ? ui::nameOfView(*cover) : "?");
                }
                auto apart = [](std::shared_ptr<ui::View> const& one, std::shared_ptr<ui::View> const& other) {
                    auto const a = ui::frameInWindow(*one);
                    auto const b = ui::frameInWindow(*other);
                    EXPECT_FALSE(a.intersects(b)) << ui::nameOfView(*one) << " at " << ui::rectText(a) << " overlaps " << ui::nameOfView(*other)
                                                  << " at " << ui::rectText(b);
                };
                std::shared_ptr<ui::View> const topParts[] = { card->iconImageView(), card->titleLabel(), card->timeImageView(), card->timeLabel() };
                for (std::size_t one = 0; one < std::size(topParts); ++one) {
                    for (std::size_t other = one + 1; other < std::size(topParts); ++other)
                        apart(topParts[one], topParts[other]);
                }
                for (auto const& below : { card->leftMainView(), card->rightMainView(), std::shared_ptr<ui::View>(card->redButton()) })
                    apart(card->topBarView(), below);
                for (auto const& strip : { card->bottomView1(), card->bottomView2() }) {
                    for (auto const& onRed : std::initializer_list<std::shared_ptr<ui::View>> { card->redButton(), card->discountLabel(), card->limitLabel() })
                        apart(strip, onRed);
                }
            }
        }
        // At least one row with a row after it (the small phone shows one row whole at a time),
        // and the last one, above the end-of-list tip.
        EXPECT_GE(checked, 2);
        EXPECT_TRUE(lastChecked);
        navigation->popViewController(false);
        clock().advance(1);
    }
}

TEST_F(BrandListTest, AFailedFirstPageShowsTheListsErrorAndAnEmptyOneTheNoDataTip)
{
    auto page = open("");
    auto tip = [&] { return page->view()->viewWithTag(qnchrome::pageTipTag) != nullptr; };
    answer(500, "{}");
    EXPECT_FALSE(page->model()->loading());
    EXPECT_TRUE(page->model()->items().empty());
    EXPECT_TRUE(tip());

    page->loadItems();
    EXPECT_FALSE(tip());
    answer(200, brandsJson({}, 0));
    EXPECT_TRUE(tip());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(page->tableView()->tableFooterView());
}

} // namespace
