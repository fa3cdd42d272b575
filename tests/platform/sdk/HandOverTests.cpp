#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "tests/support/TestFixture.h"

#include <functional>

namespace {

using ui::Application;
using ui::ApplicationState;

// The app's side of a hand-over: its life cycle and the answer, with the state it came in.
class LifeCycle : public ui::ApplicationDelegate
    , public ui::ApplicationOpenUrlDelegate {
public:
    std::vector<std::string> heard;
    void applicationDidBecomeActive(Application&) override { heard.push_back("active"); }
    void applicationWillResignActive(Application&) override { heard.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { heard.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { heard.push_back("foreground"); }
    bool applicationOpenURLSourceApplicationAnnotation(Application& application, std::string const& url, std::string const&, base::Value const&) override
    {
        answered(application, url.substr(0, url.find(':')));
        return true;
    }
    void answered(Application& application, std::string const& what)
    {
        heard.push_back("answer " + what + (application.applicationState() == ApplicationState::Inactive ? " while inactive" : ""));
    }
};

class HandOverTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        app = std::make_shared<LifeCycle>();
        Application::shared().setDelegate(app);
        Application::shared().becomeActive();
        app->heard.clear();
        sdk::Wechat::registerApp("wxtest0001");
        sdk::Wechat::setInstalled(true);
        sdk::QqApi::setQqInstalled(true);
        qq = sdk::QqAuthorization::create("100000001", {});
    }

    std::shared_ptr<LifeCycle> app;
    std::shared_ptr<sdk::QqAuthorization> qq;
};

// Each library stand-in that hands something to another app brings that app to the front: the
// app resigns and goes to the background on the next turn of the run loop, and comes back to
// the front with the other app's answer, which it gets while still inactive, as the phone does.
TEST_F(HandOverTest, TheOtherAppComesInFrontUntilItAnswers)
{
    struct Case {
        char const* name;
        Application::OtherApp front;
        std::function<bool()> handOver;
        std::function<void()> answer;
    };
    auto const paid = [this](std::string const&) { app->answered(Application::shared(), "alipay"); };
    Case const cases[] = {
        { "WeChat share", { "WeChat", "share" }, [] { return sdk::Wechat::sendRequest(sdk::WechatSendMessageRequest { .textOnly = true, .text = "摇红包" }); },
            [] { sdk::Wechat::scriptReply(sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::success)); } },
        { "WeChat payment", { "WeChat", "payment" }, [] { return sdk::Wechat::sendRequest(sdk::WechatPayRequest { .prepayId = "wx1" }); },
            [] { sdk::Wechat::scriptReply(sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::userCancel)); } },
        { "QQ share", { "QQ", "share" }, [] { return sdk::QqApi::sendToQZone({ sdk::QqTextObject { "摇红包" } }) == sdk::QqSendResult::sent; },
            [] { sdk::QqApi::scriptReply(sdk::QqApi::shareReplyUrl("0")); } },
        { "QQ sign-in", { "QQ", "sign-in" }, [this] { return qq->authorize({ "all" }); }, [this] { qq->scriptAuthorizeReply(qq->cancelledLoginReplyUrl()); } },
        { "Alipay", { "Alipay", "payment" },
            [paid] {
                sdk::Alipay::shared().pay("order", "karvoalipay", paid);
                return true;
            },
            [] { sdk::Alipay::shared().scriptResult("paid"); } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        app->heard.clear();
        ASSERT_TRUE(c.handOver());
        EXPECT_TRUE(app->heard.empty()) << "not inside the call that handed it over";
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(Application::shared().applicationState(), ApplicationState::Background);
        EXPECT_EQ(Application::shared().otherAppInFront().name, c.front.name);
        EXPECT_EQ(Application::shared().otherAppInFront().errand, c.front.errand);
        c.answer();
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(app->heard.size(), 5u);
        EXPECT_EQ(app->heard[0], "resign");
        EXPECT_EQ(app->heard[1], "background");
        EXPECT_EQ(app->heard[2], "foreground");
        EXPECT_TRUE(app->heard[3].ends_with(" while inactive")) << app->heard[3];
        EXPECT_EQ(app->heard[4], "active");
        EXPECT_EQ(Application::shared().otherAppInFront().name, "");
    }

    // An answer given before the hand-over: the app leaves and comes back on the same turn.
    app->heard.clear();
    sdk::Wechat::scriptReply(sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::userCancel));
    ASSERT_TRUE(sdk::Wechat::sendRequest(sdk::WechatSendMessageRequest { .textOnly = true, .text = "摇红包" }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(app->heard, (std::vector<std::string> { "resign", "background", "foreground", "answer wxtest0001 while inactive", "active" }));
}

// The person leaves the other app unanswered: to the app (the app comes back, the other app keeps
// what it was handed and its answer still reaches the app), or to the home screen.
TEST_F(HandOverTest, ThePersonCanLeaveTheOtherAppUnanswered)
{
    auto& application = Application::shared();
    ASSERT_TRUE(sdk::Wechat::openApp());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(application.otherAppInFront().name, "WeChat");
    EXPECT_EQ(application.otherAppInFront().errand, "");
    application.enterBackground();
    EXPECT_EQ(application.otherAppInFront().name, "");
    EXPECT_EQ(application.applicationState(), ApplicationState::Background);
    application.enterForeground();

    ASSERT_TRUE(sdk::Wechat::sendRequest(sdk::WechatSendMessageRequest { .textOnly = true, .text = "摇红包" }));
    base::RunLoop::main().runUntilIdle();
    application.enterForeground();
    EXPECT_EQ(application.applicationState(), ApplicationState::Active);
    EXPECT_EQ(application.otherAppInFront().name, "");
    app->heard.clear();
    sdk::Wechat::scriptReply(sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::success));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(app->heard, (std::vector<std::string> { "answer wxtest0001" }));
}

// A URL handed to the phone to open brings the app that opens it to the front, the browser for
// http and https, and the app goes to the background until the person comes back; a URL nothing
// on the phone opens leaves the app where it is.
TEST_F(HandOverTest, AURLThePhoneOpensBringsItsAppToTheFront)
{
    auto& application = Application::shared();
    application.setCanOpenScheme("mailto", true);
    struct Case {
        char const* url;
        char const* app;
    } const cases[] = { { "https://x.test/download/app.html", "the browser" }, { "mailto:kefu@x.test", "the app that opens mailto: URLs" } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        app->heard.clear();
        ASSERT_TRUE(application.openExternal(c.url));
        EXPECT_EQ(application.applicationState(), ApplicationState::Active) << "not inside the call that handed it over";
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(application.applicationState(), ApplicationState::Background);
        EXPECT_EQ(application.otherAppInFront().name, c.app);
        EXPECT_EQ(application.otherAppInFront().url, c.url);
        application.enterForeground();
        EXPECT_EQ(app->heard, (std::vector<std::string> { "resign", "background", "foreground", "active" }));
    }
    app->heard.clear();
    EXPECT_FALSE(application.openExternal("mqq://x"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(application.applicationState(), ApplicationState::Active);
    EXPECT_TRUE(app->heard.empty());
    EXPECT_EQ(application.handOvers().size(), 2u);
}

} // namespace
