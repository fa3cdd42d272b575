#include "tests/support/TestFixture.h"

#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceLocale.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Sandbox.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Reachability.h"
#include "platform/net/Request.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocationManager.h"
#include "platform/sdk/MailComposer.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/Renren.h"
#include "platform/sdk/SmsComposer.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/PageScript.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RenderPass.h"
#include "platform/ui/ScriptedPageEngine.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/WebView.h"

#include <cstdlib>
#include <random>
#include <vector>

namespace testing_support {

namespace {

// The UI singletons: animations, layout passes, the application's records and windows,
// transactions, text metrics, sounds, shown alerts and sheets, the keyboard, nibs and storyboards;
// web views get a scripted page engine.
void resetUi()
{
    ui::ViewAnimator::shared().resetForTesting();
    ui::RenderPass::resetForTesting();
    ui::Application::resetForTesting();
    ui::Transaction::resetForTesting();
    ui::TextMetrics::shared().resetForTesting();
    ui::SoundPlayer::resetForTesting();
    ui::AlertView::resetForTesting();
    ui::ActionSheet::resetForTesting();
    ui::MenuController::shared().resetForTesting();
    ui::Pasteboard::general().resetForTesting();
    ui::Keyboard::shared().resetForTesting();
    ui::NibRegistry::shared().resetForTesting();
    ui::StoryboardRegistry::shared().resetForTesting();
    ui::WebView::setPageEngineFactory(ui::ScriptedPageEngine::create);
    ui::JsBridge::resetForTesting();
    ui::PageScript::setInstructionBudget(ui::PageScript::kDefaultInstructionBudget);
}

// The other vendors' libraries: what was handed to them and what they were told to answer.
void resetSdk()
{
    sdk::Alipay::resetForTesting();
    sdk::Wechat::resetForTesting();
    sdk::QqApi::resetForTesting();
    sdk::QqAuthorization::resetForTesting();
    sdk::Weibo::resetForTesting();
    sdk::Renren::resetForTesting();
    sdk::Analytics::resetForTesting();
    sdk::LocalNotifications::resetForTesting();
    sdk::LocationManager::resetForTesting();
    sdk::SmsComposer::resetForTesting();
    sdk::MailComposer::resetForTesting();
}

// Storage and device: a fresh sandbox, empty defaults, the fixture bundle, the default phone
// with a fixed network interface, and fixed device ids kept inside the temporary root.
void setUpStorageAndDevice(std::filesystem::path const& root, std::filesystem::path const& bundle)
{
    base::Sandbox::setRoot((root / "home").string());
    base::UserDefaults::resetForTesting();
    base::Bundle::setMainPath(bundle.string());
    base::DeviceProfile::resetForTesting();
    base::NetworkInterfaces::setProvider([](std::string const& name) -> std::optional<base::InterfaceAddresses> {
        if (name != "*")
            return std::nullopt;
        return base::InterfaceAddresses { base::MacAddress { 0x3C, 0x07, 0x54, 0x12, 0xAB, 0xCD }, { "192.168.1.23" } };
    });
    base::DeviceIds::resetForTesting();
    base::DeviceIds::setFolder((root / "device").string());
    base::DeviceIds::setOpenUdid("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c");
    base::DeviceIds::setAdvertisingId("4F1C2B8E-6A3D-4E57-9B21-0C7D5E8F9A10");
}

std::vector<std::function<void()>>& resetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void runResetHooks()
{
    for (auto const& reset : resetHooks())
        reset();
}

std::vector<std::function<void()>>& installHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

} // namespace

void MirelleTest::addResetHook(std::function<void()> reset)
{
    resetHooks().push_back(std::move(reset));
}

void MirelleTest::addInstallHook(std::function<void()> install)
{
    installHooks().push_back(std::move(install));
}

void MirelleTest::SetUp()
{
    ui::Image::resetForTesting();
    std::random_device device;
    auto temp = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = temp / ("mirelle-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate)) {
            m_tempRoot = candidate;
            break;
        }
    }

    // Time, run loop, dispatch and notifications.
    m_clock = std::make_shared<base::ManualClock>();
    base::Clock::install(m_clock);
    base::RunLoop::main().resetForTesting();
    base::resetGlobalForTesting(base::GlobalQueueMode::Queued);
    base::NotificationCenter::defaultCenter().resetForTesting();

    // Dates read the same on every machine: the app's home time zone and locale.
    base::DeviceLocale::setTimeZone("Asia/Shanghai");
    base::DeviceLocale::setLocale("zh_CN");

    setUpStorageAndDevice(m_tempRoot, fixturePath("bundle"));

    // Network: requests go to the fake transport; no cookie or stored reply survives a test.
    m_transport = std::make_shared<net::FakeTransport>();
    net::Transport::install(m_transport);
    net::CookieStore::shared().resetForTesting();
    net::DownloadCache::shared()->resetForTesting();
    net::Reachability::resetForTesting();

    resetUi();
    resetSdk();
    runResetHooks();
    for (auto const& install : installHooks())
        install();
}

void MirelleTest::TearDown()
{
    // Pending work may hold test objects: drop it while the test's clock is still installed.
    runResetHooks();
    resetSdk();
    resetUi();
    base::RunLoop::main().resetForTesting();
    base::resetGlobalForTesting(base::GlobalQueueMode::Queued);
    base::NotificationCenter::defaultCenter().resetForTesting();
    base::Clock::install(nullptr);
    base::UserDefaults::resetForTesting();
    // Requests that never ended are let go of without a word.
    net::FormRequest::resetForTesting();
    net::Request::resetForTesting();
    net::Transport::install(nullptr);

    std::error_code ignored;
    std::filesystem::remove_all(m_tempRoot, ignored);
    base::DeviceLocale::resetForTesting();
}

std::filesystem::path MirelleTest::fixturePath(std::string const& name)
{
    return std::filesystem::path(MIRELLE_SOURCE_DIR) / "tests" / "support" / "fixtures" / name;
}

} // namespace testing_support
