/*
 * Gives the app's plain screens their look and their handling of failed requests. The static
 * helpers take any kd::KDBaseViewCTL so other screens can reuse them, while the overrides apply
 * them to this screen. A failed request goes from didNetworkError to showNetworkError, then to the
 * screen's own dealError, which passes it to qnchrome::dealPlainScreenError.
 */
#include "app/navigation/QNBaseVCL.h"

#include "framework/KDUI/UIColorHex.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

namespace app {

void QNBaseVCL::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    applyPlainLook(*this);
    qnResetStyleForIOS7();
}

void QNBaseVCL::applyPlainLook(kd::KDBaseViewCTL& screen)
{
    screen.view()->setBackgroundColor(kd::colorWithHex(0xE63955));
    // A screen not yet inside a navigation controller gets only the background.
    if (auto navigation = screen.navigationController()) {
        navigation->setNavigationBarHidden(true, false);
        navigation->navigationBar()->setHidden(true);
    }
}

void QNBaseVCL::didNetworkError(base::Dictionary const& userInfo)
{
    BASE_ASSERT_MAIN_THREAD();
    // Keeps this screen alive while the error is handled, even if handling it drops the screen's
    // last other owner.
    auto protector = base::sharedFrom(this);
    showNetworkError(*this, userInfo);
}

void QNBaseVCL::showNetworkError(kd::KDBaseViewCTL& screen, base::Dictionary const& userInfo)
{
    screen.hideLoadingView();
    auto request = userInfo.get("request").objectAs<kd::KDASIFormDataRequest>();
    // dealError is virtual, so a subclass's own handling runs here.
    screen.dealError(*kd::KDBaseNetworkApi::getErrorDescription(request));
}

void QNBaseVCL::dealError(kd::KDErrorDescription const& error)
{
    BASE_ASSERT_MAIN_THREAD();
    // enableShowPageTip decides whether the server-error page tip shows as well as the banner or
    // text tip.
    qnchrome::dealPlainScreenError(*this, error, enableShowPageTip());
}

} // namespace app
