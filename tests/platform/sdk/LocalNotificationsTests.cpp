#include "platform/sdk/LocalNotifications.h"
#include "tests/support/TestFixture.h"

namespace {

using sdk::LocalNotification;
using sdk::LocalNotifications;

class LocalNotificationsTest : public testing_support::MirelleTest { };

LocalNotification reminder(std::string time, int count)
{
    return { base::Date { 1'700'000'000.0 }, LocalNotification::defaultSoundName, 0,
        "您设置的" + std::to_string(count) + "个宝贝，将在5分钟后开卖！",
        base::Dictionary { { "remindTime", time }, { "type", "startSell" } } };
}

std::vector<std::string> scheduledTimes()
{
    std::vector<std::string> times;
    for (auto const& notification : LocalNotifications::shared().scheduled())
        times.push_back(notification.userInfo.get("remindTime").text() + "/" + notification.alertBody);
    return times;
}

TEST_F(LocalNotificationsTest, TheScheduledSetFollowsScheduleAndCancel)
{
    auto& notifications = LocalNotifications::shared();
    notifications.schedule(reminder("2014-05-01 20:00:00", 1));
    notifications.schedule(reminder("2014-05-01 21:00:00", 1));
    notifications.schedule(reminder("2014-05-01 20:00:00", 2));

    // The app cancels what it finds in the list; an equal copy is as good as the one scheduled.
    notifications.cancel(notifications.scheduled().front());
    notifications.cancel(reminder("2014-05-01 22:00:00", 1));
    EXPECT_EQ(scheduledTimes(), (std::vector<std::string> { "2014-05-01 21:00:00/您设置的1个宝贝，将在5分钟后开卖！", "2014-05-01 20:00:00/您设置的2个宝贝，将在5分钟后开卖！" }));
    auto copy = reminder("2014-05-01 20:00:00", 2);
    copy.userInfo.set("type", "openGroup");
    notifications.cancel(copy);
    EXPECT_EQ(notifications.scheduled().size(), 2u) << "user information differs";

    notifications.cancelAll();
    EXPECT_TRUE(notifications.scheduled().empty());
}

} // namespace
