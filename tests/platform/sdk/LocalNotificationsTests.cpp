#include "platform/base/AdjustableClock.h"
#include "platform/base/RunLoop.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/TimeChange.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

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

// An app whose delegate takes local notifications: each as "text (state it heard it in)".
struct HearingApp : ui::ApplicationDelegate
    , sdk::LocalNotificationDelegate {
    void applicationDidReceiveLocalNotification(ui::Application& application, LocalNotification const& notification) override
    {
        auto const state = application.applicationState();
        heard.push_back(notification.alertBody + (state == ui::ApplicationState::Active ? " (active)" : " (inactive)"));
    }
    std::vector<std::string> heard;
};

LocalNotification at(double date, std::string text)
{
    LocalNotification notification;
    notification.fireDate = base::Date { date };
    notification.alertBody = std::move(text);
    return notification;
}

std::vector<std::string> scheduledTexts()
{
    std::vector<std::string> texts;
    for (auto const& notification : LocalNotifications::shared().scheduled())
        texts.push_back(notification.alertBody);
    return texts;
}

std::vector<std::string> noticeTexts()
{
    std::vector<std::string> texts;
    for (auto const& notice : ui::Application::shared().notices())
        texts.push_back(notice.text);
    return texts;
}

using Texts = std::vector<std::string>;

TEST_F(LocalNotificationsTest, EachFiresAtItsDateToTheAppInFrontOrAsAHomeScreenNotice)
{
    auto& application = ui::Application::shared();
    auto app = std::make_shared<HearingApp>();
    application.setDelegate(app);
    application.becomeActive();
    auto& notifications = LocalNotifications::shared();
    double const now = clock().now();
    notifications.schedule(at(now + 600, "later"));
    notifications.schedule(at(now - 60, "gone by"));
    notifications.schedule(at(now + 60, "soon"));

    // A date gone by fires at once; the others wait for theirs, and each leaves the list as it fires.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(app->heard, Texts { "gone by (active)" });
    EXPECT_EQ(scheduledTexts(), (Texts { "later", "soon" }));
    clock().advance(59);
    EXPECT_EQ(app->heard.size(), 1u);
    clock().advance(1);
    EXPECT_EQ(app->heard, (Texts { "gone by (active)", "soon (active)" }));
    EXPECT_EQ(scheduledTexts(), Texts { "later" });

    // In the background it shows on the home screen; its tap brings the app back and hands it over
    // while the app is not active yet.
    application.enterBackground();
    clock().advance(600);
    EXPECT_TRUE(scheduledTexts().empty());
    EXPECT_EQ(app->heard.size(), 2u);
    EXPECT_EQ(noticeTexts(), Texts { "later" });
    EXPECT_TRUE(application.openNotice(0));
    EXPECT_EQ(app->heard.back(), "later (inactive)");
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
    EXPECT_TRUE(noticeTexts().empty());
    EXPECT_FALSE(application.openNotice(0));
}

TEST_F(LocalNotificationsTest, AnAppThatDoesntTakeThemHearsNothingAndItsNoticesGoWhenItComesBack)
{
    auto& application = ui::Application::shared();
    application.setDelegate(std::make_shared<ui::ApplicationDelegate>());
    application.becomeActive();
    auto& notifications = LocalNotifications::shared();
    std::vector<std::string> delivered;
    notifications.setDeliveryObserver([&](LocalNotification const& notification, bool inFront) {
        delivered.push_back(notification.alertBody + (inFront ? " in front" : " away"));
    });
    notifications.schedule(at(clock().now() + 10, "in front"));
    clock().advance(10);
    application.enterBackground();
    notifications.schedule(at(clock().now() + 10, "away"));
    notifications.schedule(at(clock().now() + 10, ""));
    clock().advance(10);
    EXPECT_EQ(delivered, (Texts { "in front in front", "away away", " away" }));
    // A notification without a text shows no notice.
    EXPECT_EQ(noticeTexts(), Texts { "away" });
    application.enterForeground();
    EXPECT_TRUE(noticeTexts().empty());
    EXPECT_TRUE(notifications.scheduled().empty());
}

// The phone's clock set by hand past a fire date (the run loop keeps its waits on the time since
// start): the notification fires as the phone hears of the change.
TEST_F(LocalNotificationsTest, AClockSetPastTheFireDateFiresIt)
{
    auto phone = std::make_shared<base::AdjustableClock>();
    base::Clock::install(phone);
    auto& application = ui::Application::shared();
    auto app = std::make_shared<HearingApp>();
    application.setDelegate(app);
    application.becomeActive();
    LocalNotifications::shared().schedule(at(phone->now() + 3600, "in an hour"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(app->heard.empty());

    phone->setOffset(3601);
    ui::announceTimeChange(false);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(app->heard, Texts { "in an hour (active)" });
    EXPECT_TRUE(LocalNotifications::shared().scheduled().empty());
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
