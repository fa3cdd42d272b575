/*
 * Builds the look and page states of the app's base screens on top of the framework screen: the
 * custom-bar decoration, loading views, page tips, the status-bar view and the response to failed
 * requests. Views are added with fixed tags and found again by tag, so a later call can find what
 * an earlier one added. Screens reach these functions through their qn operations.
 * dealPlainScreenError combines plainScreenFailureMessage, the in-page loading and the page tip in
 * one step.
 */
#include "app/navigation/QNScreenChrome.h"

#include "app/core/VelmoFunctions.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/views/Picture.h"
#include "app/views/loading/VelmoLoadingActivityLabel.h"
#include "app/views/loading/VelmoLoadingView.h"
#include "app/views/tips/VelmoNetworkNotReachableTipView.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDPageChromeViews.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace app::qnchrome {

namespace {

constexpr double barHeight = 44;
constexpr double statusBarHeight = 20;

} // namespace

void showPopupLoadingView(kd::KDBaseViewCTL& screen, Look look, std::optional<std::string> const& text,
    std::optional<std::string> const& subText, bool fullScreen)
{
    auto content = screen.view();
    // A full-screen loading view goes in the window, falling back to the screen's view when the
    // screen has no window yet.
    std::shared_ptr<ui::View> container = fullScreen ? std::shared_ptr<ui::View>(content->window()) : content;
    if (!container)
        container = content;
    auto const& views = kd::KDPageChromeViews::installed();
    // One loading view at a time, wherever it lies: a full-screen one is in the window, where
    // hiding looks first.
    auto const shownIn = content->window();
    bool const shown = (shownIn && shownIn->viewWithTag(popupLoadingTag)) || content->viewWithTag(popupLoadingTag);
    // Nothing is added when the framework has no page chrome views installed.
    if (!shown && views) {
        auto box = views->popupLoading(container->bounds(), text, subText);
        box->setBackgroundColor(ui::Color::clear());
        // Only a VelmoLoadingView with an activity label can lose its sub-text; any other view
        // keeps its own.
        if (auto loading = std::dynamic_pointer_cast<VelmoLoadingView>(box); loading && !look.popupSubText) {
            if (auto label = loading->activityLabel())
                label->subLabel()->setText("");
        }
        box->setTag(popupLoadingTag);
        container->addSubview(box);
    }
    // Added last inside the screen's view, the loading view would lie over the custom bar, so the
    // bar is brought back in front of it.
    if (!fullScreen)
        kd::KDBaseViewCTL::bringNavigatorToFront(*container, screen.kdNavigatorView());
}

void hideLoadingView(kd::KDBaseViewCTL& screen)
{
    screen.hideLoadingView();
}

void showPageLoading(kd::KDBaseViewCTL& screen, bool show)
{
    screen.showPageLoading(show);
    // The app's screens show the loading text without the slogan beneath it.
    if (auto label = std::dynamic_pointer_cast<VelmoLoadingActivityLabel>(screen.view()->viewWithTag(pageLoadingTag)))
        label->subLabel()->setText("");
}

void showPageTip(kd::KDBaseViewCTL& screen, std::optional<std::string> const& title,
    std::optional<std::string> const& detail, int tipType)
{
    screen.showPageTip(title, detail, tipType);
}

void hidePageTip(kd::KDBaseViewCTL& screen)
{
    screen.hidePageTip();
}

void resetStyleForIOS7(kd::KDBaseViewCTL& screen, Look look)
{
    if (!kd::isIOS7OrLater())
        return;
    screen.setEdgesForExtendedLayout(ui::RectEdge::None);
    screen.setExtendedLayoutIncludesOpaqueBars(false);
    screen.setAutomaticallyAdjustsScrollViewInsets(false);
    // The layout settings apply to pager pages too; only the status-bar view is left out for them.
    if (screen.showsInsidePager())
        return;
    auto content = screen.view();
    auto status = ui::View::create({ 0, 0, content->frame().width(), statusBarHeight });
    status->setBackgroundColor(kd::colorWithHex(look.statusBarColour));
    status->setTag(statusBarTag);
    content->addSubview(status);
}

std::shared_ptr<ui::Button> resetNavigatorView(kd::KDBaseViewCTL& screen, std::shared_ptr<kd::KDNavigatorView> const& navigator)
{
    if (!navigator)
        return nullptr;
    // A 36-point square, 5 points from the left and centred in the 44-point bar: (44 − 36) / 2 = 4
    // points from its top.
    auto button = ui::Button::create(ui::ButtonType::Custom, { 5, (barHeight - 36) / 2, 36, 36 });
    button->setImage(picture("bundle://common_goback_btn@2x.png"), ui::ControlState::Normal);
    button->addTarget(base::sharedFrom(&screen), &kd::KDBaseViewCTL::goBackFromNavigator, ui::ControlEvent::TouchUpInside);
    navigator->addSubview(button);
    // A 1×1 picture of the bar colour, set as the layer's contents, fills the whole bar.
    navigator->layer()->setContents(VelmoUtil::imageWithColor(kd::colorWithHex(0xF4F4F4), { 0, 0, 1, 1 }));
    navigator->setDisplayShadow(false);
    navigator->setTitleFont(ui::Font::systemFont(17));
    auto frame = navigator->frame();
    frame.origin.y = kd::isIOS7OrLater() ? statusBarHeight : 0;
    frame.size.height = barHeight;
    navigator->setFrame(frame);
    navigator->setBackgroundColor(ui::Color::clear());
    return button;
}

void addNaviTextLabel(kd::KDBaseViewCTL& screen)
{
    auto navigator = screen.kdNavigatorView();
    // Needs a custom bar. The label takes the middle two thirds; for a 320-point bar that is x
    // 53.3 and width 213.3.
    double const w = navigator->frame().width();
    double const h = navigator->frame().height();
    auto label = ui::Label::create({ w / 6, 0, w * 2 / 3, h });
    label->setTag(titleLabelTag);
    label->setFont(ui::Font::systemFont(17));
    label->setTextColor(kd::colorWithHex(0x444444));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    navigator->addSubview(label);
}

std::shared_ptr<ui::Label> naviTitleLabel(kd::KDBaseViewCTL& screen)
{
    // Only direct subviews are searched, and the first one with the tag wins.
    for (auto const& subview : screen.kdNavigatorView()->subviews()) {
        if (subview->tag() == titleLabelTag)
            return std::dynamic_pointer_cast<ui::Label>(subview);
    }
    return nullptr;
}

void naviTitleTextLabel(kd::KDBaseViewCTL& screen, std::string const& text)
{
    if (auto label = naviTitleLabel(screen))
        label->setText(text);
}

void addTopHorizontalLine(kd::KDBaseViewCTL& screen)
{
    auto navigator = screen.kdNavigatorView();
    double const h = hairlineWidth();
    auto line = ui::Layer::create();
    line->setBackgroundColor(kd::colorWithHex(0xD8D8D8));
    // A hairline at the bottom of the 44-point bar, as wide as the screen's view, added without
    // animation.
    line->setFrame({ 0, barHeight - h, screen.view()->frame().width(), h });
    kd::addSublayerWithoutAnimation(navigator->layer(), line);
}

void addBackButton(kd::KDBaseViewCTL& screen)
{
    screen.emptySystemBackItems();
    resetNavigatorView(screen, screen.kdNavigatorView());
    addTopHorizontalLine(screen);
    addNaviTextLabel(screen);
}

void placeBelowNavigator(kd::KDBaseViewCTL& screen, ui::View& content)
{
    double const top = screen.kdNavigatorView()->frame().maxY();
    auto const frame = content.frame();
    // Content that already starts at or below the bar is left alone.
    if (frame.minY() >= top)
        return;
    // Example: a bar ending at 64 and content from 0 to 568 gives content starting at 64 and 504
    // high; content ending above the bar gets height 0.
    content.setFrame({ frame.x(), top, frame.width(), std::max(0.0, frame.maxY() - top) });
}

void keepPlatformBarHidden(ui::NavigationController& navigation)
{
    if (!navigation.isNavigationBarHidden())
        navigation.setNavigationBarHidden(true, /*animated=*/false);
    // The bar view itself is hidden too, not only the controller's flag.
    navigation.navigationBar()->setHidden(true);
}

void viewWillAppearDeal(kd::KDBaseViewCTL& screen)
{
    auto navigation = screen.navigationController();
    if (!navigation)
        return;
    // The screen's own bar is the one a person sees and touches: the platform's bar stays hidden,
    // or it would lie over the screen's own bar and take its touches; it shows only where the
    // screen's own bar lies at its foot.
    screen.placePlatformBar(*navigation);
    // Every appearance hands over its navigation controller, so the router holds the controller of
    // the screen that appeared last.
    QNForwardSingleton::sharedInstance()->setNavigationController(navigation);
}

void showNoNetworkBanner()
{
    VelmoNetworkNotReachableTipView::create(noNetworkText, {}, 3, 1, true)->show();
}

void retry(kd::KDBaseViewCTL& screen)
{
    auto protector = base::sharedFrom(&screen);
    if (auto const& model = screen.model())
        model->setPageNumber(1);
    // Screens without the load hook only get the page reset.
    if (auto* loader = dynamic_cast<kd::KDLoadItemsHook*>(&screen))
        loader->loadItems();
}

std::string getNoNetworkHtml()
{
    std::string html = "<body>";
    // The line breaks push the message down the page; the non-breaking spaces indent each line.
    for (int i = 0; i < 17; ++i)
        html += "<br>";
    html += "<font size=\"8\" color=\"gray\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;亲，页面加载失败！</font><br><br>";
    html += "<font size=\"6\" color=\"gray\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
            "此页面无法展示，请检查您的网络连接，或稍后重试。</font></body>";
    return html;
}

std::optional<std::string> plainScreenFailureMessage(kd::KDErrorDescription const& error)
{
    // A network status of 0 shows the banner and gives no text tip.
    if (kd::KDNetworkApiAdapter::sharedInstance().networkStatus() == 0) {
        showNoNetworkBanner();
        return std::nullopt;
    }
    // For example, 404 and 503 give the server text, while 400 or 0 give the unstable one.
    if (error.errorCode >= 500 || error.errorCode == 404)
        return serverTroubleText;
    return unstableNetworkText;
}

void dealPlainScreenError(kd::KDBaseViewCTL& screen, kd::KDErrorDescription const& error, bool showsPageTip)
{
    auto protector = base::sharedFrom(&screen);
    // The message is worked out first, which may show the banner, before the loading is hidden.
    auto const message = plainScreenFailureMessage(error);
    showPageLoading(screen, false);
    // Tip type 2 is the server-error picture, whatever the error code.
    if (showsPageTip)
        showPageTip(screen, std::nullopt, std::nullopt, 2);
    if (message)
        kd::showTextTip(screen, *message);
}

} // namespace app::qnchrome
