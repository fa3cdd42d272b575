/*
 * Shows and hides a controller's loading HUD, its in-page loading label and a short-lived tip HUD,
 * each found again by its own tag rather than kept in a field. The loading HUD and the label live
 * in the controller's view. The tip lives in the application's first window, so the once-only tip
 * functions check one place whatever the controller. A KDBaseViewCTL screen answers hiding the
 * loading view and the loading rect itself; other controllers get the plain behaviour here.
 */
#include "framework/KDUI/UIViewControllerTip.h"

#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDActivityLabel.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDProgressHud.h"
#include "platform/base/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace kd {

bool isLoadingViewExists(ui::ViewController& controller)
{
    auto hud = controller.view()->viewWithTag(loadingHudTag);
    // A hidden HUD stays in the view at alpha 0, so being present alone does not count as showing.
    return hud && hud->alpha() > 0;
}

std::shared_ptr<ui::Window> window(ui::ViewController const&)
{
    auto windows = ui::Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

void showLoadingView(ui::ViewController& controller, std::string const& text)
{
    auto view = controller.view();
    auto tagged = view->viewWithTag(loadingHudTag);
    auto hud = std::dynamic_pointer_cast<ui::ProgressHud>(tagged);
    // Another kind of loading view holds the tag: it stays the only one.
    if (tagged && !hud)
        return;
    // The HUD is made once and tagged; later calls only change its text and show it again.
    if (!hud) {
        hud = KDProgressHud::create(view);
        hud->setMode(ui::ProgressHudMode::Indeterminate);
        hud->setTag(loadingHudTag);
        view->addSubview(hud);
    }
    hud->setLabelText(text);
    hud->show(/*animated=*/true);
    // Sized to the view after showing and raised above any subviews added since.
    hud->setFrame(view->bounds());
    view->bringSubviewToFront(hud);
}

void showEmpty(ui::ViewController&, base::Value const&, base::Value const&)
{
}

void showLoading(ui::ViewController& controller, bool show)
{
    auto view = controller.view();
    auto existing = view->viewWithTag(pageLoadingTag);
    if (!show) {
        if (existing)
            existing->removeFromSuperview();
        return;
    }
    if (existing) {
        view->bringSubviewToFront(existing);
        return;
    }
    auto frame = view->frame();
    // Example: a 320 x 480 view frame becomes y 64 (0 before iOS 7) with height 438; a loading
    // rect wider than 1 point replaces it, and non-screens return the zero rect, which keeps this
    // default.
    frame.origin.y = isIOS7OrLater() ? 64 : 0;
    frame.size.height -= 42;
    if (auto rect = getLoadingRect(controller); rect.width() > 1)
        frame = rect;
    auto label = KDActivityLabel::create(frame, 2, std::string("正在加载..."));
    // The label takes the view's background colour so it blends with the page it covers.
    label->setBackgroundColor(view->backgroundColor());
    label->setTag(pageLoadingTag);
    view->addSubview(label);
}

void hideLoadingView(ui::ViewController& controller)
{
    // A screen has its own, which removes the box at once.
    if (auto* screen = dynamic_cast<KDBaseViewCTL*>(&controller))
        return screen->hideLoadingView();
    if (auto hud = std::dynamic_pointer_cast<ui::ProgressHud>(controller.view()->viewWithTag(loadingHudTag)))
        hud->hide(/*animated=*/false);
}

ui::InterfaceOrientation currentOrientation(ui::ViewController const&)
{
    return static_cast<ui::InterfaceOrientation>(ui::Application::shared().statusBarOrientation());
}

void showTip(ui::ViewController& controller, std::string const& text, std::optional<std::string> const& imageName)
{
    auto tipWindow = window(controller);
    if (!tipWindow)
        return;
    auto imageView = imageName ? ui::ImageView::create(KDURLCache::sharedCache()->imageForURL(*imageName)) : ui::ImageView::create();
    auto hud = KDProgressHud::create(tipWindow);
    // Removed on hide, so once it has faded isTipExits finds no tip in the window.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setCustomView(imageView);
    hud->setMode(ui::ProgressHudMode::CustomView);
    // Example: a text of 17 units goes to the details label under an empty title; one of 16 units
    // stays in the title.
    if (base::utf16Length(text) >= tipDetailsLength) {
        hud->setLabelText("");
        hud->setDetailsLabelText(text);
    } else {
        hud->setLabelText(text);
    }
    hud->setTag(tipHudTag);
    tipWindow->addSubview(hud);
    hud->setBounds(tipWindow->bounds());
    hud->show(/*animated=*/true);
    hud->setAlpha(tipAlpha);
    // Fades out after tipShownSeconds and then leaves the window.
    hud->hide(/*animated=*/true, tipShownSeconds);
    tipWindow->bringSubviewToFront(hud);
}

namespace {

void showTipOnce(ui::ViewController& controller, std::string const& text, char const* imageName)
{
    if (isTipExits(controller))
        return;
    showTip(controller, text, imageName ? std::optional<std::string>(imageName) : std::nullopt);
}

} // namespace

void showErrorTip(ui::ViewController& controller, std::string const& text)
{
    showTipOnce(controller, text, "bundle://network_error.png");
}

void showFailTip(ui::ViewController& controller, std::string const& text)
{
    showTipOnce(controller, text, "bundle://tip_error.png");
}

void showSuccessTip(ui::ViewController& controller, std::string const& text)
{
    showTipOnce(controller, text, "bundle://tip_ok.png");
}

void showTextTip(ui::ViewController& controller, std::string const& text)
{
    showTipOnce(controller, text, nullptr);
}

void hideTip(ui::ViewController& controller)
{
    auto tipWindow = window(controller);
    if (!tipWindow)
        return;
    if (auto hud = std::dynamic_pointer_cast<ui::ProgressHud>(tipWindow->viewWithTag(tipHudTag)))
        hud->hide(/*animated=*/false);
}

bool isTipExits(ui::ViewController const& controller)
{
    auto tipWindow = window(controller);
    return tipWindow && tipWindow->viewWithTag(tipHudTag);
}

std::shared_ptr<ui::ViewController> topViewController(ui::ViewController& controller)
{
    auto navigation = controller.navigationController();
    if (navigation && navigation->topViewController())
        return navigation->topViewController();
    // Without a navigation controller the search starts from the controller itself.
    std::shared_ptr<ui::ViewController> start = navigation ? std::static_pointer_cast<ui::ViewController>(navigation) : base::sharedFrom(&controller);
    if (auto modal = start->modalViewController())
        return modal;
    // The presented controller is asked for only on system 5.0 or later.
    if (isSystemVersionAtLeast("5.0")) {
        if (auto presented = controller.presentedViewController())
            return presented;
    }
    return start;
}

void assignParamDict(ui::ViewController&, base::Value const&)
{
}

ui::Rect getLoadingRect(ui::ViewController& controller)
{
    // Other controllers have no loading rect and return the zero rect.
    if (auto* screen = dynamic_cast<KDBaseViewCTL*>(&controller))
        return screen->getLoadingRect();
    return {};
}

} // namespace kd
