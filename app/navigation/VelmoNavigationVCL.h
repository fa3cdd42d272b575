#pragma once

#include "framework/KDUI/KDNavigationViewCTL.h"

#include <memory>

namespace ui {
class NavigationController;
class ViewController;
}

namespace app {

class Karvo2DBarcodeInterface;
class KarvoForwardAddressInterface;
class KarvoForwardCheckInterface;
class KarvoForwardDealInterface;
class KarvoForwardOperatigInterface;
class KarvoForwardPassportInterface;
class KarvoForwardPersonalInterface;
class KarvoForwardPointMallInterface;
class KarvoForwardPromotionInterface;
class KarvoForwardShareInterface;
class KarvoForwardWebInterface;
class KarvoSettingInterface;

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

// The shared code's router: it keeps the current navigation controller of the shared screens
// and a registry of forward interfaces (KarvoForwardInterfaces.h), one strong entry each, which
// the sibling app fills with its pages. Nothing in this app sets an entry, so each reads null
// and the shared code's requests through them (sign-in from a favourite or a refused address
// request, the account pages of the automatic sign-in, a pushed page) open nothing. One
// instance, made only by sharedInstance() and never copied; main thread only.
class VelmoForwardSingleton : public base::Object {
    BASE_CLASS(VelmoForwardSingleton)
public:
    VelmoForwardSingleton(VelmoForwardSingleton const&) = delete;
    VelmoForwardSingleton& operator=(VelmoForwardSingleton const&) = delete;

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

    // The registry.
    std::shared_ptr<KarvoForwardShareInterface> const& share() const { return m_share; }
    void setShare(std::shared_ptr<KarvoForwardShareInterface> entry) { m_share = std::move(entry); }
    std::shared_ptr<KarvoForwardDealInterface> const& deal() const { return m_deal; }
    void setDeal(std::shared_ptr<KarvoForwardDealInterface> entry) { m_deal = std::move(entry); }
    std::shared_ptr<KarvoForwardAddressInterface> const& address() const { return m_address; }
    void setAddress(std::shared_ptr<KarvoForwardAddressInterface> entry) { m_address = std::move(entry); }
    std::shared_ptr<KarvoForwardPassportInterface> const& passport() const { return m_passport; }
    void setPassport(std::shared_ptr<KarvoForwardPassportInterface> entry) { m_passport = std::move(entry); }
    std::shared_ptr<KarvoForwardWebInterface> const& web() const { return m_web; }
    void setWeb(std::shared_ptr<KarvoForwardWebInterface> entry) { m_web = std::move(entry); }
    std::shared_ptr<KarvoSettingInterface> const& setting() const { return m_setting; }
    void setSetting(std::shared_ptr<KarvoSettingInterface> entry) { m_setting = std::move(entry); }
    std::shared_ptr<Karvo2DBarcodeInterface> const& barcode() const { return m_barcode; }
    void setBarcode(std::shared_ptr<Karvo2DBarcodeInterface> entry) { m_barcode = std::move(entry); }
    std::shared_ptr<KarvoForwardPointMallInterface> const& point() const { return m_point; }
    void setPoint(std::shared_ptr<KarvoForwardPointMallInterface> entry) { m_point = std::move(entry); }
    std::shared_ptr<KarvoForwardCheckInterface> const& checkin() const { return m_checkin; }
    void setCheckin(std::shared_ptr<KarvoForwardCheckInterface> entry) { m_checkin = std::move(entry); }
    std::shared_ptr<KarvoForwardPersonalInterface> const& personal() const { return m_personal; }
    void setPersonal(std::shared_ptr<KarvoForwardPersonalInterface> entry) { m_personal = std::move(entry); }
    std::shared_ptr<KarvoForwardOperatigInterface> const& operating() const { return m_operating; }
    void setOperating(std::shared_ptr<KarvoForwardOperatigInterface> entry) { m_operating = std::move(entry); }
    std::shared_ptr<KarvoForwardPromotionInterface> const& promotion() const { return m_promotion; }
    void setPromotion(std::shared_ptr<KarvoForwardPromotionInterface> entry) { m_promotion = std::move(entry); }

private:
    VelmoForwardSingleton() = default;

    std::weak_ptr<ui::NavigationController> m_navigationController;
    std::shared_ptr<KarvoForwardShareInterface> m_share;
    std::shared_ptr<KarvoForwardDealInterface> m_deal;
    std::shared_ptr<KarvoForwardAddressInterface> m_address;
    std::shared_ptr<KarvoForwardPassportInterface> m_passport;
    std::shared_ptr<KarvoForwardWebInterface> m_web;
    std::shared_ptr<KarvoSettingInterface> m_setting;
    std::shared_ptr<Karvo2DBarcodeInterface> m_barcode;
    std::shared_ptr<KarvoForwardPointMallInterface> m_point;
    std::shared_ptr<KarvoForwardCheckInterface> m_checkin;
    std::shared_ptr<KarvoForwardPersonalInterface> m_personal;
    std::shared_ptr<KarvoForwardOperatigInterface> m_operating;
    std::shared_ptr<KarvoForwardPromotionInterface> m_promotion;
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
