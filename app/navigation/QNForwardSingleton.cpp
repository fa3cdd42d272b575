/*
 * The app's router: one lazily made instance that finds the navigation controller in use, presents
 * or pushes the account pages on it, chooses the page a deal opens on, and relays usage events to
 * a logger set at start-up. sharedInstance builds it through base::Singleton with initData as its
 * setup step, which makes the three forwarders. The stored navigation controller is held weakly
 * and only set by setNavigationController. Every opener goes through navigationController(), which
 * hands that stored one to currentNavigationController. Deal routing reads the remote
 * configuration from VelmoDataModelSingleton.
 */
#include "app/navigation/QNForwardSingleton.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "app/navigation/QNHomeNavigationViewCTL.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "platform/base/Log.h"
#include "platform/base/Singleton.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

QNForwardSingleton::UsageEventLogger& usageEventLogger()
{
    // A function-local static made on first call, so the logger exists for setUsageEventLogger and
    // logUsageEvent even before the router is made.
    static QNForwardSingleton::UsageEventLogger logger;
    return logger;
}

} // namespace

void QNForwardSingleton::setUsageEventLogger(UsageEventLogger logger)
{
    usageEventLogger() = std::move(logger);
}

void QNForwardSingleton::logUsageEvent(std::string const& event)
{
    // An empty logger drops the event.
    if (auto const& logger = usageEventLogger())
        logger(event);
}

std::shared_ptr<QNForwardSingleton> QNForwardSingleton::sharedInstance()
{
    // The constructor is private, so the instance is made with new inside this lambda rather than
    // with make_shared.
    return base::Singleton<QNForwardSingleton>::get([] { return std::shared_ptr<QNForwardSingleton>(new QNForwardSingleton); },
        [](QNForwardSingleton& forward) { forward.initData(); });
}

void QNForwardSingleton::resetForTesting()
{
    base::Singleton<QNForwardSingleton>::reset();
}

std::shared_ptr<ui::NavigationController> QNForwardSingleton::navigationController()
{
    return currentNavigationController(m_navigationController);
}

std::shared_ptr<ui::Window> QNForwardSingleton::window() const
{
    auto const windows = ui::Application::shared().windows();
    for (auto const& candidate : windows) {
        if (candidate->className() == "UITextEffectsWindow")
            return candidate;
    }
    // front is read only when there is at least one window.
    return windows.empty() ? nullptr : windows.front();
}

void QNForwardSingleton::setNavigationController(std::shared_ptr<ui::NavigationController> const& navigation)
{
    m_navigationController = navigation;
}

void QNForwardSingleton::presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller)
{
    presentOnCurrentNavigation(navigationController(), controller);
}

void QNForwardSingleton::openModalAccountPage(char const* className, base::Value const& params, bool logsSignIn)
{
    // Without a current navigation controller, nothing is logged or made.
    if (!navigationController())
        return;
    if (logsSignIn)
        logUsageEvent("ologin");
    // The registry logs a page it can't make.
    auto page = kd::KDBaseViewCTL::makeNamedWithParams(className, params);
    // A class the registry can't make ends the call here, after the sign-in event has already been
    // logged.
    if (!page)
        return;
    // The page is wrapped in its own QNHomeNavigationViewCTL, so the modal shows with that
    // controller's styled bar.
    presentModelViewCTL(QNHomeNavigationViewCTL::create(page));
}

void QNForwardSingleton::openAwakeAcountPage(base::Value const& params)
{
    // Activation is the only account page that doesn't log a sign-in.
    openModalAccountPage("QNPersonalAwakeAcountViewCTL", params, false);
}

void QNForwardSingleton::openLoginPage(base::Value const& params)
{
    openModalAccountPage("QNPersonalLoginViewCTL", params, true);
}

void QNForwardSingleton::openQNAcountLoginPage(base::Value const& params)
{
    openModalAccountPage("QNAcountLoginVCL", params, true);
}

void QNForwardSingleton::pushByClass(char const* className, int pageTag)
{
    // forwardTo belongs to kd::KDNavigationViewCTL, so any other kind of navigation controller
    // gets nothing pushed.
    auto navigation = std::dynamic_pointer_cast<kd::KDNavigationViewCTL>(navigationController());
    if (!navigation)
        return;
    navigation->forwardTo(className, base::Dictionary { { pageTagKey, pageTag } });
}

void QNForwardSingleton::openUserRegistPage(base::Value const&)
{
    pushByClass("QNPersonalRegisterViewCTL", 22);
}

void QNForwardSingleton::openFetchPasswordPage(base::Value const&)
{
    pushByClass("QNPersonalChangePasswordViewCTL", 24);
}

void QNForwardSingleton::initData()
{
    // Calling this again replaces the forwarders, and shared pointers copied earlier from login(),
    // open() or share() keep the old ones.
    m_login = std::make_shared<VelmoForwardLogin>();
    m_open = std::make_shared<VelmoForwardOpen>();
    m_share = std::make_shared<VelmoForwardShare>();
}

namespace {

// Each route joins two names with '@'. openDealDetailPage compares a chosen route with
// ownShopRoute by its text.
constexpr char const* ownShopRoute = "VelmoDealDetail@VelmoDealDetailOurWebVCL";
constexpr char const* localRoute = "VelmoDealDetail@VelmoDealDetailLocalWebVCL";
constexpr char const* dealRoute = "VelmoDealDetail@VelmoDealDetailVCL";
constexpr char const* marketplaceRoute = "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL";

std::shared_ptr<VelmoConfigBVO> configuration()
{
    // May be null, and each reader below checks for that.
    return VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
}

// The marketplace address the system browser opens instead of the page, when the configuration
// asks for it and the deal has one.
std::optional<std::string> outsideAddress(std::shared_ptr<VelmoDealVo> const& deal)
{
    auto config = configuration();
    // Only a switch value of 2 sends a deal to the browser. Any other value, a missing deal, a
    // missing configuration or a missing switch gives no address.
    if (!deal || !config || !config->taoBaoSwitchBVO || config->taoBaoSwitchBVO->karvoH5Pj != 2)
        return std::nullopt;
    auto const wap = deal->wapUrl.value_or("");
    // A blank wap address falls back to the deal address. For example, wapUrl "  " with dealUrl
    // set gives dealUrl. With both missing, "" is returned, which still counts as an address, so
    // the deal takes the browser branch.
    return base::trim(wap).empty() ? deal->dealUrl.value_or("") : wap;
}

} // namespace

std::optional<std::string> QNForwardSingleton::dealDetailRoute(base::Value const& params)
{
    // Source type 1 wins over every other test, even "_toTaoBao".
    auto deal = params["deal"].objectAs<VelmoDealVo>();
    if (deal && deal->sourceType == 1)
        return std::string(ownShopRoute);
    // "_toTaoBao" only needs to be present; its value is never read. With it, only the browser or
    // the marketplace route remains.
    if (!params.contains("_toTaoBao")) {
        auto config = configuration();
        bool const userDefined = config && config->configTipBVO && config->configTipBVO->isUserDefineUrl;
        // utf16Length counts UTF-16 units, so a detail address of two or more units, e.g. "ab",
        // picks the local page when user-defined addresses are on. A missing one counts as zero.
        if (userDefined && deal && base::utf16Length(deal->detailUrl.value_or("")) >= 2)
            return std::string(localRoute);
        // A dealId that is present but nil or null doesn't count.
        if (params.contains("dealId") && !params["dealId"].isNilOrNull())
            return std::string(dealRoute);
    }
    // Reached also when no earlier route matched; the browser then takes precedence over the
    // marketplace page.
    if (outsideAddress(deal))
        return std::nullopt;
    return std::string(marketplaceRoute);
}

void QNForwardSingleton::openDealDetailPage(base::Value const& params)
{
    auto deal = params["deal"].objectAs<VelmoDealVo>();
    // Parameters that aren't a dictionary start from an empty one, so the route and address can
    // still be set.
    auto copy = params.isDictionary() ? params : base::Value::emptyDictionary();
    auto route = dealDetailRoute(params);
    // No route means the browser case, and the address is worked out again from the deal.
    if (!route) {
        // Only web addresses go to the system browser.
        auto url = net::Url::parse(outsideAddress(deal).value_or(""));
        // An address that doesn't parse, or any scheme other than http or https, opens nothing and
        // pushes nothing.
        if (url && (url->scheme() == "http" || url->scheme() == "https"))
            ui::Application::shared().openExternal(url->absoluteString());
        return;
    }
    if (*route == ownShopRoute && deal) {
        // dealUrl is chosen whenever it is set, even to an empty string; only an unset dealUrl
        // falls back to wapUrl.
        auto const& text = deal->dealUrl ? deal->dealUrl : deal->wapUrl;
        if (auto url = net::Url::parse(text.value_or("")))
            copy.set("url", base::Value(std::static_pointer_cast<base::Object>(url)));
    }
    copy.set(VelmoForwardSegue::routeKey, *route);
    VelmoForwardSegue::ForwardTo(copy, navigationController());
}

} // namespace app
