#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNResultView.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/shell/InstallApp.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "app/web/pages/QNOperationalWebViewCTL.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/app/envelopes/shake/ShakeScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace app;

namespace {

constexpr char const* passport = "https://passport.test";

// The app as the phone starts it, through its entry and its delegate, on a 4-inch phone with
// system 8.0, its servers played by the fake transport.
class FirstRoadTest : public envelope_testing::ShakeScreenTest {
protected:
    void SetUp() override
    {
        ShakeScreenTest::SetUp();
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, "8.0"));
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts,
            std::string(R"({"hosts":{"envelope":")") + host + R"(/","passport":")" + passport
                + R"(","api":"http://api.test","companyApi":"http://api.test","olderApi":"http://api.test"}})"));
        kd::HostTable::resetForTesting();
        ui::Application::resetForTesting();
    }

    // Runs the program's entry; the run loop is left at once and the test serves it.
    void boot()
    {
        base::RunLoop::main().post([] { base::RunLoop::main().quit(); });
        char name[] = "mirelle";
        char* argv[] = { name, nullptr };
        ASSERT_EQ(runApp(1, argv), 0);
        clock().advance(1);
        window = ui::Application::shared().keyWindow();
        ASSERT_TRUE(window);
    }

    // The paths asked for so far, without their queries.
    std::vector<std::string> paths()
    {
        std::vector<std::string> out;
        for (auto const& recorded : transport().requests()) {
            auto url = recorded.urlText();
            out.push_back(url.substr(0, url.find('?')));
        }
        return out;
    }
    // Answers every pending request for `path`.
    void answerPath(std::string const& path, int status, std::string const& body)
    {
        for (auto id : transport().pending())
            for (auto const& recorded : transport().requests())
                if (recorded.id == id && recorded.urlText().rfind(path, 0) == 0)
                    transport().respondTo(id, status, body);
        base::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<QNResultView> wonPopup() { return std::dynamic_pointer_cast<QNResultView>(window->viewWithTag(QNHomeCenterVCL::getFendraTag)); }

    // Shakes and answers the signed-out prize request with a win of `amount`.
    void winSignedOut(int amount)
    {
        ui::SoundPlayer::resetForTesting();
        ui::Input::shake();
        clock().advance(1);
        ASSERT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprizenotlogin");
        answerPath(std::string(host) + "/api/v2/shakeprizenotlogin", 200,
            R"({"status":1,"price":)" + std::to_string(amount) + R"(,"apikey":"k-road","remaincount":2})");
        clock().advance(1);
    }
};

TEST_F(FirstRoadTest, AWinSignedOutIsShownAndClosed)
{
    boot();
    auto const started = paths();
    EXPECT_EQ(std::set<std::string>(started.begin(), started.end()),
        (std::set<std::string> { std::string(host) + "/api/v2/prizeconfig", "http://api.test/mobilelog/applog/mobilelog",
            // The personal tab's update check as the app becomes active (the launch loads no start
            // data).
            "http://api.test/api/checkconfig/v3",
            // The device token the platform handed over, to the push service.
            "http://api.test/push/user" }));
    answerPath(std::string(host) + "/api/v2/prizeconfig", 200, R"({"remaincount":3,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})");
    EXPECT_TRUE(window->findByText("今天还有3次机会哦"));

    ui::SoundPlayer::resetForTesting();
    auto const before = requestCount();
    ui::Input::shake();
    clock().advance(1);
    EXPECT_EQ(wobbleSteps(), 4);
    ASSERT_EQ(requestCount(), before + 1);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprizenotlogin");
    std::set<std::string> names;
    for (auto const& [name, value] : lastQuery())
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string> { "channelid", "fdid", "openudid", "platform", "productkey", "source", "token", "version" }));
    answerPath(std::string(host) + "/api/v2/shakeprizenotlogin", 200, R"({"status":1,"price":3,"apikey":"k-road","remaincount":2})");
    clock().advance(1);

    auto popup = wonPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->closeBtn()->titleForState(ui::ControlState::Normal), "下次再说");
    EXPECT_EQ(popup->getOrShareBtn()->titleForState(ui::ControlState::Normal), "领取红包");
    EXPECT_EQ(played(), (std::vector<std::string> { "shake_sound.wav", "shake_get.caf" }));

    EXPECT_TRUE(testing_support::tap(popup->closeBtn()));
    clock().advance(2);
    EXPECT_FALSE(wonPopup());
    auto const after = requestCount();
    ui::Input::shake();
    clock().advance(1);
    EXPECT_EQ(requestCount(), after + 1);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprizenotlogin");
}

} // namespace

namespace {

TEST_F(FirstRoadTest, AWinOfFiveIsClaimedAfterSigningInWithTheSmsCode)
{
    boot();
    answerPath(std::string(host) + "/api/v2/prizeconfig", 200, R"({"remaincount":3,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})");
    winSignedOut(5);
    auto popup = wonPopup();
    ASSERT_TRUE(popup);

    // Claiming asks for a sign-in first.
    EXPECT_TRUE(testing_support::tap(popup->getOrShareBtn()));
    clock().advance(1);
    auto root = window->rootViewController();
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    ASSERT_TRUE(sheet);
    auto login = std::dynamic_pointer_cast<QNPersonalLoginViewCTL>(sheet->topViewController());
    ASSERT_TRUE(login);
    login->phoneField()->setText("13800138000");
    login->passwordField()->setText("hongbao88");
    login->userLoginCheckInput();
    ASSERT_EQ(transport().last().urlText().rfind(passport, 0), 0u);
    answerPath(passport, 200,
        R"({"id":10001,"phone_number":"13800138000","access_token":"tok-1","user_name":"小红","invite_code":"MR8K2Q","active_status":1})");
    clock().advance(1);
    EXPECT_FALSE(root->presentedViewController());

    // Signed in: the balance, then the SMS check for a win of 5 yuan.
    answerPath(std::string(host) + "/api/v2/myprize", 200, R"({"totalprice":0,"remaincount":2,"share":0})");
    answerPath(std::string(host) + "/api/v2/myprize", 200, R"({"totalprice":0,"remaincount":2,"share":0})");
    // The sign-in tip takes the touches while it shows: a person waits for it to go.
    clock().advance(kd::tipShownSeconds + 1);
    auto verify = std::dynamic_pointer_cast<QNVerifyCodeView>(window->viewWithTag(QNHomeCenterVCL::verifyCodeTag));
    ASSERT_TRUE(verify);
    EXPECT_TRUE(testing_support::tap(verify->getVerifyBtn()));
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/verifycode");
    EXPECT_EQ(lastQuery()["mobilenum"], "13800138000");
    answerPath(std::string(host) + "/api/v2/verifycode", 200, R"({"status":1})");

    EXPECT_TRUE(testing_support::tap(verify->verifyCodeTextField()));
    verify->verifyCodeTextField()->type("123456");
    EXPECT_TRUE(testing_support::tap(verify->checkBtn()));
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/addprize");
    EXPECT_EQ(lastQuery()["apikey"], "k-road");
    EXPECT_EQ(lastQuery()["code"], "123456");
    answerPath(std::string(host) + "/api/v2/addprize", 200, R"({"status":1,"price":5})");
    EXPECT_FALSE(window->viewWithTag(QNHomeCenterVCL::verifyCodeTag));
    EXPECT_FALSE(wonPopup());

    // The code's field had taken the first responder: the screen, on show, takes the next shake.
    answerPath(std::string(host) + "/api/v2/myprize", 200, R"({"totalprice":5,"remaincount":2,"share":0})");
    answerPath(std::string(host) + "/api/v2/prizeconfig", 200, R"({"remaincount":2,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})");
    clock().advance(kd::tipShownSeconds + 3);
    auto const sounds = played().size();
    ui::Input::shake();
    clock().advance(1);
    EXPECT_EQ(playedSince(sounds), std::vector<std::string> { "shake_sound.wav" });
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprize");
}

// A system alert over the shake screen, the personal centre's update offer or a push's message,
// takes the shakes and every touch: a shake, or a tap on the shake button behind it, plays no
// sound, spends no chance and opens no popup. Once the alert is answered the screen shakes again,
// without having to appear anew.
TEST_F(FirstRoadTest, AShakeUnderAnAlertDrawsNothingAndOnceItIsAnsweredTheScreenShakes)
{
    boot();
    answerPath(std::string(host) + "/api/v2/prizeconfig", 200, R"({"remaincount":3,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})");
    auto const shakeButton = window->findKind<QNShakeView>()->shakeBtn();
    ASSERT_TRUE(shakeButton);
    auto const onShakeButton = shakeButton->convertPointToView({ shakeButton->bounds().midX(), shakeButton->bounds().midY() }, window.get());
    struct Case {
        char const* name;
        std::function<void()> raise;
        char const* answer;
        char const* chances;
    } const cases[] = {
        { "the update offer",
            [this] {
                answerPath("http://api.test/api/checkconfig/v3", 200,
                    R"({"soft": {"version": "99.0.0", "min_version": "1.0.0", "must-update": "0", "description": "新版本上线", "url": "https://d.test/a"}, "tips": []})");
            },
            "取消", "今天还有3次机会哦" },
        { "a push's message",
            [] {
                base::Dictionary payload;
                payload.set("aps", base::Dictionary { { "alert", "今晚八点抢红包" } });
                ui::Application::shared().deliverRemoteNotification(payload);
            },
            "确定", "今天还有2次机会哦" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        clock().advance(1);
        ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
        auto const alert = ui::AlertView::visibleAlerts().front();
        auto const sounds = played().size();
        auto const before = requestCount();
        ui::Input::shake();
        clock().advance(1);
        EXPECT_EQ(ui::Input::tapAt(window, onShakeButton), alert);
        clock().advance(1);
        EXPECT_EQ(playedSince(sounds), std::vector<std::string> {});
        EXPECT_EQ(requestCount(), before);
        EXPECT_FALSE(window->viewWithTag(QNHomeCenterVCL::getFendraTag));
        EXPECT_FALSE(window->viewWithTag(QNHomeCenterVCL::failFendraTag));
        EXPECT_TRUE(window->findByText(c.chances));

        ASSERT_TRUE(testing_support::tapAlertButton(c.answer));
        ui::Input::shake();
        clock().advance(1);
        EXPECT_EQ(playedSince(sounds), std::vector<std::string> { "shake_sound.wav" });
        ASSERT_EQ(requestCount(), before + 1);
        EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprizenotlogin");
        // Nothing won; the popup closed for the next case.
        answerPath(std::string(host) + "/api/v2/shakeprizenotlogin", 200, R"({"status":1,"price":0,"remaincount":2})");
        clock().advance(1);
        auto const failed = std::dynamic_pointer_cast<QNResultView>(window->viewWithTag(QNHomeCenterVCL::failFendraTag));
        ASSERT_TRUE(failed);
        ASSERT_TRUE(testing_support::tap(failed->closeBtn()));
        clock().advance(2);
    }
}

// A page's share sheet is a window of its own, made key while it shows; once it has gone the app's
// window is key again, with the page still over the shake screen. Closing the page then brings
// the screen back in sight, and it takes the next shake.
TEST_F(FirstRoadTest, AfterAPagesShareSheetAndThePageTheShakeScreenShakes)
{
    boot();
    answerPath(std::string(host) + "/api/v2/prizeconfig", 200, R"({"remaincount":3,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})");
    auto const root = window->rootViewController();
    auto const page = kd::KDBaseViewCTL::makeWithParams<QNOperationalWebViewCTL>(base::Value::emptyDictionary());
    root->presentViewController(kd::KDNavigationViewCTL::create(page), /*animated=*/false);
    clock().advance(1);
    // What the page's own "openShareDialog" asks for.
    page->setDeal(std::make_shared<VelmoDealVo>());
    page->shareAction();
    clock().advance(1);
    ASSERT_TRUE(page->shareWindow());
    EXPECT_TRUE(page->shareWindow()->isKeyWindow());
    ASSERT_TRUE(testing_support::tapText("取消"));
    clock().advance(2);
    ASSERT_FALSE(page->shareWindow());
    EXPECT_TRUE(window->isKeyWindow());

    // The page closes as a route's close does.
    root->dismissViewController(/*animated=*/true);
    clock().advance(1);
    shakeIsHeard("/api/v2/shakeprizenotlogin");
}

} // namespace
