/*
 * Checks the shared list (VelmoTableVCL) and grid (VelmoCollectionVCL) screens through two small
 * pages. Each page builds its table or grid in viewDidLoad before calling the base, as a shared
 * page does. TabletListPage loads nothing and is used to check its frame on a tablet in both
 * orientations. PulledGridPage logs the model's page number on each load and adds a
 * pull-to-refresh header. The grid test shows that a refresh's finish message follows the current
 * load's result, not an error kept from before.
 */
#include "app/navigation/ListScreenRows.h"
#include "app/navigation/VelmoCollectionVCL.h"
#include "app/navigation/VelmoTableVCL.h"
#include "framework/KDUI/KDModel.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// The shared list and grid screens as a page of the shared code builds them.
class TabletListPage : public VelmoTableVCL {
    BASE_CLASS(TabletListPage)
public:
    void viewDidLoad() override
    {
        // The table is made and set before the base viewDidLoad runs, so the base finds it.
        auto table = ui::TableView::create(view()->bounds());
        view()->addSubview(table);
        setTableView(table);
        VelmoTableVCL::viewDidLoad();
    }
    // No loading: the test only looks at the frame.
    void loadItems() override { }
};

class PulledGridPage : public VelmoCollectionVCL {
    BASE_CLASS(PulledGridPage)
public:
    std::vector<int> requestedPages;
    void viewDidLoad() override
    {
        auto grid = ui::CollectionView::create(view()->bounds(), {});
        grid->setAlwaysBounceVertical(true);
        view()->addSubview(grid);
        setCollectionView(grid);
        // The page is its grid's delegate, so drags reach its refresh handling; it is held weakly,
        // so the grid does not own the page.
        grid->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(base::sharedFrom(this)));
        VelmoCollectionVCL::viewDidLoad();
        addHeaderRefreshView();
    }
    // Each load logs the page it asks for, so a pull can be counted.
    void loadItems() override { requestedPages.push_back(model()->pageNumber()); }
};

using SharedListScreenTest = testing_support::MirelleTest;

// On a tablet the shared list takes the landscape frame in landscape; in portrait, where there
// is none, it keeps its own frame instead of shrinking to nothing (a blank screen).
TEST_F(SharedListScreenTest, OnATabletTheListShowsInEitherOrientation)
{
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    // The test expects a landscape frame only for orientation 3.
    for (int const orientation : { 1, 3 }) {
        SCOPED_TRACE(orientation);
        ui::Application::shared().setStatusBarOrientation(orientation);
        auto window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto page = kd::KDBaseViewCTL::makeWithParams<TabletListPage>(base::Value::emptyDictionary());
        window->setRootViewController(page);
        // Forcing layout applies the orientation's frame before it is read.
        page->view()->setNeedsLayout();
        page->view()->layoutIfNeeded();
        auto const frame = page->view()->frame();
        EXPECT_FALSE(frame.isEmpty());
        EXPECT_EQ(frame.width() > frame.height(), orientation == 3);
    }
}

// An error kept from an earlier load doesn't make a later pull that succeeds end as failed.
TEST_F(SharedListScreenTest, AGridRefreshEndsWithItsOwnOutcome)
{
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto page = kd::KDBaseViewCTL::makeWithParams<PulledGridPage>(base::Value::emptyDictionary());
    window->setRootViewController(kd::KDNavigationViewCTL::create(page));
    clock().advance(1);
    // The model is set after loading, before any refresh reads its page number.
    page->setModel(kd::KDModel::create());
    auto header = page->refreshHeaderView();
    ASSERT_TRUE(header);

    page->startRefreshHeaderLoading();
    kd::KDErrorDescription failure;
    failure.errorCode = 500;
    // A failed request ends the running header refresh with the failed message.
    page->dealError(failure);
    EXPECT_EQ(header->finishMessage(), listrows::refreshFailedText);
    clock().advance(1);
    // The error tip is hidden so it does not sit over the grid during the drag.
    kd::hideTip(*page);

    auto grid = page->collectionView();
    grid->beginDrag();
    // Dragging 80 points down past the top triggers a refresh. This is the second load of page 1,
    // after the initial one.
    grid->dragTo({ 0, -80 });
    grid->endDrag();
    ASSERT_EQ(page->requestedPages, (std::vector<int> { 1, 1 }));
    // The earlier error is still kept when the successful refresh ends.
    ASSERT_TRUE(page->netErrorDescription());
    page->doneLoadingHeaderRefresh();
    EXPECT_EQ(header->finishMessage(), listrows::refreshSucceededText);
}

} // namespace
