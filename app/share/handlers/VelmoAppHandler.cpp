/*
 * Routes the URLs that other apps open this one with to one of the five handlers made at
 * construction. handlerForScheme matches the URL's lower-cased scheme against the WeChat, QQ and
 * Sina schemes, read from the app state on each call, and falls back to the own-scheme handler.
 * The RenRen handler is held but never chosen there. handleOpenURL asks the chosen handler whether
 * the sender may send such a URL before passing the URL on. applicationDidBecomeActive writes the
 * start records.
 */
#include "app/share/handlers/VelmoAppHandler.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/share/handlers/VelmoAppHandlerQQ.h"
#include "app/share/handlers/VelmoAppHandlerRenRen.h"
#include "app/share/handlers/VelmoAppHandlerSelf.h"
#include "app/share/handlers/VelmoAppHandlerSina.h"
#include "app/share/handlers/VelmoAppHandlerWeixin.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

VelmoAppHandler::VelmoAppHandler()
    : m_qqHandler(std::make_shared<VelmoAppHandlerQQ>())
    , m_weixinHandler(std::make_shared<VelmoAppHandlerWeixin>())
    , m_sinaHandler(std::make_shared<VelmoAppHandlerSina>())
    , m_renrenHandler(std::make_shared<VelmoAppHandlerRenRen>())
    , m_dostraHandler(std::make_shared<VelmoAppHandlerSelf>())
{
}

void VelmoAppHandler::handleOpenURL(std::shared_ptr<net::Url> const& url)
{
    // Passes an empty sender name, so acceptance rests on what each handler makes of an empty
    // name.
    handleOpenURL(url, {});
}

void VelmoAppHandler::handleOpenURL(std::shared_ptr<net::Url> const& url, std::string_view sourceApplication)
{
    if (!url)
        return;
    // Lower-cased so that "WX1A" matches a registered "wx1a"; the registered scheme is compared as
    // stored.
    auto scheme = base::asciiLower(url->scheme());
    auto handler = handlerForScheme(scheme);
    if (!handler)
        return;
    // A refused URL is logged and dropped; the handler never sees it.
    if (!acceptsOpenURL(url, sourceApplication)) {
        // The URL itself may carry tokens: name only its scheme and the sender.
        base::logLine("VelmoAppHandler: refused a \"" + scheme + "\" URL from \"" + std::string(sourceApplication) + "\"");
        return;
    }
    handler->handleOpenURL(url);
}

bool VelmoAppHandler::acceptsOpenURL(std::shared_ptr<net::Url> const& url, std::string_view sourceApplication) const
{
    if (!url)
        return false;
    auto handler = handlerForScheme(base::asciiLower(url->scheme()));
    return handler && handler->acceptsSourceApplication(sourceApplication);
}

void VelmoAppHandler::applicationDidBecomeActive(ui::Application&)
{
    VelmoUtil::saveAppStartDate();
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->resetUserState(/*flag=*/false);
    auto log = VelmoUGCSingleton::sharedInstance();
    log->paramsLog("r", base::Dictionary { { "n", "launch" } });

    auto header = state->getHeaderVo();
    std::string mac = header && header->macAddress ? *header->macAddress : std::string();
    std::string fdid;
    // The advertising id is read only on system 6.0 or later with ad tracking on; otherwise fdid
    // is sent empty.
    if (kd::isSystemVersionAtLeast("6.0") && base::DeviceIds::isAdvertisingTrackingEnabled())
        fdid = base::DeviceIds::advertisingId();
    log->paramsLog("init", base::Dictionary { { "mac", mac }, { "openudid", base::DeviceIds::openUdid() }, { "fdid", fdid } });
    log->commitLog(/*immediate=*/true);
}

std::shared_ptr<VelmoAppHandlerBase> VelmoAppHandler::handlerForScheme(std::string const& scheme) const
{
    auto info = VelmoDataModelSingleton::sharedInstance()->versions().infoPlistVo;
    auto matches = [&scheme](std::optional<std::string> const& registered) {
        return registered && *registered == scheme;
    };
    // Tried in this order, so a scheme registered under two names goes to the first match.
    if (info && matches(info->weixin))
        return m_weixinHandler;
    if (info && matches(info->qqId))
        return m_qqHandler;
    if (info && matches(info->sinaWeibo))
        return m_sinaHandler;
    return m_dostraHandler;
}

} // namespace app
