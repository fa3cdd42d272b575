/*
 * Tests for VelmoPushManage, which maps a push's "p" code and "u" argument to a page opened
 * through the VelmoForwardSingleton router. When the app is in front it asks first with an alert.
 * One Pages double is registered for all three router roles and records a one-line description of
 * each page requested, so cases compare plain strings. The payload and textless helpers build
 * pushes. Each case checks the logged event names, the alert shown, and which page opens before
 * and after the user answers.
 */
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/startup/push/VelmoPushManage.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/app/startup/StartupServicesTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using app::VelmoPushManage;

namespace {

// The router's three page interfaces, writing down each page asked for.
struct Pages : app::KarvoForwardOperatigInterface
    , app::KarvoForwardPersonalInterface
    , app::KarvoForwardPointMallInterface {
    // Every banner opening must carry a VelmoBannerVo, a close callback, bannerIndex -1, an empty
    // modal key and dealDetailFrom 4. The recorded line gives type, value and wapUrl, with "-" for
    // a missing value.
    void openPage(base::Dictionary const& params, std::function<void()> close) override
    {
        auto banner = params.get("bannerVo").objectAs<app::VelmoBannerVo>();
        ASSERT_TRUE(banner);
        ASSERT_TRUE(close);
        EXPECT_EQ(params.get("bannerIndex").toInt(), -1);
        EXPECT_EQ(params.get("KDNavigationCTLIsModelKey"), base::Value(""));
        EXPECT_EQ(banner->dealDetailFrom, 4);
        opened.push_back(base::format("banner %@ value=%@ wap=%@", banner->bannerType, banner->value.value_or("-"), banner->wapUrl.value_or("-")));
    }
    void openGroupRemindPage(base::Dictionary const& params, std::function<void()>) override
    {
        // Only the segment index is recorded, so a group-reminder push that opens segment 1 reads
        // "group remind 1".
        opened.push_back("group remind " + params.get("selectedSegmentIndex").toText());
    }
    void openScoreAuctionDetailPage(base::Dictionary const& params, std::function<void()>) override
    {
        opened.push_back("auction " + params.get("urlName").toText());
    }
    std::vector<std::string> opened;
};

class VelmoPushManageTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        // A single object holds all three roles, so one opened list shows every page requested in
        // order.
        pages = std::make_shared<Pages>();
        auto router = app::VelmoForwardSingleton::sharedInstance();
        router->setOperating(pages);
        router->setPersonal(pages);
        router->setPoint(pages);
        manager = VelmoPushManage::create();
    }

    std::shared_ptr<Pages> pages;
    std::shared_ptr<VelmoPushManage> manager;
};

base::Dictionary payload(base::Value code, base::Value argument, std::string message = "今晚8点秒杀开始")
{
    // The id is always "m-9" and "m" is always present, even when empty. A nil code or argument
    // leaves out its key, which lets cases model pushes without them.
    base::Dictionary payload { { "aps", base::Dictionary { { "alert", "您有一条新消息" } } }, { "i", "m-9" }, { "m", message } };
    if (!code.isNil())
        payload.set("p", code);
    if (!argument.isNil())
        payload.set("u", argument);
    return payload;
}

// A push with neither a message nor an alert text.
base::Dictionary textless(int code, base::Value argument)
{
    // There is no "aps" and no "m" here, so no text can be shown.
    return base::Dictionary { { "i", "m-9" }, { "p", code }, { "u", std::move(argument) } };
}

} // namespace

TEST_F(VelmoPushManageTest, PageCodesOpenTheirPages)
{
    struct Case {
        char const* name;
        base::Dictionary payload;
        bool active;
        // The page opened at once, or after "查看" when an alert asks first.
        std::optional<std::string> page;
        std::optional<std::string> alert;
        std::vector<std::string> buttons;
        char const* events;
    };
    std::vector<std::string> const ask { "取消", "查看" };
    // Code 1 uses the URL as wapUrl and, with no URL, neither opens nor asks. 8→banner 2, 25→8,
    // 27→5 with no value, 28→100, 22 keeps its number. Codes and deal ids work as numbers or text.
    // 31 opens group segment 1 and 32 opens the auction. In front the alert shows "m", falls back
    // to aps.alert when "m" is blank, and uses fixed text for 32. Pushes with no text open
    // directly. Unknown codes only get a one-button alert in front. No code logs and shows
    // nothing.
    Case const cases[] = {
        { "link, in front", payload(1, "http://m.test/a.html"), true, "banner 1 value=- wap=http://m.test/a.html", "今晚8点秒杀开始", ask, "poll" },
        { "link, opened the app", payload(1, "http://m.test/a.html"), false, "banner 1 value=- wap=http://m.test/a.html", std::nullopt, {},
            "poll;pc" },
        { "link without a URL", payload(1, base::Value()), true, std::nullopt, std::nullopt, {}, "poll" },
        { "category", payload(8, "women"), false, "banner 2 value=women wap=-", std::nullopt, {}, "poll;pc" },
        { "deal, in front", payload(22, 1001), true, "banner 22 value=1001 wap=-", "今晚8点秒杀开始", ask, "poll" },
        { "deal, opened the app", payload(22, "1001"), false, "banner 22 value=1001 wap=-", std::nullopt, {}, "poll;pc" },
        { "browse category", payload(25, "bags"), false, "banner 8 value=bags wap=-", std::nullopt, {}, "poll;pc" },
        { "sign-in", payload(27, base::Value()), false, "banner 5 value=- wap=-", std::nullopt, {}, "poll;pc" },
        { "topic", payload(28, "t-3"), false, "banner 100 value=t-3 wap=-", std::nullopt, {}, "poll;pc" },
        { "group reminders", payload(31, base::Value(), "  "), true, "group remind 1", "您有一条新消息", ask, "poll" },
        { "auction", payload(32, "a-7"), true, "auction a-7", "有人对您竞拍的商品再次加价，进去看看吧。", ask, "poll" },
        { "no message in front", payload("22", "1001", ""), true, "banner 22 value=1001 wap=-", "您有一条新消息", ask, "poll" },
        { "auction without any text, in front", textless(32, "a-7"), true, "auction a-7", std::nullopt, {}, "poll" },
        { "deal without any text, in front", textless(22, "1001"), true, "banner 22 value=1001 wap=-", std::nullopt, {}, "poll" },
        { "unknown code, in front", payload(5, "x"), true, std::nullopt, "今晚8点秒杀开始", { "确定" }, "poll" },
        { "unknown code, opened the app", payload(5, "x"), false, std::nullopt, std::nullopt, {}, "poll;pc" },
        { "no code", payload(base::Value(), "1001"), true, std::nullopt, std::nullopt, {}, "" },
    };
    for (auto const& c : cases) {
        ui::AlertView::resetForTesting();
        pages->opened.clear();
        auto const sent = transport().requests().size();
        manager->showPush(c.payload, c.active);

        // Events go up at once with the message id.
        std::string events;
        // A log request exists only when the push had a code. Each entry's event name is the part
        // before its first "|".
        if (transport().requests().size() > sent) {
            for (auto const& line : base::split(field(transport().last(), "data"), ";"))
                events += (events.empty() ? "" : ";") + line.substr(0, line.find('|'));
            EXPECT_NE(field(transport().last(), "data").find("|d:m-9"), std::string::npos) << c.name;
            answer(200);
        }
        EXPECT_EQ(events, c.events) << c.name;

        auto const& shown = ui::AlertView::shownAlerts();
        ASSERT_EQ(shown.size(), c.alert ? 1u : 0u) << c.name;
        if (!c.alert) {
            EXPECT_EQ(pages->opened, c.page ? std::vector<std::string> { *c.page } : std::vector<std::string> {}) << c.name;
            continue;
        }
        EXPECT_EQ(shown[0]->message(), *c.alert) << c.name;
        EXPECT_EQ(shown[0]->buttonTitles(), c.buttons) << c.name;
        EXPECT_TRUE(pages->opened.empty()) << c.name << ": nothing opens before the user answers";
        // The single-button alert belongs to an unknown code. It has no delegate and nothing to
        // open.
        if (c.buttons.size() == 1) {
            EXPECT_FALSE(shown[0]->delegate()) << c.name;
            continue;
        }
        // Button 0 cancels and opens nothing. The push is then shown again to get a new alert,
        // whose button 1 opens the page.
        EXPECT_TRUE(testing_support::tapAlertButton(*shown[0]->buttonTitleAtIndex(0)));
        EXPECT_TRUE(pages->opened.empty()) << c.name << ": 取消";
        manager->showPush(c.payload, c.active);
        answer(200);
        EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts().back()->buttonTitleAtIndex(1)));
        EXPECT_EQ(pages->opened, std::vector<std::string> { *c.page }) << c.name << ": 查看";
    }
}

TEST_F(VelmoPushManageTest, WithoutTheRouterPagesNothingOpens)
{
    // With the router's pages gone, pushes that would open pages directly open none, and the badge
    // is still cleared.
    app::VelmoForwardSingleton::resetForTesting();
    manager->showPush(payload(22, "1001"), false);
    manager->showPush(payload(31, base::Value()), false);
    manager->showPush(payload(32, "a-7"), false);
    EXPECT_TRUE(pages->opened.empty());
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
}

// Two pushes ask one over the other: each alert, answered in any order, opens its own page.
TEST_F(VelmoPushManageTest, EachAlertOpensItsOwnPush)
{
    // Two deal alerts are stacked in front, and each keeps its own deal id.
    for (auto const* deal : { "1001", "2002" }) {
        manager->showPush(payload(22, deal), true);
        answer(200);
    }
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 2u);

    // 取消 answers the later alert (2002), so 查看 on the remaining one opens 1001.
    EXPECT_TRUE(testing_support::tapAlertButton("取消"));
    EXPECT_TRUE(pages->opened.empty());
    EXPECT_TRUE(testing_support::tapAlertButton("查看"));
    EXPECT_EQ(pages->opened, std::vector<std::string> { "banner 22 value=1001 wap=-" });

    pages->opened.clear();
    manager->showPush(payload(22, "3003"), true);
    answer(200);
    manager->showPush(payload(8, "women"), true);
    answer(200);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 2u);
    // Taps answer the newest alert first, so women opens before 3003, and each opens its own
    // push's page.
    EXPECT_TRUE(testing_support::tapAlertButton("查看"));
    EXPECT_TRUE(testing_support::tapAlertButton("查看"));
    EXPECT_EQ(pages->opened, (std::vector<std::string> { "banner 2 value=women wap=-", "banner 22 value=3003 wap=-" }));
}
