/*
 * Checks how the network manager settles the device id, spreads the reachability status to the
 * shared state and both network adapters, raises the request time-out and dismisses the no-network
 * banner. The tests expect the manager to start when the shared state is first reached or
 * relaunched; reachability is then driven through Reachability::setStatus and the results read
 * back from the state, the adapters and the transport. Helpers build a key window once, put a
 * FakeBanner under the manager's tip tag, and send one GET through the wrapper to read the
 * time-out it went out with.
 */
#include "app/core/VelmoNetworkManager.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/KDUI/KDDismissibleMessageView.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "framework/Network/KDNetworkWrapper.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/app/core/AppLaunchTest.h"

#include <optional>
#include <string>

using app::VelmoNetworkManager;
using net::Reachability;

namespace {

// The library id the rows install before each launch; the rows expect it as the device id on
// system 7 and later.
constexpr char const* libraryId = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c";
// The id the rows expect before system 7 when nothing usable is stored.
constexpr char const* en0Address = "3C:07:54:12:AB:CD";

// Stands in for the no-network banner: counts how often it was told to go.
class FakeBanner : public ui::View
    , public kd::KDDismissibleMessageView {
    BASE_CLASS(FakeBanner)
public:
    // Each call only counts, so a test can tell whether and how often the manager asked the banner
    // to go.
    void dismissMessageView() override { ++dismissals; }
    int dismissals = 0;
};

// The manager recognises the banner by its class name; the fake passes as a kind of it.
bool const fakeBannerRegistered = [] {
    base::ClassRegistry::shared().registerClass("FakeBanner", "VelmoNetworkNotReachableTipView");
    // The lambda runs as the initialiser of a namespace-scope constant, so the class is registered
    // during static initialisation, before any test runs.
    return true;
}();

class NetworkManagerTest : public testing_support::AppLaunchTest {
protected:
    std::shared_ptr<ui::Window> keyWindow()
    {
        // The window is made once per fixture, 320 by 568, and made key so banners added later sit
        // in the key window.
        if (!m_window) {
            m_window = ui::Window::create({ { 0, 0 }, { 320, 568 } });
            m_window->makeKeyAndVisible();
        }
        return m_window;
    }
    std::shared_ptr<FakeBanner> showBanner()
    {
        auto banner = ui::View::make<FakeBanner>({ { 0, 0 }, { 320, 40 } });
        // The manager looks the banner up by this tag.
        banner->setTag(VelmoNetworkManager::networkTipTag);
        keyWindow()->addSubview(banner);
        return banner;
    }
    // The status the API adapter was last given, read back to check the manager passed it on.
    static int adapterStatus() { return kd::KDNetworkApiAdapter::sharedInstance().networkStatus(); }

    // The time-out a request of the stack goes out with.
    double sentTimeout()
    {
        // A fresh wrapper per call picks up whatever time-out is in force at that moment.
        auto wrapper = std::make_shared<kd::KDNetworkWrapper>();
        auto request = kd::KDASIFormDataRequest::create(net::Url::parse("http://h/r"));
        request->setMethod("GET");
        wrapper->send(request);
        // The transport records each request it receives, so the last one is the GET just sent.
        return transport().last().request.timeout;
    }

private:
    std::shared_ptr<ui::Window> m_window;
};

// With nothing stored, the first start takes the library id on system 7 and later and the other id
// before 7. A stored unknown-address constant counts as not settled and is replaced by the same
// rule, while a real stored id is kept on any system.
TEST_F(NetworkManagerTest, DeviceIdIsSettledOnceAndKept)
{
    struct Row {
        char const* name;
        std::optional<std::string> stored;
        char const* system;
        char const* expected;
    };
    Row const rows[] = {
        { "first start", std::nullopt, "8.0", libraryId },
        { "first start on 7.0", std::nullopt, "7.0", libraryId },
        { "first start before 7", std::nullopt, "6.1", en0Address },
        { "constant of newer systems", VelmoNetworkManager::unknownMacAddress, "8.0", libraryId },
        { "constant on an older system", VelmoNetworkManager::unknownMacAddress, "6.0", en0Address },
        { "stored id", "11:22:33:44:55:66", "8.0", "11:22:33:44:55:66" },
        { "stored id before 7", "11:22:33:44:55:66", "5.0", "11:22:33:44:55:66" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        // The stored id is cleared each row so a row never inherits the previous row's value; only
        // rows with a stored id put one back.
        base::UserDefaults::standard().remove("macAddress");
        if (row.stored)
            base::UserDefaults::standard().set("macAddress", *row.stored);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, row.system));
        base::DeviceIds::setOpenUdid(libraryId);

        // Each relaunch gives a fresh state, so the id is settled again from defaults and system.
        auto state = relaunch();
        EXPECT_EQ(state->macAddress(), row.expected);
        // The header carries the same settled id as the state.
        EXPECT_EQ(state->getHeaderVo()->deviceId, row.expected);

        // The next start, on another system with another library id, keeps it.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, "8.0"));
        base::DeviceIds::setOpenUdid("ffffffffffffffffffffffffffffffffffffffff");
        // The next launch changes both system and library id, yet the expected id is unchanged,
        // showing the settled value is persisted.
        EXPECT_EQ(relaunch()->macAddress(), row.expected);
    }
}

// The header exists before the manager; creating the manager afterwards must write the settled id
// into that existing header as both its device id and its address.
TEST_F(NetworkManagerTest, ManagerMadeAfterTheHeaderGivesItTheSettledId)
{
    auto state = State::sharedInstance();
    auto header = state->getHeaderVo();
    state->macAddress(VelmoNetworkManager::unknownMacAddress);
    base::DeviceIds::setOpenUdid("aaaa");

    auto manager = VelmoNetworkManager::create(state);
    EXPECT_EQ(state->macAddress(), "aaaa");
    EXPECT_EQ(header->deviceId, "aaaa");
    EXPECT_EQ(header->macAddress, "aaaa");
}

// Mobile maps to 2 whether or not a connection is required; WiFi maps to 1 only when no connection
// is required, otherwise 0; not reachable is always 0.
TEST_F(NetworkManagerTest, StatusReachesTheStateAndTheAdaptersWiFiNeedingAConnectionIsNone)
{
    struct Row {
        int status;
        bool connectionRequired;
        int expected;
    };
    Row const rows[] = {
        { Reachability::ReachableViaMobile, false, 2 },
        { Reachability::NotReachable, false, 0 },
        { Reachability::ReachableViaWiFi, true, 0 },
        { Reachability::ReachableViaWiFi, false, 1 },
        { Reachability::ReachableViaMobile, true, 2 },
        { Reachability::NotReachable, true, 0 },
    };

    // The first report comes at creation.
    Reachability::setStatus(Reachability::ReachableViaWiFi, /*connectionRequired=*/true);
    auto state = State::sharedInstance();
    // The first report at creation, WiFi that still needs a connection, already reads as 0 in the
    // state and the adapter.
    EXPECT_EQ(state->networkStatus(), 0);
    EXPECT_EQ(adapterStatus(), 0);

    for (auto const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.status << " " << row.connectionRequired);
        Reachability::setStatus(row.status, row.connectionRequired);
        EXPECT_EQ(state->networkStatus(), row.expected);
        EXPECT_EQ(adapterStatus(), row.expected);
        // The wrapper adapter gets the same mapped value as the API adapter.
        EXPECT_EQ(kd::KDNetworkWrapperAdapter::sharedInstance().networkStatus(), row.expected);
    }
}

TEST_F(NetworkManagerTest, RequestsWaitFifteenSecondsBeforeTheManagerAndNinetyAfter)
{
    // Before the shared state exists, requests go out with 15 seconds; once it is reached they go
    // out with 90, and the API adapter reports 90 too.
    EXPECT_EQ(sentTimeout(), 15.0);
    State::sharedInstance();
    EXPECT_EQ(sentTimeout(), 90.0);
    EXPECT_EQ(kd::KDNetworkApiAdapter::sharedInstance().requestTimeOut(), 90);

    // Losing and regaining the network must not bring the time-out back down.
    Reachability::setStatus(Reachability::NotReachable);
    Reachability::setStatus(Reachability::ReachableViaMobile);
    EXPECT_EQ(sentTimeout(), 90.0);
}

TEST_F(NetworkManagerTest, BannerIsDismissedWhenTheNetworkComesBack)
{
    // On screen before the launch: the first report with a network closes it.
    auto early = showBanner();
    auto state = State::sharedInstance();
    // A banner already on screen when the manager starts is dismissed by the first report that has
    // a network.
    EXPECT_EQ(early->dismissals, 1);
    // Removed so the banner found under the tag from now on is the next one.
    early->removeFromSuperview();

    Reachability::setStatus(Reachability::NotReachable);
    auto banner = showBanner();
    // WiFi that needs a connection maps to 0, so it does not count as the network coming back.
    Reachability::setStatus(Reachability::ReachableViaWiFi, /*connectionRequired=*/true);
    EXPECT_EQ(banner->dismissals, 0);
    // Mobile counts as a network, so the banner is dismissed exactly once.
    Reachability::setStatus(Reachability::ReachableViaMobile);
    EXPECT_EQ(banner->dismissals, 1);
    EXPECT_EQ(state->networkStatus(), 2);
}

TEST_F(NetworkManagerTest, OnlyTheBannerUnderItsTagAndOnlyTheInternetNotifierCount)
{
    auto state = State::sharedInstance();

    // The first view under the tag is something else: it is left alone, and so is the banner
    // behind it.
    auto other = ui::View::create();
    other->setTag(VelmoNetworkManager::networkTipTag);
    keyWindow()->addSubview(other);
    auto banner = showBanner();
    Reachability::setStatus(Reachability::NotReachable);
    Reachability::setStatus(Reachability::ReachableViaMobile);
    EXPECT_EQ(banner->dismissals, 0);

    // Changes of other notifiers are not the manager's.
    state->setNetworkStatus(7);
    auto otherNotifier = Reachability::forInternet();
    // Posts from another internet notifier and a post with no sender must both be ignored.
    base::NotificationCenter::defaultCenter().post(base::notifications::reachabilityDidChange, otherNotifier);
    base::NotificationCenter::defaultCenter().post(base::notifications::reachabilityDidChange);
    EXPECT_EQ(state->networkStatus(), 7);
}

} // namespace
