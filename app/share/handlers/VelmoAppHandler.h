#pragma once

#include "app/share/handlers/VelmoAppHandlerBase.h"

#include <memory>
#include <string_view>

namespace ui {
class Application;
}

namespace app {

class VelmoAppHandlerQQ;
class VelmoAppHandlerRenRen;
class VelmoAppHandlerSelf;
class VelmoAppHandlerSina;
class VelmoAppHandlerWeixin;

// The dispatcher of the URLs other apps open this one with. It picks the handler by the URL's
// scheme, compared in lower case with the schemes of the app's URL types in the app state
// (weixin, qqId, sinaWeibo); every other URL goes to the own-scheme handler, which accepts it
// without acting. A URL for a social network is taken only from that network's app: a named
// sender that is not the expected one is refused and logged without the URL's contents.
//
// The application delegate makes one while it is made and keeps it for the process; it holds
// its handlers strongly. Main thread only.
class VelmoAppHandler final : public VelmoAppHandlerBase {
    BASE_CLASS(VelmoAppHandler)
public:
    // Makes the five handlers: QQ, WeChat, RenRen, Sina, own scheme.
    VelmoAppHandler();

    // Dispatches a URL that names no sender (the older open-URL entry point).
    void handleOpenURL(std::shared_ptr<net::Url> const& url) override;
    // Dispatches a URL sent by `sourceApplication` (empty when the system does not say).
    void handleOpenURL(std::shared_ptr<net::Url> const& url, std::string_view sourceApplication);
    // Whether handleOpenURL hands such a URL from that sender to a handler; a URL for a social
    // network from another sender, and no URL at all, it refuses.
    bool acceptsOpenURL(std::shared_ptr<net::Url> const& url, std::string_view sourceApplication) const;

    // Records the start: today in the start log, the user type worked out again, and the usage
    // events "r" {"n": "launch"} and "init" with the device ids, sent at once. Nothing calls it;
    // the application delegate writes its own launch record.
    void applicationDidBecomeActive(ui::Application& application);

    bool backOrActivityStatus() const { return m_backOrActivityStatus; }
    void setBackOrActivityStatus(bool status) { m_backOrActivityStatus = status; }
    std::shared_ptr<VelmoAppHandlerQQ> const& qqHandler() const { return m_qqHandler; }
    void setQqHandler(std::shared_ptr<VelmoAppHandlerQQ> handler) { m_qqHandler = std::move(handler); }
    std::shared_ptr<VelmoAppHandlerWeixin> const& weixinHandler() const { return m_weixinHandler; }
    void setWeixinHandler(std::shared_ptr<VelmoAppHandlerWeixin> handler) { m_weixinHandler = std::move(handler); }
    std::shared_ptr<VelmoAppHandlerSina> const& sinaHandler() const { return m_sinaHandler; }
    void setSinaHandler(std::shared_ptr<VelmoAppHandlerSina> handler) { m_sinaHandler = std::move(handler); }
    std::shared_ptr<VelmoAppHandlerRenRen> const& renrenHandler() const { return m_renrenHandler; }
    void setRenrenHandler(std::shared_ptr<VelmoAppHandlerRenRen> handler) { m_renrenHandler = std::move(handler); }
    std::shared_ptr<VelmoAppHandlerSelf> const& dostraHandler() const { return m_dostraHandler; }
    void setDostraHandler(std::shared_ptr<VelmoAppHandlerSelf> handler) { m_dostraHandler = std::move(handler); }

private:
    std::shared_ptr<VelmoAppHandlerBase> handlerForScheme(std::string const& scheme) const;

    bool m_backOrActivityStatus = false;
    std::shared_ptr<VelmoAppHandlerQQ> m_qqHandler;
    std::shared_ptr<VelmoAppHandlerWeixin> m_weixinHandler;
    std::shared_ptr<VelmoAppHandlerSina> m_sinaHandler;
    std::shared_ptr<VelmoAppHandlerRenRen> m_renrenHandler;
    std::shared_ptr<VelmoAppHandlerSelf> m_dostraHandler;
};

} // namespace app
