#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/shell/InstallApp.h"
#include "app/startup/advert/VelmoStartSingleton.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreUtil.h"
#include "platform/base/Digest.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace app;

namespace {

// The app launched as the phone launches it, against replies shaped as the stand-in servers send
// them: the start banners with pictures of their real sizes, a configuration that may offer a
// newer version, the push registration. A "restart" forgets what only a process holds (the
// memory level of the picture cache, the advert on screen); the sandbox stays.
class LaunchRoadTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        std::string hosts = R"({"hosts": {)";
        for (auto const* role : { "api", "envelope", "passport", "userApi", "static", "mobileWeb", "h5Order", "companyApi", "olderApi",
                 "gradeApi", "mainWeb", "buyApi", "beacon" })
            hosts += std::string(hosts.back() == '{' ? "" : ",") + "\"" + role + "\": \"http://" + role + ".test\"";
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), hosts + "}}"));
        state()->versions().currentVersion = "1.1.0";
    }
    void TearDown() override
    {
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    static std::shared_ptr<VelmoDataModelSingleton> state() { return VelmoDataModelSingleton::sharedInstance(); }

    static bool pathIs(net::TransportRequest const& request, std::string_view path)
    {
        auto url = request.url->absoluteString();
        return url.substr(0, url.find('?')).ends_with(path);
    }

    // Scripts the launch's replies: the configuration offering `version`, the filter, the start
    // banners (an expired one first, then a current deal banner) and their pictures.
    void answerLaunches(std::string const& version)
    {
        std::string const soft = R"({"version": ")" + version
            + R"(", "min_version": "1.0.0", "must-update": "0", "description": "新版本上线", "url": "https://d.test/a"})";
        transport().autoAnswer([](auto const& r) { return pathIs(r, "/api/checkconfig/v3"); }, { 200, R"({"soft": )" + soft + R"(, "tips": []})" });
        transport().autoAnswer([](auto const& r) { return pathIs(r, "client.json"); }, { 200, "{}" });
        transport().autoAnswer([](auto const& r) { return pathIs(r, "/velmo/startinfo.json"); },
            { 200, "[" + banner(40, 2, "nvzhuang", "start/40", "2014-01-01 00:00:00", "2014-02-01 00:00:00") + "," + banner(42, 22, "880101", "start/42", "2014-01-01 00:00:00", "2030-12-31 23:59:59") + "]" });
        for (auto const& [size, png] : pictures())
            transport().autoAnswer([size = size](auto const& r) { return pathIs(r, "_" + size + ".jpg"); }, { 200, png });
    }

    static std::string banner(int id, int type, std::string const& value, std::string const& picture, std::string const& begin,
        std::string const& expiry)
    {
        auto url = [&](std::string const& size) { return "\"http://static.test/" + picture + "_" + size + ".jpg\""; };
        return R"({"id": )" + std::to_string(id) + R"(, "type": )" + std::to_string(type)
            + R"(, "title": "韩版修身雪纺连衣裙 今日特价", "value": ")" + value + R"(", "deal_url": "", "wap_url": "", "image_largest_ios_url": )"
            + url("640x1136") + R"(, "image_middle_ios_url": )" + url("480x720") + R"(, "image_little_ios_url": )" + url("320x480")
            + R"(, "update_time": "2014-05-10 10:00:00", "begin_time": ")" + begin + R"(", "expire_time": ")" + expiry
            + R"(", "detail": "", "show_model": 1})";
    }

    // A PNG of each size the stand-in serves a start picture in.
    static std::map<std::string, std::string> const& pictures()
    {
        static std::map<std::string, std::string> const made = [] {
            std::map<std::string, std::string> png;
            for (auto [name, w, h] : { std::tuple { "640x1136", 640.0, 1136.0 }, { "480x720", 480.0, 720.0 }, { "320x480", 320.0, 480.0 } }) {
                auto bytes = kd::KDCoreUtil::imageWithColor(ui::Color::hex(0xE63955), { { 0, 0 }, { w, h } })->pngData();
                png[name] = std::string(bytes.begin(), bytes.end());
            }
            return png;
        }();
        return made;
    }

    long long picturesRequested()
    {
        return std::ranges::count_if(transport().requests(), [](auto const& r) { return r.urlText().find("static.test/") != std::string::npos; });
    }

    // Launches, lets the launch's replies, picture decoding and storing run.
    void launch(base::Dictionary const& options = {})
    {
        ui::Application::resetForTesting();
        ASSERT_TRUE(launchApp(options));
        settle(1);
    }
    void settle(double seconds)
    {
        for (int step = 0; step < 4; ++step) {
            base::drainGlobal();
            base::RunLoop::main().runUntilIdle();
            clock().advance(seconds / 4);
        }
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }
    // What a new process of the app, started a few minutes later, doesn't have.
    void restart()
    {
        clock().advance(300);
        kd::KDURLCache::sharedCache()->removeAll(/*fromDisk=*/false);
        VelmoStartSingleton::resetForTesting();
        VelmoBackgroundServiceManage::resetForTesting();
        QNForwardSingleton::resetForTesting();
        ui::AlertView::resetForTesting();
        transport().reset();
    }
    static long long occurrences(std::string const& text, std::string const& part)
    {
        long long count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
};

// Neither a first nor a later launch runs the start-up loader, though the servers offer start
// banners and a newer version: the launch asks for no start data, no start advert shows and the
// loader's update offer (with its "不再提示" box) never comes. The personal centre's check of each
// activation offers the servers' version, one prompt at a time however often the app comes back.
TEST_F(LaunchRoadTest, NoLaunchShowsAStartAdvertOrTheLoadersUpdateOfferAndTheCentreOffersOnePrompt)
{
    auto asked = [this](std::string_view path) {
        return std::ranges::count_if(transport().requests(), [&](auto const& r) { return pathIs(r.request, path); });
    };
    for (bool later : { false, true }) {
        SCOPED_TRACE(later ? "a later launch" : "the first launch");
        if (later) {
            restart();
            state()->versions().oldCurrVersion = state()->versions().currentVersion; // the intro was seen
        }
        answerLaunches("1.2.0");
        launch();
        EXPECT_EQ(asked("/velmo/startinfo.json"), 0);
        EXPECT_EQ(asked("client.json"), 0);
        EXPECT_EQ(picturesRequested(), 0);
        auto const screen = ui::describeScreen();
        EXPECT_EQ(occurrences(screen, "查看详情"), 0) << screen;
        EXPECT_EQ(occurrences(screen, "跳过"), 0) << screen;
        EXPECT_EQ(occurrences(screen, "不再提示"), 0) << screen;
        EXPECT_EQ(occurrences(screen, "升级提醒"), 1) << screen;
    }

    // Back from the background with the prompt still up: still one; put off, the next return
    // offers it again.
    for (int returns = 0; returns < 2; ++returns) {
        ui::Application::shared().enterBackground();
        ui::Application::shared().enterForeground();
        settle(1);
    }
    EXPECT_EQ(occurrences(ui::describeScreen(), "升级提醒"), 1) << ui::describeScreen();
    ASSERT_TRUE(testing_support::tapAlertButton("取消"));
    settle(1);
    EXPECT_EQ(occurrences(ui::describeScreen(), "升级提醒"), 0) << ui::describeScreen();
    ui::Application::shared().enterBackground();
    ui::Application::shared().enterForeground();
    settle(1);
    EXPECT_EQ(occurrences(ui::describeScreen(), "升级提醒"), 1) << ui::describeScreen();
}

// The platform hands the app its device token and the app registers it with the push service;
// refused notifications bring an error and nothing is sent. A launch from a notification records
// it as opened.
TEST_F(LaunchRoadTest, TheDeviceTokenIsUploadedAndALaunchCanComeFromANotification)
{
    auto const token = base::hexText(ui::Application::deviceToken());
    auto uploads = [this](std::string const& part) {
        return std::ranges::count_if(transport().requests(), [&](auto const& r) {
            return pathIs(r.request, "/push/user") && r.urlText().find(part) != std::string::npos;
        });
    };
    transport().autoAnswer([](auto const& r) { return pathIs(r, "/push/user"); }, { 200, R"({"status": 0, "msg": "ok"})" });
    LogCapture log;
    base::Dictionary payload { { "aps", base::Dictionary { { "alert", "今晚八点红包雨" } } }, { "i", "77" } };
    launch({ { ui::Application::launchOptionsRemoteNotificationKey, payload } });
    settle(2);
    EXPECT_EQ(uploads("token=" + token + "&recievemsg=1"), 1);
    EXPECT_TRUE(state()->deviceTokenSendOk());
    EXPECT_TRUE(log.contains("Push: message \"77\" opened the app"));

    ui::Application::resetForTesting();
    ui::Application::shared().setNotificationsAllowed(false);
    transport().reset();
    transport().autoAnswer([](auto const& r) { return pathIs(r, "/push/user"); }, { 200, R"({"status": 0})" });
    ASSERT_TRUE(launchApp({}));
    settle(1);
    EXPECT_EQ(uploads("/push/user"), 0);
    EXPECT_TRUE(log.contains(std::string("Push: no device token (") + ui::Application::notificationsRefusedError + ")"));
}

} // namespace
