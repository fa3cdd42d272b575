/*
 * Boots the whole app headlessly through app::bootApp and checks what start-up leaves behind: the
 * order of its steps, the SDK keys registered from the settings, the network header, the status
 * bar and window, version bookkeeping in user defaults, remote-notification registration, the
 * badge and launch event, the device-token upload and incoming URLs. Every test goes through
 * boot(), which resets the shared application first, so several boots in one test each get a fresh
 * application. The fixture's state, clock, defaults and fake transport carry over between boots,
 * so request counts are taken as differences from a snapshot made before a boot.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/shell/AppMain.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "app/shell/navigation/VelmoNavigationVCL.h"
#include "app/startup/records/VelmoInfoPlistVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/app/startup/StartupServicesTest.h"

namespace {

// Boots the app as the program does, headless: the fixture's phone, clock and fake transport.
class AppStartTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the state object exists before its current version is
        // pinned.
        StartupServicesTest::SetUp();
        // Pinning the running version gives the version-bookkeeping test its two branches: an old
        // version of "2.1.0" counts as the same version and any other as an upgrade.
        state()->setCurrentVersionForTesting("2.1.0");
    }

    std::shared_ptr<app::QNAppDelegate> boot(base::Dictionary const& options = {})
    {
        // Resetting before each boot lets the loops below expect exact per-boot registration calls
        // and badge history rather than a growing list.
        ui::Application::resetForTesting();
        EXPECT_TRUE(app::bootApp(options));
        // The cast yields null when the installed delegate is not a QNAppDelegate, which callers
        // catch with ASSERT_TRUE.
        return std::dynamic_pointer_cast<app::QNAppDelegate>(ui::Application::shared().delegate());
    }

    std::size_t requestsTo(std::string const& host)
    {
        std::size_t count = 0;
        // The host text is matched anywhere in the URL, so a path fragment such as "/push/user?"
        // works as well as a host name.
        for (auto const& request : transport().requests())
            count += request.urlText().find(host) != std::string::npos;
        return count;
    }
};

TEST_F(AppStartTest, StartsUpInOrderWithTheTabContainerInTheDragBackNavigation)
{
    auto delegate = boot();
    ASSERT_TRUE(delegate);
    // The exact vector pins the order as well as the set of steps, so adding or moving a start-up
    // step means updating this list.
    EXPECT_EQ(delegate->startUpSteps(),
        (std::vector<std::string> { "installApp", "weibo", "wechat", "appHandler", "saveAppStartDate", "header", "pushManage",
            "statusBar", "version", "window", "notifications", "analytics", "shakeToEdit" }));

    // The app keys come from the settings; the header reached the network layer.
    EXPECT_EQ(sdk::Weibo::registeredAppKey(), "4837016952");
    // Asserted first because the next line reads through the settings record.
    ASSERT_TRUE(state()->infoPlistVo());
    // An unset weixin value compares as the empty string, so the test also holds when the settings
    // carry no id.
    EXPECT_EQ(sdk::Wechat::registeredAppId(), state()->infoPlistVo()->weixin.value_or(""));
    auto const& analytics = sdk::Analytics::calls();
    // Every analytics call is recorded; only a start call with this key has to be among them,
    // wherever it falls.
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), sdk::Analytics::Call { "start", "QH3PZ7RKA2XN" }), analytics.end());
#ifdef NDEBUG
    EXPECT_FALSE(sdk::Weibo::isDebugMode());
#endif
    auto header = kd::KDBaseNetworkApi::logAnalysisBaseHeader();
    ASSERT_TRUE(header);
    ASSERT_TRUE(state()->headerVo());
    // Matching one field of the network layer's header against the state's header shows start-up
    // handed that header over.
    EXPECT_EQ(header->macAddress, state()->headerVo()->macAddress);

    auto& application = ui::Application::shared();
    EXPECT_FALSE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarStyle(), 1);
    EXPECT_TRUE(application.applicationSupportsShakeToEdit());
    // Asserted because the root lookups below all go through delegate->window().
    ASSERT_EQ(application.keyWindow(), delegate->window());
    EXPECT_EQ(delegate->getAppWindow(), delegate->window());
    auto root = std::dynamic_pointer_cast<app::VelmoNavigationVCL>(delegate->window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->canDragBack());
    // The navigation starts with exactly one screen, identified below by its class name.
    ASSERT_EQ(root->viewControllers().size(), 1u);
    EXPECT_EQ(root->viewControllers()[0]->className(), "QNHomeTabVCL");
}

TEST_F(AppStartTest, VersionBookkeepingAcrossAFirstRunTheSameVersionAndANewVersion)
{
    auto& defaults = base::UserDefaults::standard();
    // Each read builds a new config manager, so it reflects what the last boot stored in the
    // defaults.
    auto readBack = [&] {
        app::VelmoConfigManage config;
        return std::tuple { config.getAppInstallUpdateDate(), config.getUpdateNeverAsk(), defaults.integer("launchCount") };
    };

    // First run: the install date is now, the never-ask flag cleared, the launch count 0.
    defaults.set("launchCount", 5);
    // Both the launch count and the never-ask flag get non-default values before the first boot,
    // so the expectations prove the boot wrote them.
    app::VelmoConfigManage().saveUpdateNeverAsk(true);
    boot();
    auto [installed, neverAsk, launches] = readBack();
    ASSERT_TRUE(installed);
    // The clock is the fixture's, so the stored install date equals now to the second.
    EXPECT_EQ(installed->seconds, base::Date::now().seconds);
    EXPECT_FALSE(neverAsk);
    EXPECT_EQ(launches, 0);

    struct Case {
        char const* name;
        char const* oldVersion;
        bool neverAsk;
        std::int64_t launchCount;
    };
    // In both cases the first run's install date must survive, even with the clock an hour ahead.
    Case const cases[] = {
        { "same version: nothing written", "2.1.0", true, 5 },
        { "new version: flag cleared and count reset", "2.0.0", false, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.set("launchCount", 5);
        app::VelmoConfigManage().saveUpdateNeverAsk(true);
        // The old version picks the branch: "2.1.0" equals the pinned current version, "2.0.0"
        // does not and counts as an upgrade.
        state()->setOldCurrVersion(std::string(c.oldVersion));
        // An hour forward makes a rewritten install date show up in the date check below.
        clock().advance(3600);
        boot();
        auto [date, flag, count] = readBack();
        ASSERT_TRUE(date);
        EXPECT_EQ(date->seconds, installed->seconds);
        EXPECT_EQ(flag, c.neverAsk);
        EXPECT_EQ(count, c.launchCount);
        // Booting leaves the stored old version as set in both cases.
        EXPECT_EQ(state()->oldCurrVersion(), std::string(c.oldVersion));
    }
}

TEST_F(AppStartTest, RemoteNotificationRegistrationFollowsTheSystemVersionAndTheUsersChoice)
{
    struct Case {
        char const* systemVersion;
        bool accept;
        std::vector<std::string> calls;
        std::size_t declinedReports;
    };
    // System 8.0 and later (also 9.1) ask for settings then register, 7.1 uses the single types
    // call, and a declined choice unregisters and sends one report to the push endpoint.
    Case const cases[] = {
        { "8.0", true, { "settings 7", "register" }, 0 },
        { "9.1", true, { "settings 7", "register" }, 0 },
        { "7.1", true, { "types 7" }, 0 },
        { "8.0", false, { "unregister" }, 1 },
    };
    state()->apnsDeviceToken("0a1b2c3d");
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.systemVersion) + (c.accept ? " accepting" : " declined"));
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.systemVersion));
        state()->setAcceptNotification(c.accept);
        // Earlier cases' requests stay in the transport, so only the growth during this boot is
        // compared.
        auto const before = requestsTo("/push/user?");
        boot();
        EXPECT_EQ(ui::Application::shared().registrationCalls(), c.calls);
        EXPECT_EQ(requestsTo("/push/user?") - before, c.declinedReports);
    }
}

TEST_F(AppStartTest, ActivationClearsTheBadgeAndSendsTheLaunchEventAtOnce)
{
    base::Dictionary payload { { "aps", base::Dictionary { { "alert", "新红包" }, { "badge", 3 } } } };
    boot({ { ui::Application::launchOptionsRemoteNotificationKey, payload } });
    auto& application = ui::Application::shared();
    // The launch notification sets the badge to 1 and back to 0; registration sets 0 again.
    ASSERT_GE(application.badgeHistory().size(), 2u);
    // The first recorded badge is 1, not the payload's 3.
    EXPECT_EQ(application.badgeHistory()[0], 1);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);

    auto launches = [&] {
        std::size_t count = 0;
        for (auto const& request : transport().requests())
            count += field(request, "data").find("n:launch") != std::string::npos;
        return count;
    };
    // Boot sends exactly one launch event before any response arrives.
    EXPECT_EQ(launches(), 1u);
    // Each pending request gets a 200 answer and the run loop drains after it, so the later count
    // sees only requests made after this point.
    while (transport().respond(200))
        base::RunLoop::main().runUntilIdle();

    application.setApplicationIconBadgeNumber(4);
    // A resign and re-activate cycle must clear a badge set meanwhile and send a second launch
    // event.
    application.resignActive();
    application.becomeActive();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(launches(), 2u);
}

TEST_F(AppStartTest, TheDeviceTokenIsStoredAsBareDigitsAndUploaded)
{
    boot();
    auto const before = requestsTo("/push/user?");
    // Six raw bytes become twelve lowercase hex digits with no separators, each byte giving two:
    // 0x0a, 0x1b, ... become "0a1b2c3d4e5f".
    ui::Application::shared().completeRemoteRegistration({ 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f });
    EXPECT_EQ(state()->apnsDeviceToken(), std::string("0a1b2c3d4e5f"));
    // One completed registration uploads the token exactly once.
    EXPECT_EQ(requestsTo("/push/user?"), before + 1);
}

TEST_F(AppStartTest, IncomingUrlsAreAlwaysAcceptedAndTheAppsOwnSchemeChangesNothing)
{
    auto delegate = boot();
    auto& application = ui::Application::shared();
    auto root = std::dynamic_pointer_cast<app::VelmoNavigationVCL>(delegate->window()->rootViewController());
    ASSERT_TRUE(root);
    // Requests, the screen stack and the presented screen are snapshotted so the checks below show
    // the URLs changed none of them.
    auto const requests = transport().requests().size();
    auto const pages = root->viewControllers();
    auto const presented = root->presentedViewController();
    EXPECT_TRUE(application.openIncomingUrl("fendra://open?page=1", "com.other.app"));
    // An unknown scheme with an empty source app is still accepted.
    EXPECT_TRUE(application.openIncomingUrl("unknown-scheme://x", ""));
    EXPECT_EQ(transport().requests().size(), requests);
    EXPECT_EQ(root->viewControllers(), pages);
    EXPECT_EQ(root->presentedViewController(), presented);
}

} // namespace
