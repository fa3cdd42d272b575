/*
 * Checks that main-thread-only entry points record a broken rule when they are called from another
 * thread. The objects are built on the main thread first, where nothing is recorded, and are then
 * used from a worker thread that is joined. Afterwards the watch's broken() list is searched for
 * each entry point's name, and addObserver must leave no entry.
 */
#include "platform/base/NotificationCenter.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TestFixture.h"
#include "tests/support/ThreadRuleWatch.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using ThreadRuleTest = testing_support::ThreadRuleTest;

TEST_F(ThreadRuleTest, ViewsControllersAndNotificationsAreCheckedForTheMainThread)
{
    // Made on the main thread, used wrongly from another.
    auto view = ui::View::create({ 0, 0, 10, 10 });
    auto controller = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto& center = base::NotificationCenter::defaultCenter();
    center.post("kTestNotification");
    EXPECT_TRUE(watch().broken().empty());

    // join finishes every call before broken() is read, so the list holds all the worker's
    // records.
    std::thread([&] {
        ui::View::create();
        view->setNeedsLayout();
        controller->view();
        navigation->pushViewController(controller, false);
        // Registering is safe anywhere; a post would run its observers on this thread.
        center.addObserver("kTestNotification", nullptr, [](base::Notification const&) {});
        center.post("kTestNotification");
    }).join();
    auto const seen = watch().broken();
    // View::create records under initWithFrame, so the worker's create call is what that name
    // catches.
    for (auto const* entry : { "initWithFrame", "setNeedsLayout", "view", "pushViewController", "post" })
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry), seen.end()) << entry;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), std::string("add")), seen.end());
}

} // namespace
