/*
 * Drives the app delegate through real launches on the test fixture and checks what each launch
 * leaves behind: SDK registrations, the window and its navigation tree, version bookkeeping in
 * user defaults, notification registration per system version, favourites read back from the
 * archive, the badge and device token, and URL and router handling. Every test reaches the
 * delegate through the fixture's launch helper. That helper resets the application object first
 * but not the data model singleton or user defaults, so those carry over between launches within a
 * test.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/shell/InstallApp.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/FakeTransport.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace app;

namespace {

class AppDelegateTest : public testing_support::MirelleTest {
protected:
    // Resets the application, launches with the given options and moves the fake clock one second
    // so work the launch schedules can run; the cast yields null when the delegate is not a
    // QNAppDelegate, which is why callers assert on the result.
    std::shared_ptr<QNAppDelegate> launch(base::Dictionary const& options = {})
    {
        ui::Application::resetForTesting();
        // An ASSERT cannot be used in a function that returns a value, so a failed launch is
        // reported here and the test carries on to the caller's checks.
        EXPECT_TRUE(launchApp(options));
        clock().advance(1);
        return std::dynamic_pointer_cast<QNAppDelegate>(ui::Application::shared().delegate());
    }
    // Looks the singleton up on every call instead of holding it, so after
    // VelmoDataModelSingleton::resetForTesting later calls reach whatever instance sharedInstance
    // returns then.
    static std::shared_ptr<VelmoDataModelSingleton> state() { return VelmoDataModelSingleton::sharedInstance(); }
};

TEST_F(AppDelegateTest, StartsWithTheTabContainerInTheDragBackNavigation)
{
    auto delegate = launch();
    ASSERT_TRUE(delegate);
    EXPECT_EQ(sdk::Weibo::registeredAppKey(), "0000000001");
    ASSERT_TRUE(state()->versions().infoPlistVo);
    // The WeChat id must equal the weixin entry of the loaded info plist, or be empty when that
    // entry is absent.
    EXPECT_EQ(sdk::Wechat::registeredAppId(), state()->versions().infoPlistVo->weixin.value_or(""));
    EXPECT_TRUE(kd::KDBaseNetworkApi::logAnalysisBaseHeader());
    EXPECT_TRUE(delegate->appHandler());
    EXPECT_TRUE(delegate->pushManage());

    auto window = delegate->getAppWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(ui::Application::shared().keyWindow(), window);
    auto root = std::dynamic_pointer_cast<VelmoNavigationVCL>(window->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->canDragBack());
    EXPECT_TRUE(std::dynamic_pointer_cast<QNHomeTabVCL>(root->topViewController()));
    EXPECT_TRUE(ui::Application::shared().applicationSupportsShakeToEdit());
    auto const& analytics = sdk::Analytics::calls();
    // The analytics SDK records its calls; the launch must have made a start call with exactly
    // this pair, in any position among them.
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), sdk::Analytics::Call { "start", "TESTANALYTICS" }), analytics.end());
}

TEST_F(AppDelegateTest, VersionBookkeepingAcrossLaunches)
{
    auto& defaults = base::UserDefaults::standard();
    // The running version stays 1.1.0 throughout; only the stored previous version changes, and
    // that pair decides whether a launch counts as a first install, the same version or an update.
    state()->versions().currentVersion = "1.1.0";
    // First install.
    state()->versions().oldCurrVersion = std::nullopt;
    launch();
    // A first install stores an install date; it is kept to show that the later update leaves it
    // untouched.
    auto const installed = VelmoConfigManage().getAppInstallUpdateDate();
    ASSERT_TRUE(installed);
    EXPECT_FALSE(VelmoConfigManage().getUpdateNeverAsk());
    EXPECT_EQ(defaults.integer("launchCount"), 0);

    // Same version: nothing is written.
    state()->versions().oldCurrVersion = "1.1.0";
    defaults.set("launchCount", 5);
    VelmoConfigManage().saveUpdateNeverAsk(true);
    clock().advance(60);
    launch();
    EXPECT_EQ(defaults.integer("launchCount"), 5);
    EXPECT_TRUE(VelmoConfigManage().getUpdateNeverAsk());

    // A new version: the prompt may ask again and the count restarts; the install date stays.
    state()->versions().oldCurrVersion = "1.0.0";
    launch();
    EXPECT_EQ(defaults.integer("launchCount"), 0);
    EXPECT_FALSE(VelmoConfigManage().getUpdateNeverAsk());
    EXPECT_EQ(VelmoConfigManage().getAppInstallUpdateDate(), installed);
}

TEST_F(AppDelegateTest, RemoteNotificationRegistrationBySystemVersion)
{
    struct Case {
        char const* system;
        bool accept;
        std::vector<std::string> calls;
    };
    // Each row pairs a system version and the acceptNotification switch with the exact, ordered
    // registration calls the application must record: 8.0 sends settings then register, 7.1
    // registers types, and 6.0 with the switch off unregisters.
    Case const cases[] = {
        { "8.0", true, { "settings 7", "register" } },
        { "7.1", true, { "types 7" } },
        { "6.0", false, { "unregister" } },
    };
    for (auto const& c : cases) {
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        state()->switches().acceptNotification = c.accept;
        launch();
        // Streaming the system version names the failing row; each row's launch resets the
        // application first.
        EXPECT_EQ(ui::Application::shared().registrationCalls(), c.calls) << c.system;
    }
}

// A favourite changed while the server could not be reached, kept in the archived state, stays
// kept through a start and every return to the front: the app sends favourites only with the
// synchronisation before a sign-out.
TEST_F(AppDelegateTest, UnsentFavouritesStayKeptWhenTheAppStartsOrBecomesActive)
{
    // Points the user API at a host so that any favourites upload would show up among the
    // transport's recorded requests.
    ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts":{"userApi":"https://user.test"}})"));
    auto user = std::make_shared<KDUserVo>();
    user->userId = "10001";
    user->token = "t0k3n";
    state()->session().user = user;
    // Reloading after the user is set gives the favourites dictionary an entry under the user id,
    // which the next lines rely on.
    state()->reloadFavoriteModel();
    auto deal = std::make_shared<VelmoDealVo>();
    deal->dealId = 4242;
    // Adding a deal leaves this user's favourite model with a pending change, the state the test
    // follows through the archive.
    state()->favorites().favoriteModelDict.get("10001").objectAs<VelmoFavoriteModel>()->addFavoriteDeal(deal);
    ASSERT_TRUE(state()->archive());
    // Drops the in-memory model so the launch has to read the favourites back from the archive
    // written above.
    VelmoDataModelSingleton::resetForTesting();

    auto favouriteRequests = [this] {
        // Drains the main run loop before counting, so requests queued by the launch or by
        // lifecycle events are recorded.
        base::RunLoop::main().runUntilIdle();
        return std::count_if(transport().requests().begin(), transport().requests().end(),
            [](auto const& recorded) { return recorded.urlText().find("/cn/favorites") != std::string::npos; });
    };
    launch();
    EXPECT_EQ(favouriteRequests(), 0);
    ui::Application::shared().enterBackground();
    ui::Application::shared().enterForeground();
    ui::Application::shared().resignActive();
    ui::Application::shared().becomeActive();
    EXPECT_EQ(favouriteRequests(), 0);
    // After every lifecycle event the reloaded model still holds the change as pending, so nothing
    // consumed it.
    auto kept = state()->favorites().favoriteModelDict.get("10001").objectAs<VelmoFavoriteModel>();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->hasPendingChanges());
}

TEST_F(AppDelegateTest, ActivationClearsTheBadgeAndTheTokenIsStoredBare)
{
    auto delegate = launch();
    ASSERT_TRUE(delegate);
    ui::Application::shared().resignActive();
    // The badge is set while the app is inactive; becoming active must bring it back to zero.
    ui::Application::shared().setApplicationIconBadgeNumber(3);
    ui::Application::shared().becomeActive();
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);

    // The six token bytes become lowercase hex with no separators: 0x0a, 0x1b through 0x5f give
    // "0a1b2c3d4e5f".
    delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application::shared(),
        base::Data { 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f });
    EXPECT_EQ(state()->apnsDeviceToken(), "0a1b2c3d4e5f");
}

TEST_F(AppDelegateTest, EveryUrlIsAcceptedAndUnknownScenesOpenNothing)
{
    auto delegate = launch();
    ASSERT_TRUE(delegate);
    // Both URL entry points return true for any text, even text that is not a URL.
    EXPECT_TRUE(delegate->applicationHandleOpenURL(ui::Application::shared(), "mirelle://anything?x=1"));
    EXPECT_TRUE(delegate->applicationOpenURLSourceApplicationAnnotation(ui::Application::shared(), "nonsense", "", {}));

    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(delegate->getAppWindow()->rootViewController());
    LogCapture log;
    // A route naming an unregistered scene returns false and logs the scene name.
    base::Dictionary unknown { { VelmoForwardSegue::routeKey, "Main@NoSuchScene" } };
    EXPECT_FALSE(VelmoForwardSegue::ForwardTo(base::Value(unknown), navigation));
    EXPECT_TRUE(log.contains("NoSuchScene"));
    // With the modal key set, the route's controller is presented over the navigation controller.
    base::Dictionary modal { { VelmoForwardSegue::routeKey, "QNCouponRule" }, { VelmoForwardSegue::modalKey, "YES" } };
    EXPECT_TRUE(VelmoForwardSegue::ForwardTo(base::Value(modal), navigation));
    EXPECT_TRUE(navigation->presentedViewController());
}

} // namespace

namespace {

TEST_F(AppDelegateTest, TheLaunchedAppPresentsTheAccountSignInPageOnceTheIntroWasSeen)
{
    // On a first launch the intro is up and the router opens nothing over it.
    auto delegate = launch();
    ASSERT_TRUE(delegate);
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(delegate->getAppWindow()->rootViewController());
    // On a first launch a controller is already presented over the root.
    ASSERT_TRUE(root->presentedViewController());
    app::QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
    clock().advance(1);
    // The router must not put a navigation controller over that presented controller.
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController()));

    // Making the stored version equal the running one marks the intro as seen for the next launch.
    state()->versions().oldCurrVersion = state()->versions().currentVersion;
    delegate = launch();
    root = std::dynamic_pointer_cast<ui::NavigationController>(delegate->getAppWindow()->rootViewController());
    ASSERT_FALSE(root->presentedViewController());
    app::QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
    clock().advance(1);
    // Now the login page arrives as a navigation sheet whose top controller is QNAcountLoginVCL;
    // the one-second advance gives the router time to present it.
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->topViewController()->className(), "QNAcountLoginVCL");
}

} // namespace
