/*
 * Checks that the status set through the static setter is shared by every reachability object,
 * while change notifications are posted only for objects whose notifier is running. Each real
 * change is posted once, with the running object as the sender.
 */
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/net/Reachability.h"
#include "tests/support/TestFixture.h"

namespace {

using net::Reachability;

class ReachabilityTest : public testing_support::MirelleTest {
protected:
    std::vector<base::NotificationCenter::PostRecord> changes()
    {
        auto log = base::NotificationCenter::defaultCenter().postLog();
        // The default center logs every post, so everything except reachability changes is
        // dropped. That keeps unrelated posts from changing the counts.
        std::erase_if(log, [](auto const& record) { return record.name != base::notifications::reachabilityDidChange; });
        return log;
    }
};

TEST_F(ReachabilityTest, NotifyingNotifiersPostEachChangeWithThemselvesAsObject)
{
    auto internet = Reachability::forInternet();
    auto silent = Reachability::forInternet();
    EXPECT_EQ(internet->status(), Reachability::ReachableViaWiFi);
    internet->startNotifier();

    // The repeated NotReachable is not a change, so only two records appear: one for WiFi to
    // NotReachable, and one for the switch back with a connection required.
    Reachability::setStatus(Reachability::NotReachable);
    Reachability::setStatus(Reachability::NotReachable);
    Reachability::setStatus(Reachability::ReachableViaWiFi, /*connectionRequired=*/true);
    EXPECT_EQ(internet->status(), Reachability::ReachableViaWiFi);
    EXPECT_TRUE(silent->connectionRequired());

    auto log = changes();
    ASSERT_EQ(log.size(), 2u);
    for (auto const& record : log)
        EXPECT_EQ(record.object.lock(), internet);

    internet->stopNotifier();
    // Once stopped, the change still shows in every object's status but adds no record.
    Reachability::setStatus(Reachability::ReachableViaMobile);
    EXPECT_EQ(changes().size(), 2u);
    EXPECT_EQ(silent->status(), Reachability::ReachableViaMobile);
}

} // namespace
