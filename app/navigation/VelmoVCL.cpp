/*
 * A base screen: init hides the bottom bar when pushed, loading sets the background and hides the
 * navigation bar, and each appearance keeps the platform bar hidden and hands the navigation
 * controller to VelmoForwardSingleton. Failures end page loading and show a page tip and, when
 * there is one, a text message.
 */
#include "app/navigation/VelmoVCL.h"

#include "app/navigation/QNScreenChrome.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

namespace app {

void VelmoVCL::initWithNibName(std::optional<std::string> nibName)
{
    KDBaseViewCTL::initWithNibName(std::move(nibName));
    setHidesBottomBarWhenPushed(true);
}

void VelmoVCL::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    view()->setBackgroundColor(kd::colorWithHex(0xE63955));
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
        // Hidden through the controller and on the bar itself.
        navigation->navigationBar()->setHidden(true);
    }
    resetStyleForIOS7();
}

void VelmoVCL::viewWillAppear(bool animated)
{
    KDBaseViewCTL::viewWillAppear(animated);
    // The page draws its own bars (the tab container its tab pages' title bars): the navigation
    // controller's bar stays hidden; the navigation controller goes to the shared router.
    auto navigation = navigationController();
    if (!navigation)
        return;
    qnchrome::keepPlatformBarHidden(*navigation);
    // The router keeps this only weakly.
    VelmoForwardSingleton::sharedInstance()->setNavigationController(navigation);
}

void VelmoVCL::dealError(kd::KDErrorDescription const& error)
{
    BASE_ASSERT_MAIN_THREAD();
    auto protector = base::sharedFrom(this);
    auto const message = qnchrome::plainScreenFailureMessage(error);
    showPageLoading(false);
    // The page tip comes first; the text tip only when a message was produced.
    showPageTip(std::nullopt, std::nullopt, 2);
    if (message)
        kd::showTextTip(*this, *message);
}

} // namespace app
