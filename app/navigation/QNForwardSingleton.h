#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
class Window;
}

namespace app {

class VelmoForwardLogin;
class VelmoForwardOpen;
class VelmoForwardShare;

// The app's router: knows the navigation controller the user works on and opens the pages every
// part of the app needs, whatever screen asks: the sign-in and account-activation pages
// (presented in a QNHomeNavigationViewCTL), registration and the new-password page (pushed by
// class). One instance, made on first use by sharedInstance() only and never copied; main
// thread only.
class QNForwardSingleton : public base::Object {
    BASE_CLASS(QNForwardSingleton)
public:
    QNForwardSingleton(QNForwardSingleton const&) = delete;
    QNForwardSingleton& operator=(QNForwardSingleton const&) = delete;

    static std::shared_ptr<QNForwardSingleton> sharedInstance();
    static void resetForTesting();

    // Recomputed from the key window: the root navigation controller, what it presents, that
    // container's top screen, and that screen's navigation controller. A window whose root is no
    // navigation controller leaves the stored one as it is.
    std::shared_ptr<ui::NavigationController> navigationController();
    void setNavigationController(std::shared_ptr<ui::NavigationController> const& navigation);
    // Recomputes the current navigation controller and drops the result.
    void resetNavigationController() { navigationController(); }
    // The keyboard's window ("UITextEffectsWindow") when the application has one, else its first
    // window; null without windows.
    std::shared_ptr<ui::Window> window() const;

    // Presents from the current navigation controller, animated; nothing when the controller is
    // a one-page stack of the same screen class as the one already shown there.
    void presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller);

    // The modal account pages, made by class with the parameters; the sign-in pages log "ologin".
    void openAwakeAcountPage(base::Value const& params);
    void openLoginPage(base::Value const& params);
    void openQNAcountLoginPage(base::Value const& params);
    // Pushed by class with only their page tag (22 and 24); the parameters are not passed on.
    void openUserRegistPage(base::Value const& params);
    void openFetchPasswordPage(base::Value const& params);

    // The deal page a deal opens on ("deal", "dealId", "_toTaoBao" of the parameters): the own
    // shop's page for its deals; else the configured local page, the deal page by id or the
    // marketplace page, which the configuration may send to the system browser instead.
    void openDealDetailPage(base::Value const& params);
    // The route openDealDetailPage pushes, nothing when the deal goes to the system browser.
    static std::optional<std::string> dealDetailRoute(base::Value const& params);

    std::shared_ptr<VelmoForwardLogin> const& login() const { return m_login; }
    std::shared_ptr<VelmoForwardOpen> const& open() const { return m_open; }
    std::shared_ptr<VelmoForwardShare> const& share() const { return m_share; }
    // Makes the forwarders.
    void initData();

    static constexpr char const* pageTagKey = "KDNavigationCTLPageTagKey";

    // Where the router's usage events go (the usage log, installed at start-up); none: dropped.
    using UsageEventLogger = std::function<void(std::string const& event)>;
    static void setUsageEventLogger(UsageEventLogger logger);
    static void logUsageEvent(std::string const& event);

private:
    QNForwardSingleton() = default;
    void openModalAccountPage(char const* className, base::Value const& params, bool logsSignIn);
    void pushByClass(char const* className, int pageTag);

    std::weak_ptr<ui::NavigationController> m_navigationController;
    std::shared_ptr<VelmoForwardLogin> m_login;
    std::shared_ptr<VelmoForwardOpen> m_open;
    std::shared_ptr<VelmoForwardShare> m_share;
};

} // namespace app
