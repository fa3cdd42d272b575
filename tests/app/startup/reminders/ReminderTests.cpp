/*
 * Tests for VelmoStartSellSingleton and VelmoOpenGroupRemindSingleton, two file-backed stores of
 * deals. Deals saved in the start-sell store with the same readable begin time share one local
 * notification, fired five minutes earlier, whose text counts them. Removing deals rewrites that
 * notification or cancels it. The fixture clock is fixed so fire dates can be compared exactly.
 * restart resets both singletons so that the next sharedInstance reads them back from storage, and
 * the final test checks what survives.
 */
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/startup/reminders/VelmoStartSellSingleton.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/FileManager.h"
#include "platform/sdk/LocalNotifications.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using app::VelmoOpenGroupRemindSingleton;
using app::VelmoStartSellSingleton;

namespace {

// The fixture clock stands at 2023-11-15 06:13:20 in Shanghai.
class ReminderTest : public testing_support::MirelleTest {
protected:
    // The begin time stays as optional text so cases can pass none or text that cannot be parsed.
    static std::shared_ptr<app::VelmoDealVo> deal(int id, std::optional<std::string> beginTime)
    {
        auto deal = std::make_shared<app::VelmoDealVo>();
        deal->dealId = id;
        deal->beginTime = std::move(beginTime);
        deal->title = "秋冬加厚羊毛围巾";
        return deal;
    }

    static std::vector<sdk::LocalNotification> const& scheduled() { return sdk::LocalNotifications::shared().scheduled(); }

    // "remindTime -> count in the text" of every scheduled notification, in order.
    static std::vector<std::string> summary()
    {
        std::vector<std::string> lines;
        // Notifications are listed in scheduling order, each as its remindTime followed by the
        // alert text.
        for (auto const& notification : scheduled())
            lines.push_back(notification.userInfo.get("remindTime").toText() + " " + notification.alertBody);
        return lines;
    }

    // The parse result is dereferenced directly, so callers must pass well-formed times.
    static base::Date local(char const* text) { return *base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text); }

    // A later start: the stores are read again from their files.
    static void restart()
    {
        VelmoStartSellSingleton::resetForTesting();
        VelmoOpenGroupRemindSingleton::resetForTesting();
    }
};

constexpr char const* evening = "2023-11-15 20:00:00";
// This is the expected text for three deals at 20:00.
constexpr char const* eveningText = "您设置的3个在20点开卖的宝贝，将在5分钟后开卖！";

} // namespace

TEST_F(ReminderTest, SameTimeDealsShareOneNotificationFiveMinutesAhead)
{
    auto store = VelmoStartSellSingleton::sharedInstance();
    for (int id : { 1, 2, 3 })
        store->saveStartSell(deal(id, evening));

    ASSERT_EQ(scheduled().size(), 1u);
    auto const& notification = scheduled()[0];
    // A sale at 20:00 fires its notification five minutes earlier, at 19:55:00.
    EXPECT_EQ(notification.fireDate, local("2023-11-15 19:55:00"));
    EXPECT_EQ(notification.alertBody, eveningText);
    EXPECT_EQ(notification.soundName, sdk::LocalNotification::defaultSoundName);
    EXPECT_EQ(notification.applicationIconBadgeNumber, 0);
    // The notification is tagged with its remind time and type, which is how later edits and
    // clears find it.
    EXPECT_EQ(notification.userInfo, (base::Dictionary { { "remindTime", evening }, { "type", "startSell" } }));
    // Newest first.
    ASSERT_EQ(store->startSellArray().size(), 3u);
    // Deal 3 was saved last and sits at index 0.
    EXPECT_EQ(store->startSellArray()[0]["dealId"].toInt(), 3);
}

TEST_F(ReminderTest, ScheduledAndCancelled)
{
    struct Step {
        char const* name;
        std::function<void(VelmoStartSellSingleton&)> action;
        std::vector<std::string> notifications;
        std::size_t records;
    };
    auto const two = std::string(evening) + " 您设置的2个在20点开卖的宝贝，将在5分钟后开卖！";
    auto const one = std::string(evening) + " 您设置的1个在20点开卖的宝贝，将在5分钟后开卖！";
    auto const morning = std::string("2023-11-16 09:30:00 您设置的1个在9点开卖的宝贝，将在5分钟后开卖！");
    // A repeated deal id is not stored again. A missing or unreadable time is stored but schedules
    // nothing. Removing deal 1 reschedules the evening notice with a count of 1, now listed after
    // morning. Removing an unknown id changes nothing, and removing the last evening deal cancels
    // its notice. clearByRemindTime drops the records (3→2) but leaves morning's notice. Clearing
    // everything empties both.
    Step const steps[] = {
        { "two deals at 20:00", [](auto& s) { s.saveStartSell(deal(1, evening)); s.saveStartSell(deal(2, evening)); }, { two }, 2 },
        { "the same deal again", [](auto& s) { s.saveStartSell(deal(2, evening)); }, { two }, 2 },
        { "a deal without a time", [](auto& s) { s.saveStartSell(deal(3, std::nullopt)); }, { two }, 3 },
        { "an unreadable time", [](auto& s) { s.saveStartSell(deal(4, "明天晚上")); }, { two }, 4 },
        { "one deal the next morning", [](auto& s) { s.saveStartSell(deal(5, "2023-11-16 09:30:00")); }, { two, morning }, 5 },
        { "one of the evening deals removed", [](auto& s) { s.deleteStartSell(deal(1, evening)); }, { morning, one }, 4 },
        { "a deal not stored removed", [](auto& s) { s.deleteStartSell(deal(99, evening)); }, { morning, one }, 4 },
        { "the last evening deal removed", [](auto& s) { s.deleteStartSell(deal(2, evening)); }, { morning }, 3 },
        { "the morning records cleared", [](auto& s) { s.clearByRemindTime("2023-11-16 09:30:00"); }, { morning }, 2 },
        { "everything cleared", [](auto& s) { s.clearAllDataWithNotification(); }, {}, 0 },
    };
    auto store = VelmoStartSellSingleton::sharedInstance();
    for (auto const& step : steps) {
        step.action(*store);
        EXPECT_EQ(summary(), step.notifications) << step.name;
        EXPECT_EQ(store->startSellArray().size(), step.records) << step.name;
    }
}

TEST_F(ReminderTest, ClearingNotificationsLeavesOtherKinds)
{
    // A notification of another type is scheduled directly, to show that clearing removes only
    // start-sell ones.
    sdk::LocalNotification other;
    other.alertBody = "每日签到";
    other.userInfo = base::Dictionary { { "remindTime", "2023-11-15 21:00:00" }, { "type", "sign" } };
    sdk::LocalNotifications::shared().schedule(other);
    auto store = VelmoStartSellSingleton::sharedInstance();
    store->saveStartSell(deal(1, evening));
    ASSERT_EQ(scheduled().size(), 2u);

    store->clearAllNotification();
    ASSERT_EQ(scheduled().size(), 1u);
    EXPECT_EQ(scheduled()[0].alertBody, "每日签到");
    EXPECT_EQ(store->startSellArray().size(), 1u) << "the records stay";
}

TEST_F(ReminderTest, RecreatingSkipsSalesWithinFiveMinutes)
{
    auto store = VelmoStartSellSingleton::sharedInstance();
    // Now is 06:13:20: 4 minutes ahead, 6 minutes ahead, and an hour ago.
    for (auto [id, time] : { std::pair { 1, "2023-11-15 06:17:20" }, { 2, "2023-11-15 06:19:20" }, { 3, "2023-11-15 05:13:20" } })
        store->saveStartSell(deal(id, time));
    // Cancelling first leaves only what createAllNotification schedules.
    sdk::LocalNotifications::shared().cancelAll();

    store->createAllNotification();
    ASSERT_EQ(scheduled().size(), 1u);
    EXPECT_EQ(scheduled()[0].userInfo.get("remindTime").toText(), "2023-11-15 06:19:20");
}

// Each store is made once, from its file: no second one by allocation or by name.
TEST_F(ReminderTest, ASecondStoreIsNeverMade)
{
    auto sales = VelmoStartSellSingleton::sharedInstance();
    auto groups = VelmoOpenGroupRemindSingleton::sharedInstance();
    // Neither direct allocation nor creation by class name yields a second instance, and
    // sharedInstance keeps returning the same pointer.
    EXPECT_FALSE(VelmoStartSellSingleton::allocWithZone());
    EXPECT_FALSE(VelmoOpenGroupRemindSingleton::allocWithZone());
    for (auto const* name : { "VelmoStartSellSingleton", "VelmoOpenGroupRemindSingleton" })
        EXPECT_FALSE(base::ClassRegistry::shared().create(name)) << name;
    EXPECT_EQ(VelmoStartSellSingleton::sharedInstance(), sales);
    EXPECT_EQ(VelmoOpenGroupRemindSingleton::sharedInstance(), groups);
}

TEST_F(ReminderTest, TheStoresComeBackAtTheNextStarts)
{
    VelmoStartSellSingleton::sharedInstance()->saveStartSell(deal(7, evening));
    auto group = VelmoOpenGroupRemindSingleton::sharedInstance();
    group->save(deal(1, std::nullopt));
    group->save(deal(2, std::nullopt));
    auto renamed = deal(1, std::nullopt);
    renamed->title = "新款围巾";
    // Saving deal 1 again with a new title replaces its entry rather than adding one.
    group->save(renamed);

    // Two starts: the second finds nothing newly written and still reads what the first moved.
    for (int start = 1; start <= 2; ++start) {
        restart();
        auto const& sales = VelmoStartSellSingleton::sharedInstance()->startSellArray();
        ASSERT_EQ(sales.size(), 1u) << start;
        EXPECT_EQ(sales[0]["remindTime"].toText(), evening);
        ASSERT_TRUE(sales[0]["dealVo"].objectAs<app::VelmoDealVo>());
        EXPECT_EQ(sales[0]["dealVo"].objectAs<app::VelmoDealVo>()->dealId, 7);

        auto const& groups = VelmoOpenGroupRemindSingleton::sharedInstance()->dataArray();
        ASSERT_EQ(groups.size(), 2u) << start;
        // Appended in order; the saved-again deal replaced in place.
        EXPECT_EQ(groups[0]["dealId"].toInt(), 1);
        EXPECT_EQ(groups[0]["dealVo"].objectAs<app::VelmoDealVo>()->title, "新款围巾");
        EXPECT_EQ(groups[1]["dealId"].toInt(), 2);
    }
    // After the restarts nothing remains under the base directory's fileName, yet the second start
    // still returned deal 7.
    EXPECT_FALSE(base::FileManager::exists(base::FileManager::join(kd::KDFileUtil::getBaseDir(), VelmoStartSellSingleton::fileName)));

    // The deletion persists across a restart, and deal 2 is still found by its id.
    VelmoOpenGroupRemindSingleton::sharedInstance()->deleteByDealVo(deal(1, std::nullopt));
    restart();
    ASSERT_EQ(VelmoOpenGroupRemindSingleton::sharedInstance()->dataArray().size(), 1u);
    EXPECT_TRUE(VelmoOpenGroupRemindSingleton::sharedInstance()->getByDealId(2));
}
