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
    std::shared_ptr<ui::NavigationController> lookUp(bool pad);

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
