#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

// A list screen in a navigation controller with its bar shown: where its table lies and how far a
// finger pulls it to refresh, with the layout the system gives it and with the app's own
// (resetStyleForIOS7).

namespace {

class UnderBarsListScreen : public kd::KDTableViewCTL {
public:
    bool ownLayout = false;
    std::vector<int> requestedPages;

    void viewDidLoad() override
    {
        KDTableViewCTL::viewDidLoad();
        auto table = ui::TableView::create(view()->bounds());
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        view()->addSubview(table);
        setTableView(table);
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(base::sharedFrom(this)));
        addHeaderRefreshView();
        if (ownLayout)
            resetStyleForIOS7();
    }
    void loadItems() override { requestedPages.push_back(pageNum()); }
};

class ListUnderTheBarsTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<UnderBarsListScreen> show(char const* system, bool ownLayout)
    {
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, system));
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto screen = kd::KDTableViewCTL::makeWithParams<UnderBarsListScreen>({});
        screen->ownLayout = ownLayout;
        window->setRootViewController(ui::NavigationController::create(screen));
        return screen;
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(ListUnderTheBarsTest, TheAppsOwnLayoutKeepsTheListBelowTheBarFromSystemSeven)
{
    struct Case {
        char const* system;
        bool ownLayout;
        ui::Rect viewInWindow;
        double inset;
        bool statusView;
    } const cases[] = {
        { "6.0", false, { 0, 64, 320, 504 }, 0, false },
        { "6.0", true, { 0, 64, 320, 504 }, 0, false },
        { "7.0", false, { 0, 0, 320, 568 }, 64, false },
        { "7.0", true, { 0, 64, 320, 504 }, 0, true },
        { "8.0", false, { 0, 0, 320, 568 }, 64, false },
        { "8.0", true, { 0, 64, 320, 504 }, 0, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.ownLayout ? " own layout" : " system layout"));
        auto screen = show(c.system, c.ownLayout);
        auto view = screen->view();
        EXPECT_EQ(view->convertRectToView(view->bounds(), nullptr), c.viewInWindow);
        EXPECT_EQ(screen->tableView()->contentInset().top, c.inset);
        EXPECT_EQ(screen->tableView()->contentOffset().y, -c.inset);
        EXPECT_EQ(view->viewWithTag(kd::KDBaseViewCTL::statusViewTag) != nullptr, c.statusView);
    }
}

TEST_F(ListUnderTheBarsTest, APullUnderTheBarsTriggersAsSoonAsTheHeaderDropsTheAutomaticInset)
{
    // The header takes every inset away once the list is dragged, so a list resting 64 points
    // down (its automatic inset) is then already that far past its top: a few points of finger
    // pull it past the header's 65. Laid out below the bar, the finger must bring the content
    // 65 points down at half its own pace.
    struct Case {
        bool ownLayout;
        int fingerPoints;
    } const cases[] = { { false, 3 }, { true, 131 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.ownLayout ? "own layout" : "system layout");
        auto screen = show("7.0", c.ownLayout);
        auto table = screen->tableView();
        auto header = screen->refreshHeaderView();
        ASSERT_TRUE(header);
        ASSERT_TRUE(table->beginDrag());
        int points = 0;
        while (header->state() != kd::RefreshPulling && points < 200) {
            table->dragBy({ 0, -1 });
            ++points;
        }
        EXPECT_EQ(points, c.fingerPoints);
        EXPECT_EQ(table->contentInset().top, 0);
        table->endDrag();
        EXPECT_EQ(screen->requestedPages, std::vector<int> { 1 });
        EXPECT_EQ(header->state(), kd::RefreshLoading);
        clock().advance(0.5);
        EXPECT_EQ(table->contentInset().top, 60);
        EXPECT_EQ(table->contentOffset().y, -60);
    }
}

} // namespace
