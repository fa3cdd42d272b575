#pragma once

#include "app/shell/navigation/KarvoForwardInterfaces.h"
#include "platform/base/Object.h"

#include <memory>
#include <mutex>

namespace ui {
class NavigationController;
class ViewController;
}

namespace app {

// The shared code's router: it keeps the current navigation controller of the shared screens
// (weakly; the base screens hand it over each time one appears, through the hook installApp()
// gives the framework) and a registry of forward interfaces. The app fills no entry, so each
// reads null and the shared screens' requests through it open nothing. One instance, made under
// a lock on the class. Main thread only.
class VelmoForwardSingleton : public base::Object {
    BASE_CLASS(VelmoForwardSingleton)
public:
    static std::shared_ptr<VelmoForwardSingleton> sharedInstance();
    // A new router while none is shared (sharedInstance() makes it through this); null after.
    static std::shared_ptr<VelmoForwardSingleton> allocWithZone();
    static void resetForTesting();

    // The current navigation controller, recomputed from the key window (the tablet rule on a
    // tablet); the stored one when the window's root is no navigation controller.
    std::shared_ptr<ui::NavigationController> navigationController();
    std::shared_ptr<ui::NavigationController> padNavigationController();
    void resetNavigationController();
    void setNavigationController(std::shared_ptr<ui::NavigationController> const& navigationController);
    // Presents from the current navigation controller, animated; skipped when the controller is
    // a navigation controller and it and the current one each hold exactly one page, of the same
    // class.
    void presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller);
    void initData() { }

    // The registry; nothing sets an entry.
    std::shared_ptr<KarvoForwardShareInterface> share;
    std::shared_ptr<KarvoForwardDealInterface> deal;
    std::shared_ptr<KarvoForwardAddressInterface> address;
    std::shared_ptr<KarvoForwardPassportInterface> passport;
    std::shared_ptr<KarvoForwardWebInterface> web;
    std::shared_ptr<KarvoSettingInterface> setting;
    std::shared_ptr<Karvo2DBarcodeInterface> barcode;
    std::shared_ptr<KarvoForwardPointMallInterface> point;
    std::shared_ptr<KarvoForwardCheckInterface> checkin;
    std::shared_ptr<KarvoForwardPersonalInterface> personal;
    std::shared_ptr<KarvoForwardOperatigInterface> operating;
    std::shared_ptr<KarvoForwardPromotionInterface> promotion;

private:
    std::shared_ptr<ui::NavigationController> lookUp(bool padRule);

    std::weak_ptr<ui::NavigationController> m_navigationController;
};

} // namespace app
