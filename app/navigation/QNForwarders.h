#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>

namespace ui {
class NavigationController;
class ViewController;
}

namespace app {

// The base of the forwarders: they open pages on the router's current navigation controller.
class QNForwardBase : public base::Object {
    BASE_CLASS(QNForwardBase)
public:
    using Completion = std::function<void(base::Value const&)>;
    // The router's current navigation controller, whatever was stored.
    std::shared_ptr<ui::NavigationController> navigationController() const;
    void setNavigationController(std::shared_ptr<ui::NavigationController> const& navigation) { m_navigationController = navigation; }

private:
    std::weak_ptr<ui::NavigationController> m_navigationController;
};

// Pushes a new interaction web page; when that page asks for it, the interaction page beneath
// reloads as the new one goes back.
class VelmoForwardOpen : public QNForwardBase {
    BASE_CLASS(VelmoForwardOpen)
public:
    // The completion runs with nil just before the push; nothing runs without a navigation.
    void openPage(base::Value const& params, Completion const& completion);
    // Pops n pages without animation when the stack holds more than n (n at least 1).
    void closeMiddleViewController(int n);
};

// Opens the share picker and the share edit page.
class VelmoForwardShare : public QNForwardBase {
    BASE_CLASS(VelmoForwardShare)
public:
    // Pushes "VelmoShare@VelmoShareVCL" with {"shareVo": record}; the completion is not called.
    void openShareEditPage(base::Value const& shareVo, Completion const& completion);
    // Shows the share picker under the top page with the record of "shareVo"; a chosen channel
    // that needs the edit page opens it; the picker then goes away.
    void openSharePage(base::Value const& params, Completion const& closeCallBack);
};

// Sign-in for web pages: opens the sign-in page when nobody is signed in and, after a sign-in,
// reloads the calling web page with the address asked for or opens it on a new page ("isreload").
class VelmoForwardLogin : public QNForwardBase {
    BASE_CLASS(VelmoForwardLogin)
public:
    void accessForward(base::Value const& params);
    // Logs "ologin"; signed in: accessForward; else the completion (nil) and the sign-in page.
    // "KDNavigationCTLIsModelKey" is set to "" in the caller's parameters.
    void openLoginPage(base::Value& params, Completion const& completion);
};

} // namespace app
