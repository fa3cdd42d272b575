/*
 * Tests the app's pull-to-refresh header, its load-more cells and finish tip, and the load-more
 * row inside a paging list screen. The header tests check its layout, its state changes, and its
 * delayed close after a finished refresh. The list tests build a screen whose data source maps the
 * load-more item to its cell. Will-display and tap events are routed into the app's load-more
 * functions, which record page requests and reloads for the checks.
 */
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreCollectionCell.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/list/VelmoLoadMoreRow.h"
#include "app/views/list/VelmoRefreshTableHeaderView.h"
#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "app/views/loading/VelmoActivityLabel.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "platform/base/Format.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/app/views/AppViewsTest.h"
#include "tests/support/ScreenTaps.h"

namespace {

using app::VelmoLoadMoreItem;
using app::VelmoRefreshTableHeaderView;

class RefreshAndLoadMoreTest : public testing_support::AppViewsTest { };

// The app's header ----------------------------------------------------------------------------

class VelmoHeaderTest : public RefreshAndLoadMoreTest {
protected:
    void SetUp() override
    {
        RefreshAndLoadMoreTest::SetUp();
        // The content is taller than the view so it can scroll. The header sits just above the
        // content at y −65.
        scroll = ui::ScrollView::create({ 0, 0, 320, 480 });
        scroll->setContentSize({ 320, 1000 });
        m_window->addSubview(scroll);
        header = VelmoRefreshTableHeaderView::create({ 0, -65, 300, 65 });
        scroll->addSubview(header);
    }

    std::string arrowPicture() const { return pictureName(header->arrowImage()->contents()); }
    std::shared_ptr<app::VelmoActivityIndicatorView> spinner() const
    {
        // The activity view is cast to the app's spinner type to reach its animation state and
        // picture.
        return std::dynamic_pointer_cast<app::VelmoActivityIndicatorView>(header->activityView());
    }

    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<VelmoRefreshTableHeaderView> header;
};

TEST_F(VelmoHeaderTest, TheArrowAndTheTextSitCentredTogetherWithTheTipAboveTheHeader)
{
    header->layoutIfNeeded();
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(header->statusLabel()->text(), "下拉可以刷新");
    // Six wide characters of the 13-point font: 78 x 15.6; the arrow 22 square, 5 points left of it.
    double left = (300 - (78 + 5 + 22)) / 2.0;
    EXPECT_EQ(header->arrowImage()->frame(), (ui::Rect { left, (65 - 22) / 2.0 + 2, 22, 22 }));
    auto status = header->statusLabel()->frame();
    // The label starts right after the 5-point gap: 97.5 + 5 + 22 = 124.5.
    EXPECT_EQ(status.minX(), left + 5 + 22);
    EXPECT_DOUBLE_EQ(status.minY(), (65 - 15.6) / 2 + 2);
    // The spinner takes exactly the arrow's frame, so the two swap in place.
    EXPECT_EQ(header->activityView()->frame(), header->arrowImage()->frame());
    EXPECT_EQ(arrowPicture(), "message_up_arrow.png");
    EXPECT_EQ(pictureName(spinner()->centerImageView()->image()), "message_small_loading.png");

    auto tip = header->tipImageView();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(pictureName(tip->image()), "message_header_tip.png");
    // The tip is centred on the 320-point scroll width, not the 300-point header. It sits 15
    // points above the header's top: x (320 − 130) / 2 = 95.
    EXPECT_EQ(tip->convertRectToView(tip->bounds(), header.get()), (ui::Rect { (320 - 130) / 2.0, -15, 130, 20 }));
    EXPECT_EQ(header->lastUpdatedLabel(), nullptr);
}

TEST_F(VelmoHeaderTest, AFinishedRefreshKeepsTheTickUntilTheCloseHasFinished)
{
    header->setState(kd::RefreshLoading);
    EXPECT_TRUE(spinner()->isAnimating());
    EXPECT_TRUE(header->arrowImage()->isHidden());
    // A scroll event without dragging, sent while loading, precedes the finish.
    header->nuvoRefreshScrollViewDidScroll(*scroll, /*isDragging=*/false);

    header->setFinishMessage("刷新成功!");
    header->setState(kd::RefreshFinished);
    EXPECT_EQ(header->statusLabel()->text(), "刷新成功!");
    EXPECT_FALSE(spinner()->isAnimating());
    EXPECT_FALSE(header->arrowImage()->isHidden());
    EXPECT_EQ(arrowPicture(), "message_refresh_ok.png");

    // Finishing returns the offset to 0 at once but keeps the finished state and its tick.
    header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    // The tick stays until exactly 0.3 seconds have passed. The header then returns to normal with
    // its arrow and default text.
    clock().advance(0.299);
    EXPECT_EQ(arrowPicture(), "message_refresh_ok.png");
    clock().advance(0.001);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(arrowPicture(), "message_up_arrow.png");
    EXPECT_EQ(header->statusLabel()->text(), "下拉可以刷新");
}

TEST_F(VelmoHeaderTest, AHeaderNotShowingItsFinishClosesToNormalAtOnce)
{
    header->setState(kd::RefreshLoading);
    header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    // Ending a load that never reached the finished state goes straight to normal and stops the
    // spinner.
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_FALSE(spinner()->isAnimating());
}

TEST_F(VelmoHeaderTest, ClosingDoesNothingWhileItsScreenIsPastTheFirstPage)
{
    auto screen = kd::KDTableViewCTL::create();
    header->setTableViewCTL(screen);
    // The scroll event runs before the state is set to finished, as in the test above.
    header->nuvoRefreshScrollViewDidScroll(*scroll, /*isDragging=*/false);
    header->setState(kd::RefreshFinished);

    // On page 2, the finish-loading call leaves the header finished, even after a second has
    // passed, with the offset held at −60.
    screen->setPageNum(2);
    header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    clock().advance(1);
    EXPECT_EQ(header->state(), kd::RefreshFinished);
    EXPECT_EQ(scroll->contentOffset().y, -60);

    // Back on page 1, the same call closes the header normally.
    screen->setPageNum(1);
    header->nuvoRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    clock().advance(1);
    EXPECT_EQ(header->state(), kd::RefreshNormal);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(VelmoHeaderTest, WithoutALastUpdateLineItStoresNil)
{
    auto& defaults = base::UserDefaults::standard();
    defaults.set(kd::RefreshTableHeaderView::lastRefreshKey, "最后更新: 01/01 09:00");
    auto screen = kd::KDTableViewCTL::create();
    // The delegate is a table screen and the header has no last-updated label, so refreshing the
    // date removes the stored key.
    header->setDelegate(std::weak_ptr<kd::RefreshTableHeaderDelegate>(screen));
    header->refreshLastUpdatedDate();
    EXPECT_FALSE(defaults.contains(kd::RefreshTableHeaderView::lastRefreshKey));
}

// Load-more cells and tip -----------------------------------------------------------------------

std::shared_ptr<VelmoLoadMoreItem> loadMoreItem(std::optional<std::string> text = std::nullopt, bool loading = false)
{
    // text stays nullopt unless given, which leaves the cell's default text in place.
    auto item = std::make_shared<VelmoLoadMoreItem>();
    item->text = std::move(text);
    item->loading = loading;
    return item;
}

TEST_F(RefreshAndLoadMoreTest, TheLoadMoreCellShowsItsItemAndSpinsWhileItLoads)
{
    auto cell = ui::TableCell::make<app::VelmoLoadMoreCell>(ui::TableCellStyle::Default, "VelmoLoadMoreCell");
    cell->setFrame({ 0, 0, 320, 44 });
    auto label = cell->activityLabel();
    EXPECT_EQ(label->label()->text(), "正在加载...");
    EXPECT_EQ(label->label()->font().pointSize(), 16);
    // The line layer is taken before any item is set so that the test can check it is detached
    // later.
    auto line = cell->lineLayer();
    ASSERT_NE(line, nullptr);

    auto item = loadMoreItem();
    cell->setObject(item);
    // Layout applies the item. A nullopt text keeps the default, and the label fills the whole
    // cell.
    cell->layoutSubviews();
    EXPECT_EQ(label->label()->text(), "正在加载...");
    EXPECT_FALSE(label->isAnimating());
    EXPECT_EQ(label->frame(), (ui::Rect { 0, 0, 320, 44 }));
    EXPECT_EQ(cell->selectionStyle(), ui::TableCellSelectionStyle::Gray);
    // A load-more row has no separator line.
    EXPECT_EQ(cell->lineLayer(), nullptr);
    // The line is removed from its superlayer, not merely dropped from the cell.
    EXPECT_EQ(line->superlayer(), nullptr);

    item->text = "努力加载中...";
    item->loading = true;
    cell->layoutSubviews();
    EXPECT_EQ(label->label()->text(), "努力加载中...");
    EXPECT_TRUE(label->isAnimating());

    item->loading = false;
    cell->layoutSubviews();
    EXPECT_FALSE(label->isAnimating());

    // A cell taken for reuse shows no spinner until its next item is laid out.
    item->loading = true;
    cell->layoutSubviews();
    // Reuse stops the spinner and clears the item, even though the item was still marked loading.
    cell->prepareForReuse();
    EXPECT_FALSE(label->isAnimating());
    EXPECT_TRUE(cell->item().isNil());
}

TEST_F(RefreshAndLoadMoreTest, TheGridCellIsMadeForItsIdentifierAndShowsItsItem)
{
    EXPECT_EQ(app::VelmoLoadMoreCollectionCell::kdIdentifier(), "VelmoLoadMoreCollectionCell");
    auto grid = ui::CollectionView::create({ 0, 0, 320, 480 });
    grid->registerClass("VelmoLoadMoreCollectionCell", "VelmoLoadMoreCollectionCell");
    // The cell class is registered under the same name the cell reports as its identifier.
    auto cell = std::dynamic_pointer_cast<app::VelmoLoadMoreCollectionCell>(grid->dequeueReusableCellWithReuseIdentifier("VelmoLoadMoreCollectionCell", { 0, 0 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->activityLabel()->label()->text(), "正在加载...");

    auto item = loadMoreItem("加载失败，点击重试", /*loading=*/true);
    cell->setObject(item);
    // Setting the item applies its text at once, while the spinner starts only on the next layout.
    EXPECT_EQ(cell->activityLabel()->label()->text(), "加载失败，点击重试");
    cell->layoutSubviews();
    EXPECT_TRUE(cell->activityLabel()->isAnimating());
    cell->prepareForReuse();
    EXPECT_FALSE(cell->activityLabel()->isAnimating());
    // Unlike the table cell, the grid cell keeps its item through reuse.
    EXPECT_EQ(cell->item(), base::Value(item));
}

TEST_F(RefreshAndLoadMoreTest, TheFinishTipCentresItsPicture)
{
    auto tip = app::VelmoLoadMoreFinishTipView::create({ 0, 0, 320, 60 });
    tip->setNeedsLayout();
    tip->layoutIfNeeded();
    // The 287×25 picture is centred: (320 − 287) / 2 = 16.5 and (60 − 25) / 2 = 17.5.
    EXPECT_EQ(tip->imageView()->frame(), (ui::Rect { 16.5, 17.5, 287, 25 }));
    EXPECT_EQ(pictureName(tip->imageView()->image()), "common_loadmore_finish.png");
    EXPECT_EQ(tip->backgroundColor(), ui::Color::whiteColor());
}

// The load-more row on a list -------------------------------------------------------------------

// Rows of text, and the load-more item shown by its cell.
class ListSource : public kd::KDTableViewDataSource {
public:
    kd::KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override
    {
        // Only load-more items get the load-more cell; every other object falls back to the base
        // class's choice.
        if (object.objectAs<VelmoLoadMoreItem>())
            return kd::cellClass<app::VelmoLoadMoreCell>();
        return KDTableViewDataSource::tableViewCellClassForObject(table, object);
    }
};

// A list screen that pages through its load-more row, as the app's list screens do.
class PagedList : public kd::KDTableViewCTL {
public:
    // The page number the model holds at each loadItems call, in call order.
    std::vector<int> requestedPages;
    int reloads = 0;

    // The screen makes itself the table's delegate, so will-display and select events reach the
    // overrides below.
    void viewDidLoad() override
    {
        KDTableViewCTL::viewDidLoad();
        auto table = ui::TableView::create(view()->bounds());
        view()->addSubview(table);
        setTableView(table);
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(base::sharedFrom(this)));
    }
    // The page number is read at the moment of the request, after loadMoreRowWillDisplay or
    // loadMoreRowTapped has updated the model.
    void loadItems() override { requestedPages.push_back(model()->pageNumber()); }
    void reloadList()
    {
        ++reloads;
        tableView()->reloadData();
    }

    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableCell& cell, ui::IndexPath) override
    {
        // Rows other than the load-more cell are ignored.
        auto* row = dynamic_cast<app::VelmoLoadMoreCell*>(&cell);
        if (!row)
            return;
        if (auto item = row->item().objectAs<VelmoLoadMoreItem>())
            app::loadMoreRowWillDisplay(*model(), *item, [this] { loadItems(); });
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override
    {
        // The selected row's cell is looked up from the table, so a row that is not on screen is
        // ignored.
        auto* row = dynamic_cast<app::VelmoLoadMoreCell*>(table.cellForRowAtIndexPath(path).get());
        if (!row)
            return;
        if (auto item = row->item().objectAs<VelmoLoadMoreItem>())
            app::loadMoreRowTapped(
                *model(), *item, [this] { reloadList(); }, [this] { loadItems(); });
    }
};

class LoadMoreRowTest : public RefreshAndLoadMoreTest {
protected:
    // A list of 20 rows and the load-more row below them, scrolled to the top.
    void showList(bool hasNext, bool loading)
    {
        // Each call makes a fresh model, screen and item, so cases never share state.
        model = kd::KDModel::create();
        model->setHasNext(hasNext);
        model->setLoading(loading);
        screen = kd::KDTableViewCTL::makeWithParams<PagedList>({});
        screen->setModel(model);
        // Setting the screen as root loads its view and table before the data source is set.
        m_window->setRootViewController(screen);
        item = loadMoreItem();
        base::Array rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back(base::format("row %d", i));
        // The item comes after the 20 text rows, at row 20, which is where loadMoreRow points.
        rows.push_back(item);
        screen->setDataSource(ListSource::make<ListSource>(rows));
    }
    void showLoadMoreRow() { screen->tableView()->displayRow(loadMoreRow); }
    void scrollBackToTop() { screen->tableView()->setContentOffset({ 0, 0 }); }

    ui::IndexPath const loadMoreRow { 0, 20 };
    std::shared_ptr<kd::KDModel> model;
    std::shared_ptr<PagedList> screen;
    std::shared_ptr<VelmoLoadMoreItem> item;
};

TEST_F(LoadMoreRowTest, TheRowAsksForTheNextPageOnlyWhileThereIsOneAndNoLoadRuns)
{
    struct Case {
        // Only "next page" asks for page 2. A model already loading marks the item as loading with
        // the loading text but asks for nothing. An item waiting for a tap stays untouched.
        char const* name;
        bool hasNext;
        bool modelLoading;
        bool waiting;
        std::vector<int> requested;
        bool itemLoading;
        std::optional<std::string> text;
    } const cases[] = {
        { "next page", true, false, false, { 2 }, true, "努力加载中..." },
        { "last page", false, false, false, {}, false, std::nullopt },
        { "a load runs", true, true, false, {}, true, "努力加载中..." },
        { "waiting for a tap", true, false, true, {}, false, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        showList(c.hasNext, c.modelLoading);
        item->waitForLoading = c.waiting;
        // Nothing is requested before the row is first shown.
        EXPECT_TRUE(screen->requestedPages.empty());
        showLoadMoreRow();
        // Shown again while loading, the row asks for nothing more.
        scrollBackToTop();
        // The row is shown a second time after scrolling away, so a repeat will-display must not
        // request again.
        showLoadMoreRow();
        EXPECT_EQ(screen->requestedPages, c.requested);
        EXPECT_EQ(item->loading, c.itemLoading);
        EXPECT_EQ(item->text, c.text);
        // The page number advances to the requested page; otherwise it stays at 1.
        EXPECT_EQ(model->pageNumber(), c.requested.empty() ? 1 : c.requested.back());

        auto cell = std::dynamic_pointer_cast<app::VelmoLoadMoreCell>(screen->tableView()->cellForRowAtIndexPath(loadMoreRow));
        ASSERT_NE(cell, nullptr);
        cell->layoutSubviews();
        // The cell's spinner follows the item's loading flag once laid out.
        EXPECT_EQ(cell->activityLabel()->isAnimating(), c.itemLoading);
    }
}

TEST_F(LoadMoreRowTest, AFailedPageWaitsForATapThatAsksForItAgain)
{
    showList(/*hasNext=*/true, /*loading=*/false);
    showLoadMoreRow();
    ASSERT_EQ(screen->requestedPages, std::vector<int> { 2 });

    // The load is marked over before the failure, as a finished request would leave it.
    model->setLoading(false);
    // The failure steps the page back to 1, sets the item waiting and not loading, and calls the
    // reload callback once.
    app::loadMoreRowFailed(*model, *item, "加载失败，点击重新加载", [&] { screen->reloadList(); });
    EXPECT_EQ(model->pageNumber(), 1);
    EXPECT_TRUE(item->waitForLoading);
    EXPECT_FALSE(item->loading);
    EXPECT_EQ(screen->reloads, 1);
    screen->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<app::VelmoLoadMoreCell>(screen->tableView()->cellForRowAtIndexPath(loadMoreRow));
    ASSERT_NE(cell, nullptr);
    cell->layoutSubviews();
    EXPECT_EQ(cell->activityLabel()->label()->text(), "加载失败，点击重新加载");
    EXPECT_FALSE(cell->activityLabel()->isAnimating());

    // Shown again, the failed row waits.
    scrollBackToTop();
    showLoadMoreRow();
    // A waiting row asks for nothing when shown again.
    EXPECT_EQ(screen->requestedPages, std::vector<int> { 2 });

    // The tap asks for page 2 again, puts the loading text back, clears waiting and marks both the
    // item and the model as loading.
    EXPECT_TRUE(testing_support::tapRow(*screen->tableView(), loadMoreRow));
    EXPECT_EQ(screen->requestedPages, (std::vector<int> { 2, 2 }));
    EXPECT_EQ(item->text, "努力加载中...");
    EXPECT_FALSE(item->waitForLoading);
    EXPECT_TRUE(item->loading);
    EXPECT_TRUE(model->loading());

    // A second tap while it loads asks for nothing.
    EXPECT_TRUE(testing_support::tapRow(*screen->tableView(), loadMoreRow));
    // The model is still loading, so the second tap is ignored.
    EXPECT_EQ(screen->requestedPages, (std::vector<int> { 2, 2 }));
}

TEST_F(LoadMoreRowTest, AFailureOnTheFirstPageKeepsPageOne)
{
    showList(/*hasNext=*/true, /*loading=*/false);
    // A failure before any page was requested keeps page 1 and shows its text; an empty reload
    // callback is accepted.
    app::loadMoreRowFailed(*model, *item, "加载失败，点击重试", {});
    EXPECT_EQ(model->pageNumber(), 1);
    EXPECT_EQ(item->text, "加载失败，点击重试");
}

} // namespace
