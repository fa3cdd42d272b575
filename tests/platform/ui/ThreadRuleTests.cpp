#include "platform/base/NotificationCenter.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class ThreadRuleTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
#ifdef MIRELLE_NO_THREAD_CHECKS
        GTEST_SKIP() << "release builds leave the checks out";
#endif
        m_previous = base::setThreadRuleHandler([this](char const* where) {
            std::lock_guard lock(m_mutex);
            m_broken.push_back(where);
        });
    }
    void TearDown() override
    {
        base::setThreadRuleHandler(std::move(m_previous));
        MirelleTest::TearDown();
    }
    std::vector<std::string> broken()
    {
        std::lock_guard lock(m_mutex);
        return m_broken;
    }

private:
    base::ThreadRuleHandler m_previous;
    std::mutex m_mutex;
    std::vector<std::string> m_broken;
};

TEST_F(ThreadRuleTest, ViewsControllersAndNotificationsAreCheckedForTheMainThread)
{
    // Made on the main thread, used wrongly from another.
    auto view = ui::View::create({ 0, 0, 10, 10 });
    auto controller = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto& center = base::NotificationCenter::defaultCenter();
    center.post("kTestNotification");
    EXPECT_TRUE(broken().empty());

    std::thread([&] {
        ui::View::create();
        view->setNeedsLayout();
        controller->view();
        navigation->pushViewController(controller, false);
        // Registering is safe anywhere; a post would run its observers on this thread.
        center.addObserver("kTestNotification", nullptr, [](base::Notification const&) {});
        center.post("kTestNotification");
    }).join();
    auto const seen = broken();
    for (auto const* entry : { "initWithFrame", "setNeedsLayout", "view", "pushViewController", "post" })
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry), seen.end()) << entry;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), std::string("add")), seen.end());
}

} // namespace
