/*
 * The sibling app's push manager. It registers the token as the app's own manager does and turns
 * each pushed message into a page. showPush logs the message, reads the page code "p" and argument
 * "u", and either opens the page at once through openPageOfCode or asks first with an alert.
 * alertViewClickedButtonAtIndex then finds the tapped alert in m_askedPushes and uses the payload
 * it asked about. openPageOfCode maps each code to a forward method; most of these build a banner
 * record for the operating router, and a router entry that is not set makes the forward do
 * nothing.
 */
#include "app/startup/push/VelmoPushManage.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/startup/push/PushSupport.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace app {

namespace {

// Stamped as dealDetailFrom on every banner that forwardByBanner builds.
constexpr int dealDetailSource = 4;

// Must list the same codes as openPageOfCode's switch. A code listed only here would be asked
// about and then open nothing, and a code missing here would never reach its page.
bool hasPage(int code)
{
    switch (code) {
    case VelmoPushManage::link:
    case VelmoPushManage::category:
    case VelmoPushManage::dealDetail:
    case VelmoPushManage::zhiDeGuangFenLei:
    case VelmoPushManage::sign:
    case VelmoPushManage::topicActivity:
    case VelmoPushManage::openGroupRemind:
    case VelmoPushManage::auctionDetail:
        return true;
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<VelmoPushManage> VelmoPushManage::create()
{
    std::shared_ptr<VelmoPushManage> manager(new VelmoPushManage);
    manager->m_aPNSApi = KDApnsApi::create();
    manager->m_aPNSApi->setDelegate(std::weak_ptr<VelmoPushManage>(manager));
    push::pointAt(*manager->m_aPNSApi, hostRole);
    return manager;
}

void VelmoPushManage::sendToken(std::optional<std::string> const& token, int pushType)
{
    if (token)
        m_aPNSApi->sendDeviceToken(push::deviceTokenFields(*token, pushType == 1));
}

void VelmoPushManage::sendDeviceTokenFinish(base::Dictionary const& reply)
{
    auto const& status = reply.get("status");
    // Unlike the app's own manager, a missing or null status counts as accepted. Only a present
    // non-zero status is ignored, and silently.
    if (!status.isNilOrNull() && status.toInt() != 0)
        return;
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->setDeviceTokenSendOk(true);
    state->archive();
}

void VelmoPushManage::clearRemoteNotification(ui::Application& application, bool fore)
{
    push::clearBadge(application, fore);
}

void VelmoPushManage::showPush(base::Dictionary const& payload, bool active)
{
    base::logLine(base::format("##################pushInfo:%@", base::Value(payload).description()));
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    // Without a page code the message is neither logged nor shown, even in front.
    if (payload.get("p").isNilOrNull())
        return;

    auto const messageId = payload.get("i").toText();
    auto usageLog = VelmoUGCSingleton::sharedInstance();
    usageLog->paramsLog("poll", base::Dictionary { { "d", messageId } });
    if (!active)
        usageLog->paramsLog("pc", base::Dictionary { { "d", messageId } });
    usageLog->commitLog(true);

    // Here "m" comes first and is trimmed; the aps alert is the untrimmed fallback.
    auto message = kd::trim(payload.get("m").toText());
    if (message.empty())
        message = payload.get("aps")["alert"].toText();

    auto const code = payload.get("p").toInt();
    auto const& argument = payload.get("u");
    // A code without a page behaves like a plain message: an alert if it arrives in front with
    // text, nothing otherwise.
    if (!hasPage(code)) {
        if (active && !message.empty())
            ui::AlertView::create("", message, {}, "确定")->show();
        return;
    }
    // A link without "u" has nowhere to go, so it stops here after being logged.
    if (code == link && argument.isNilOrNull())
        return;
    // Whether to ask is decided on the push's own message; the auction's alert has a fixed text.
    if (!active || message.empty()) {
        openPageOfCode(code, argument);
        return;
    }
    if (code == auctionDetail)
        message = auctionAlert;
    // m_pushDict keeps only the latest push that was asked about. The answer reads the per-alert
    // entry in m_askedPushes instead.
    m_pushDict = payload;
    // The alert's tag carries the page code. The delegate is weak, so an alert does not keep the
    // manager alive. sharedFrom(this) needs the manager to be owned by a shared_ptr, as create
    // makes it.
    auto alert = ui::AlertView::create("", message, std::weak_ptr<VelmoPushManage>(base::sharedFrom(this)), "取消", { "查看" });
    alert->setTag(code);
    // Entries whose alert is gone are dropped before each addition, so the list only grows with
    // alerts that are still alive.
    std::erase_if(m_askedPushes, [](auto const& asked) { return asked.first.expired(); });
    m_askedPushes.emplace_back(alert, payload);
    alert->show();
}

void VelmoPushManage::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // Each alert answers for the push it asked about, though later pushes came meanwhile.
    auto asked = std::find_if(m_askedPushes.begin(), m_askedPushes.end(), [&alert](auto const& entry) { return entry.first.lock().get() == &alert; });
    // An alert not in the list, for example one already answered, does nothing.
    if (asked == m_askedPushes.end())
        return;
    // The payload is moved out before the erase, which destroys the entry the iterator points at.
    auto const payload = std::move(asked->second);
    m_askedPushes.erase(asked);
    // Only index 1 opens the page; any other answer just drops the entry.
    if (index != 1)
        return;
    // The code comes back from the alert's tag and the argument from the stored payload.
    openPageOfCode(alert.tag(), payload.get("u"));
}

bool VelmoPushManage::openPageOfCode(int code, base::Value const& argument)
{
    // Computed once for every code; sign and openGroupRemind ignore it.
    auto const text = argument.toText();
    switch (code) {
    case link:
        forwardToLink(text);
        return true;
    case category:
        forwardToCategory(text);
        return true;
    case dealDetail:
        forwardToDealDetail(text);
        return true;
    case zhiDeGuangFenLei:
        forwardToZhiDeGuangFenLei(text);
        return true;
    case sign:
        forwardToSign();
        return true;
    case topicActivity:
        forwardToTopicActivity(text);
        return true;
    case openGroupRemind:
        forwardToOpenGroupRemindPage();
        return true;
    case auctionDetail:
        forwardToAuctionDetail(text);
        return true;
    default:
        return false;
    }
}

void VelmoPushManage::forwardByBanner(int bannerType, std::optional<std::string> const& argument)
{
    auto banner = std::make_shared<VelmoBannerVo>();
    banner->bannerType = bannerType;
    // Type 1 is the link type, so its argument goes to wapUrl; every other type carries it in
    // value.
    if (bannerType == 1)
        banner->wapUrl = argument;
    else
        banner->value = argument;
    banner->dealDetailFrom = dealDetailSource;
    forwardToPage(banner, -1);
}

void VelmoPushManage::forwardToLink(std::string const& url)
{
    forwardByBanner(1, url);
}

void VelmoPushManage::forwardToCategory(std::string const& value)
{
    forwardByBanner(2, value);
}

void VelmoPushManage::forwardToDealDetail(std::string const& dealId)
{
    forwardByBanner(22, dealId);
}

void VelmoPushManage::forwardToTopicActivity(std::string const& value)
{
    forwardByBanner(100, value);
}

void VelmoPushManage::forwardToZhiDeGuangFenLei(std::string const& value)
{
    forwardByBanner(8, value);
}

void VelmoPushManage::forwardToSign()
{
    forwardByBanner(5, std::nullopt);
}

void VelmoPushManage::forwardToPage(std::shared_ptr<base::Object> const& bannerVo, int bannerIndex)
{
    // With no operating router set, the page is not opened and nothing is reported back.
    if (auto router = VelmoForwardSingleton::sharedInstance()->operating()) {
        // The close callback is empty, so nothing happens when the page closes.
        router->openPage(base::Dictionary { { "bannerIndex", bannerIndex }, { "bannerVo", bannerVo }, { "KDNavigationCTLIsModelKey", "" } },
            [] {});
    }
}

void VelmoPushManage::forwardToOpenGroupRemindPage()
{
    if (auto router = VelmoForwardSingleton::sharedInstance()->personal())
        router->openGroupRemindPage(base::Dictionary { { "selectedSegmentIndex", "1" } }, [] {});
}

void VelmoPushManage::forwardToAuctionDetail(std::string const& urlName)
{
    // The result is discarded, and the call always returns null.
    getCurrentRootViewController();
    if (auto router = VelmoForwardSingleton::sharedInstance()->point())
        router->openScoreAuctionDetailPage(base::Dictionary { { "urlName", urlName } }, [] {});
}

} // namespace app
