#pragma once

#include "framework/KDUI/KDNavigationViewCTL.h"

#include <memory>

namespace ui {
class NavigationController;
class ViewController;
}

namespace app {

// The navigation controller that holds the window's root (drag-back on).
class VelmoNavigationVCL : public kd::KDNavigationViewCTL {
    BASE_CLASS(VelmoNavigationVCL)
public:
    static std::shared_ptr<VelmoNavigationVCL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<VelmoNavigationVCL>(std::move(root));
    }
};

// The declared kind of the routers' current navigation controller.
class QNNavigationViewVCL : public kd::KDNavigationViewCTL {
    BASE_CLASS(QNNavigationViewVCL)
public:
    static std::shared_ptr<QNNavigationViewVCL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<QNNavigationViewVCL>(std::move(root));
    }
};

// The navigation controller the user works on, as both routers find it: the key window's root
// navigation controller (on a tablet, its first or second child when that is a navigation
// controller), what it presents, that container's top screen and that screen's navigation
// controller, which becomes `stored`. A window whose root is no navigation controller leaves
// `stored` as it is and answers it.
std::shared_ptr<ui::NavigationController> currentNavigationController(std::weak_ptr<ui::NavigationController>& stored,
    bool tablet = false);
// Presents from the current navigation controller, animated; nothing when the controller is a
// one-page stack of the same screen class as the one already shown there.
void presentOnCurrentNavigation(std::shared_ptr<ui::NavigationController> const& current,
    std::shared_ptr<ui::ViewController> const& controller);

// The shared code's router: it keeps the current navigation controller of the shared screens.
// Its forward registries (share, deal, address, passport, web, ...) are never filled in this
// app, so requests through them open nothing. One instance; main thread only.
class VelmoForwardSingleton : public base::Object {
    BASE_CLASS(VelmoForwardSingleton)
public:
    static std::shared_ptr<VelmoForwardSingleton> sharedInstance();
    static void resetForTesting();

    // Recomputed as the app's router does (on a tablet from the root's first or second child
    // when that is a navigation controller); the stored one when the window's root is none.
    std::shared_ptr<ui::NavigationController> navigationController();
    std::shared_ptr<ui::NavigationController> padNavigationController();
    void setNavigationController(std::shared_ptr<ui::NavigationController> const& navigation) { m_navigationController = navigation; }
    void resetNavigationController() { navigationController(); }
    void presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller);
    void initData() { }

private:
    std::weak_ptr<ui::NavigationController> m_navigationController;
};

// Another holder of the current navigation controller, kept for the shared code.
class VelmoPageController : public base::Object {
    BASE_CLASS(VelmoPageController)
public:
    static std::shared_ptr<VelmoPageController> shareInstance();
    std::shared_ptr<ui::NavigationController> navigationController();
    void setNavigationController(std::shared_ptr<ui::NavigationController> navigation) { m_navigationController = std::move(navigation); }

private:
    std::shared_ptr<ui::NavigationController> m_navigationController;
};

} // namespace app
