/*
 * Sets up the plain operational web page with a normal window level, the "v6_" toolbar pictures
 * and a back button. From it derives a reward page that hides the bar, stretches the web view to
 * the top and adds its own close button.
 */
#include "app/web/pages/QNWebVCL.h"

#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace app {

void QNWebVCL::viewDidLoad()
{
    QNOperationalWebVCL::viewDidLoad();
    if (auto shownIn = window())
        shownIn->setWindowLevel(ui::WindowLevel::Normal);
    loadToolbarImages("v6_");
    qnAddBackButtonToNavigator();
}

void QNFirstOrderRewardVCL::buildSceneViews()
{
    // The scene is built once: with a web view present, the close button is not added again.
    if (webView())
        return;
    QNWebVCL::buildSceneViews();
    // The button sits at the top right, 44 points square and 20 points from the top.
    auto close = ui::Button::create(ui::ButtonType::Custom, { view()->bounds().width() - 44, 20, 44, 44 });
    close->setTitle("关闭", ui::ControlState::Normal);
    close->addTarget(std::static_pointer_cast<QNFirstOrderRewardVCL>(shared_from_this()), &QNFirstOrderRewardVCL::closeBtnClicked,
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(close);
    m_closeButton = close;
}

void QNFirstOrderRewardVCL::viewDidLoad()
{
    QNWebVCL::viewDidLoad();
    kdNavigatorView()->setHidden(true);
    // Without a bar the page fills the screen above its toolbar.
    if (auto web = webView()) {
        auto const frame = web->frame();
        // The bottom edge stays put because the height becomes the old maxY, e.g. y 64 and height
        // 400 become y 0 and height 464.
        web->setFrame({ frame.x(), 0, frame.width(), frame.maxY() });
    }
}

void QNFirstOrderRewardVCL::closeBtnClicked()
{
    dismissViewController(/*animated=*/true);
    // The notification is posted right after the animated dismissal is requested.
    base::NotificationCenter::defaultCenter().post(showHomePageFinishNotification);
}

} // namespace app
