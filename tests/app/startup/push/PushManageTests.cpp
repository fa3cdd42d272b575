/*
 * Tests for QNPushManage covering five things: registering a device token with a signed GET,
 * remembering whether the server accepted it, showing a received push and logging its events,
 * clearing the app icon badge, and posting device details through its APNs API. Each test runs on
 * the StartupServicesTest fixture. The fixture provides the fake transport, the shared state and
 * the answer and failConnection helpers that settle the pending request. Most tests are case
 * tables run in a loop, and every failure message carries the case name.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/records/account/KDUserVo.h"
#include "app/startup/push/QNPushManage.h"
#include "app/startup/services/KDApnsApi.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/app/startup/StartupServicesTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using app::QNPushManage;

namespace {

class PushManageTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        // The product is set before the manager is created, so every URL, field and md5 built
        // below carries "fendra".
        state()->versions().product = "fendra";
        manager = QNPushManage::create();
    }

    std::shared_ptr<QNPushManage> manager;
};

// A fixed token is reused verbatim in the expected URL, the md5 input and the device-info fields.
constexpr char const* token = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";

} // namespace

TEST_F(PushManageTest, RegistersTheTokenWithDeviceAppAndUser)
{
    // The device profile selects the platform text sent: phone gives iPhone, ipod gives iPod and
    // tablet gives iPad. The push type gives recievemsg, "1" for accepting and "0" for declined.
    // The user id and role build only the user part that follows the md5.
    struct Case {
        char const* name;
        base::DeviceProfile device;
        int pushType;
        std::optional<std::string> userId;
        std::optional<std::string> role;
        std::string platform;
        std::string recievemsg;
        std::string userPart;
    };
    // In the signed-out cases user_id is dropped altogether, while user_role= stays even when it
    // is empty.
    Case const cases[] = {
        { "signed in", base::DeviceProfile::phone(), QNPushManage::pushTypeAccepting, "42", "4", "iPhone", "1",
            "&user_role=4&user_type=1&user_id=42" },
        { "signed out", base::DeviceProfile::phone(), QNPushManage::pushTypeAccepting, std::nullopt, std::nullopt, "iPhone", "1",
            "&user_role=&user_type=1" },
        { "iPod", base::DeviceProfile::ipod(), QNPushManage::pushTypeAccepting, std::nullopt, "1", "iPod", "1",
            "&user_role=1&user_type=1" },
        { "declined", base::DeviceProfile::tablet(), QNPushManage::pushTypeDeclined, std::nullopt, std::nullopt, "iPad", "0",
            "&user_role=&user_type=1" },
    };
    // The user type is set once for all cases, which is why every expected user part ends in
    // user_type=1.
    state()->session().userType = 1;
    for (auto const& c : cases) {
        base::DeviceProfile::setCurrent(c.device);
        // The role is taken from the saved user identity, and an empty string yields "user_role=".
        app::VelmoConfigManage().saveUserIdentity(c.role.value_or(""));
        std::shared_ptr<app::KDUserVo> user;
        if (c.userId) {
            user = std::make_shared<app::KDUserVo>();
            user->userId = c.userId;
        }
        // A null user stands for signed out.
        state()->session().user = user;

        manager->sendToken(token, c.pushType);
        ASSERT_FALSE(transport().requests().empty()) << c.name;
        auto const& sent = transport().last();
        // Only device, app and push fields are signed, in this order with an unencoded mac and no
        // user fields. For "signed in" the input is
        // "pushslt|fendra|3C:07:54:12:AB:CD|1|iPhone|<token>|1".
        auto const md5 = kd::md5Hash("pushslt|fendra|3C:07:54:12:AB:CD|1|" + c.platform + "|" + token + "|" + c.recievemsg);
        // Each value is encoded on its own: the device id's ":" goes out as %3A.
        EXPECT_EQ(sent.urlText(),
            std::string("http://main.test/push/user?product=fendra&mac=3C%3A07%3A54%3A12%3AAB%3ACD&deviceid=1&token=") + token
                + "&recievemsg=" + c.recievemsg + "&platform=" + c.platform + "&md5=" + md5 + c.userPart)
            << c.name;
        EXPECT_EQ(sent.request.method, "GET") << c.name;
    }

    // Counting requests before and after shows that a missing token sends nothing.
    auto const sent = transport().requests().size();
    manager->sendToken(std::nullopt, QNPushManage::pushTypeAccepting);
    EXPECT_EQ(transport().requests().size(), sent) << "no token, no request";
}

TEST_F(PushManageTest, AnAcceptedRegistrationIsRemembered)
{
    struct Case {
        char const* name;
        int status; // 0: the connection fails
        std::string body;
        bool sendOk;
    };
    // A 200 response counts as accepted unless its body carries a status other than 0. Numeric 0,
    // textual "0", no status and a non-JSON body all set the flag. Status 1, a 500 and a failed
    // connection leave it false.
    Case const cases[] = {
        { "status 0", 200, R"({"status":0})", true },
        { "status as text", 200, R"({"status":"0"})", true },
        { "no status", 200, R"({"message":"ok"})", true },
        { "not JSON", 200, "<html>ok</html>", true },
        { "refused", 200, R"({"status":1})", false },
        { "server error", 500, R"({"status":0})", false },
        { "no connection", 0, "", false },
    };
    for (auto const& c : cases) {
        // The stored flag is removed first, so an earlier case's success cannot make a later case
        // pass.
        base::UserDefaults::standard().remove("deviceTokenSendOk");
        manager->sendToken(token, QNPushManage::pushTypeAccepting);
        if (c.status)
            answer(c.status, c.body);
        else
            failConnection();
        EXPECT_EQ(state()->deviceTokenSendOk(), c.sendOk) << c.name;
        // The API's request list is empty after each reply, so finished requests do not pile up
        // across cases.
        EXPECT_TRUE(manager->aPNSApi()->requestArray().empty()) << c.name;
    }
}

TEST_F(PushManageTest, APushedMessageIsRecordedAndShownInFront)
{
    struct Case {
        char const* name;
        base::Dictionary payload;
        bool active;
        std::optional<std::string> alert;
        std::vector<std::string> events;
    };
    std::string const t = shortTime;
    // Each event entry has the form name|time|d:<"i" value>, and the id may be text, a number or
    // absent (giving "d:"). "poll" is always logged, and "pc" is added only when the app was not
    // active. The alert shows aps.alert trimmed when it is non-blank text. Otherwise it shows "m"
    // untrimmed, as in " 看看 ". No alert appears when neither has text or when the app is not
    // active.
    Case const cases[] = {
        { "in front", { { "aps", base::Dictionary { { "alert", "  今日红包 \n" }, { "badge", 3 } } }, { "i", "m-1" } }, true,
            "今日红包", { "poll|" + t + "|d:m-1" } },
        { "blank alert, second text", { { "aps", base::Dictionary { { "alert", "   " } } }, { "m", " 看看 " }, { "i", 7 } }, true,
            " 看看 ", { "poll|" + t + "|d:7" } },
        { "alert not text", { { "aps", base::Dictionary { { "alert", base::Dictionary { { "body", "x" } } } } }, { "m", "备用" } }, true,
            "备用", { "poll|" + t + "|d:" } },
        { "nothing to show", { { "aps", base::Dictionary { { "alert", " " } } } }, true, std::nullopt, { "poll|" + t + "|d:" } },
        { "opened the app", { { "aps", base::Dictionary { { "alert", "hi" } } }, { "i", "m-2" } }, false, std::nullopt,
            { "poll|" + t + "|d:m-2", "pc|" + t + "|d:m-2" } },
    };
    auto& application = ui::Application::shared();
    for (auto const& c : cases) {
        // The badge is set to 3 so the check below proves that showPush resets it to 0.
        application.setApplicationIconBadgeNumber(3);
        ui::AlertView::resetForTesting();
        auto const sent = transport().requests().size();

        manager->showPush(c.payload, c.active);

        EXPECT_EQ(application.applicationIconBadgeNumber(), 0) << c.name;
        // The usage log went up at once with the message's events.
        ASSERT_EQ(transport().requests().size(), sent + 1) << c.name;
        EXPECT_EQ(field(transport().last(), "data"), base::join(c.events, ";")) << c.name;
        // The log request is answered so it does not stay pending into the next case.
        answer(200);

        auto const& shown = ui::AlertView::shownAlerts();
        ASSERT_EQ(shown.size(), c.alert ? 1u : 0u) << c.name;
        if (!c.alert)
            continue;
        EXPECT_EQ(shown[0]->title(), "") << c.name;
        EXPECT_EQ(shown[0]->message(), *c.alert) << c.name;
        EXPECT_EQ(shown[0]->buttonTitles(), std::vector<std::string> { "确定" }) << c.name;
        // The alert has no delegate, so its single button only dismisses it.
        EXPECT_FALSE(shown[0]->delegate()) << c.name;
        EXPECT_TRUE(testing_support::tapAlertButton(*shown[0]->buttonTitleAtIndex(0)));
    }
}

TEST_F(PushManageTest, ClearingTheBadge)
{
    // badge is the starting count, fore is the foreground flag, and history lists every badge
    // value set during the call.
    struct Case {
        int badge;
        bool fore;
        std::vector<int> history;
    };
    // In the background a badge of 0 is left alone and a badge of 2 is set to 0 once. In the
    // foreground the badge is always set to 1 and then to 0, and a starting badge of 5 is first
    // cleared, giving 0, 1, 0.
    Case const cases[] = {
        { 0, false, {} },
        { 2, false, { 0 } },
        { 0, true, { 1, 0 } },
        { 5, true, { 0, 1, 0 } },
    };
    for (auto const& c : cases) {
        // The reset makes each case start with a zero badge and an empty history.
        ui::Application::resetForTesting();
        auto& application = ui::Application::shared();
        if (c.badge)
            application.setApplicationIconBadgeNumber(c.badge);
        // Only the entries recorded after this point are compared, so the setup's own badge change
        // is excluded.
        auto const before = application.badgeHistory().size();
        manager->clearRemoteNotification(application, c.fore);
        std::vector<int> history(application.badgeHistory().begin() + static_cast<std::ptrdiff_t>(before), application.badgeHistory().end());
        EXPECT_EQ(history, c.history) << c.badge << " " << c.fore;
    }
}

TEST_F(PushManageTest, DeviceInformationIsPostedSigned)
{
    // The product and model fields are taken from this header's appName and phoneModel.
    auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
    header->appName = "fendra";
    header->phoneModel = "iPhone5,2";
    ASSERT_TRUE(manager->aPNSApi()->sendUserDeviceInfo(base::Dictionary {
        { "headerVo", header }, { "macAddress", "M" }, { "userid", "42" }, { "logout", "0" }, { "deviceToken", token } }));
    auto const& sent = transport().last();
    EXPECT_EQ(sent.urlText(), "http://main.test/apns/user");
    EXPECT_EQ(sent.request.method, "POST");
    // The field order is fixed. The md5 signs op, product, mac, user, model and token in a
    // different order from the fields.
    std::vector<std::pair<std::string, std::string>> const fields {
        { "mac", "M" },
        { "user", "42" },
        { "model", "iPhone5,2" },
        { "product", "fendra" },
        { "op", "0" },
        { "token", token },
        { "md5", kd::md5Hash(std::string("pushslt|0|fendra|M|42|iPhone5,2|") + token) },
    };
    EXPECT_EQ(sent.request.fields, fields);
}
