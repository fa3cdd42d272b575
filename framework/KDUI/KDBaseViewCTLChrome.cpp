// The page chrome of KDBaseViewCTL: the custom bar's back button and title, the status view, the
// full-page tip, the loading views and the error texts.

#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDHorizontalSlideViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <vector>

namespace kd {

namespace {

// True when the inner frame lies wholly inside the outer one, with shared edges allowed. For
// example, the back button {5,4,36,36} inside a bar {0,0,320,44}: 5≥0, 4≥0, 41≤320 and 40≤44, so
// it counts as on the bar.
bool liesWithinBar(ui::Rect const& inner, ui::Rect const& outer)
{
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

// Height of the custom bar. It also centres the 36-point back button: (44 − 36) / 2 = 4.
constexpr double barHeight = 44;
// Height of the status view. navigatorLiesBelowTop adds it to the bar height, giving 64 on iOS 7
// and later.
constexpr double chromeStatusBarHeight = 20;
constexpr char const* networkErrorText = "网络连接错误";
// The tip type dealError passes to showPageTip; in pageTipLooks it picks the network-error picture
// with the button shown.
constexpr int networkErrorTipType = 4;

std::shared_ptr<ui::Image> bundledPicture(char const* url)
{
    return KDURLCache::sharedCache()->imageForURL(url);
}

// Searches only the immediate subviews, in order, and returns the first match or nullptr; deeper
// views with the same tag are never found.
std::shared_ptr<ui::View> directSubviewWithTag(ui::View const& view, int tag)
{
    for (auto const& subview : view.subviews()) {
        if (subview->tag() == tag)
            return subview;
    }
    return nullptr;
}

// The popup loading box: looked for in the view's window first, then in the view.
std::shared_ptr<ui::View> popupLoadingBox(ui::View& content)
{
    // The window is checked first because a full-screen box is added to the window, not the view.
    // A view outside any window falls through to its own subtree.
    if (auto window = content.window()) {
        if (auto box = window->viewWithTag(loadingHudTag))
            return box;
    }
    return content.viewWithTag(loadingHudTag);
}

// A single set, shared by every controller and empty until install is called. While it is empty,
// the page tip, the popup box and the page-loading label are never built.
std::shared_ptr<KDPageChromeViews>& installedViews()
{
    static std::shared_ptr<KDPageChromeViews> views;
    return views;
}

// Shared by all controllers and run by viewWillAppearDeal; an empty function is never called.
KDBaseViewCTL::NavigationHandOver& navigationHandOver()
{
    static KDBaseViewCTL::NavigationHandOver handOver;
    return handOver;
}

// What a page tip of one type shows: its picture and whether it offers the retry button.
struct PageTipLook {
    int type;
    char const* pictureUrl;
    bool buttonShown;
};

// Types 2 and 3 share the server picture, and only type 5 hides the button. Type 1, and any other
// type not listed, falls through to otherPageTipLook.
constexpr PageTipLook pageTipLooks[] = {
    { 0, "bundle://message_network_not_reachable@2x.png", true },
    { 2, "bundle://message_server_error@2x.png", true },
    { 3, "bundle://message_server_error@2x.png", true },
    { 4, "bundle://message_network_error@2x.png", true },
    { 5, "bundle://message_nodata@2x.png", false },
};
constexpr PageTipLook otherPageTipLook { -1, "bundle://message_network_error@2x.png", true };

// A linear scan that returns the first entry with this type. For example, type 7 matches nothing
// and gets the network-error picture with the button.
PageTipLook const& pageTipLook(int tipType)
{
    for (auto const& look : pageTipLooks) {
        if (look.type == tipType)
            return look;
    }
    return otherPageTipLook;
}

} // namespace

void KDPageChromeViews::install(std::shared_ptr<KDPageChromeViews> views)
{
    // Replaces any set installed before; installing nullptr turns the views off.
    installedViews() = std::move(views);
}

std::shared_ptr<KDPageChromeViews> const& KDPageChromeViews::installed()
{
    return installedViews();
}

void KDBaseViewCTL::setNavigationHandOver(NavigationHandOver handOver)
{
    // Replaces the previous hand-over.
    navigationHandOver() = std::move(handOver);
}

void KDBaseViewCTL::bringNavigatorToFront(ui::View& container, std::shared_ptr<ui::View> const& bar)
{
    // Does nothing unless the bar is a direct child of this container.
    if (!bar || bar->superview().get() != &container)
        return;
    // A page's own buttons laid over its bar (share, favourite, more) lie in front of the bar and
    // inside its frame: they come up with it, in their order, or the bar would take their touches.
    std::vector<std::shared_ptr<ui::View>> onTheBar;
    // Only subviews after the bar in subview order lie in front of it, so only they are collected.
    bool passedBar = false;
    for (auto const& subview : container.subviews()) {
        if (subview == bar) {
            passedBar = true;
            continue;
        }
        // For the order [list, bar, share, tip], with share inside the bar's frame, only share is
        // kept. The list lies behind the bar, and tip is kept only if it also fits within the bar.
        if (passedBar && liesWithinBar(subview->frame(), bar->frame()))
            onTheBar.push_back(subview);
    }
    container.bringSubviewToFront(bar);
    // Raised after the bar, in their old order, so they stay above it.
    for (auto const& subview : onTheBar)
        container.bringSubviewToFront(subview);
}

void KDBaseViewCTL::bringBubbleViewToFront()
{
    auto content = view();
    std::shared_ptr<ui::View> mainBubble;
    // Iterates a copy, because bringSubviewToFront reorders the live list during the loop.
    auto const subviews = content->subviews();
    for (auto const& subview : subviews) {
        auto const* bubble = dynamic_cast<KDBubbleView const*>(subview.get());
        if (!bubble)
            continue;
        content->bringSubviewToFront(subview);
        if (bubble->isMainTouchView())
            mainBubble = subview;
    }
    // Raised last so the main touch bubble ends above every other bubble. With several main
    // bubbles, the last one found wins.
    if (mainBubble)
        content->bringSubviewToFront(mainBubble);
}

void KDBaseViewCTL::goBackFromNavigator()
{
    // The back button's target, added by resetNavigatorView; the pop is always animated.
    goBack(/*animated=*/true);
}

void KDBaseViewCTL::layoutNavigatorView()
{
    auto bar = kdNavigatorView();
    bar->layer()->setContents(bundledPicture("bundle://common_navbar_bg@2x.png"));
    bar->setDisplayShadow(false);
    bar->setTitleFont(ui::Font::systemFont(17));
    // Only the width is changed to match the page; the height and origin are set by
    // placeNavigatorAtFoot.
    auto frame = bar->frame();
    frame.size.width = view()->frame().width();
    bar->setFrame(frame);
    bar->setBackgroundColor(ui::Color::whiteColor());
}

void KDBaseViewCTL::resetNavigatorView(std::shared_ptr<ui::View> const& view)
{
    // A 36-point square button at x 5, centred vertically in the 44-point bar (y 4).
    auto button = ui::Button::create(ui::ButtonType::Custom, { 5, (barHeight - 36) / 2, 36, 36 });
    button->setTag(backButtonTag);
    button->setImage(bundledPicture("bundle://common_goback_btn.png"), ui::ControlState::Normal);
    button->addTarget(base::sharedFrom(this), &KDBaseViewCTL::goBackFromNavigator, ui::ControlEvent::TouchUpInside);
    // The button is created even with a null view but only added to a real one; the bar is
    // restyled either way.
    if (view)
        view->addSubview(button);
    layoutNavigatorView();
}

void KDBaseViewCTL::addBackButtonToNavigator()
{
    // The button goes on first, then the title label. Nothing here removes ones added earlier.
    resetNavigatorView(kdNavigatorView());
    addNaviTextLabel();
}

void KDBaseViewCTL::resetStyleForIOS7()
{
    if (!isIOS7OrLater())
        return;
    // These layout flags are set before the status check, so they still apply inside a pager or
    // when the status view already exists.
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setExtendedLayoutIncludesOpaqueBars(false);
    setAutomaticallyAdjustsScrollViewInsets(false);

    auto content = view();
    auto size = content->frame().size;
    double const width = isPad() ? orientedWidth(size.width, size.height) : size.width;
    // At most one status view, matched by tag, and none for a page shown inside a horizontal slide
    // pager.
    if (content->viewWithTag(statusViewTag) || showsInsidePager())
        return;
    auto status = ui::View::create({ 0, 0, width, chromeStatusBarHeight });
    status->setTag(statusViewTag);
    if (isFendraApp())
        status->setBackgroundColor(colorWithHex(0xF05044));
    else
        status->setBackgroundColor(isPad() ? ui::Color::whiteColor() : colorWithHex(0xE63955));
    content->addSubview(status);
}

bool KDBaseViewCTL::showsInsidePager() const
{
    // True only when the direct parent controller is a KDHorizontalSlidePaging.
    return dynamic_cast<KDHorizontalSlidePaging const*>(parentViewController().get()) != nullptr;
}

void KDBaseViewCTL::addNaviTextLabel()
{
    auto bar = kdNavigatorView();
    // The label spans the middle two thirds of the bar. For example, w = 768 gives x 128 and width
    // 512.
    auto frame = padLandscapeFrame(bar->frame());
    double const w = frame.width();
    auto label = ui::Label::create({ w / 6, 0, w * 2 / 3, frame.height() });
    label->setTag(naviTitleLabelTag);
    label->setFont(ui::Font::systemFont(22));
    label->setTextColor(colorWithHex(0xE63B53));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    bar->addSubview(label);
}

void KDBaseViewCTL::naviTitleTextLabel(std::string const& text)
{
    // Only a label that is a direct child of the bar is found, so without addNaviTextLabel first
    // this does nothing.
    auto label = std::dynamic_pointer_cast<ui::Label>(directSubviewWithTag(*kdNavigatorView(), naviTitleLabelTag));
    if (label)
        label->setText(text);
}

std::shared_ptr<ui::View> KDBaseViewCTL::fetchStatusBar()
{
    // The status view added by resetStyleForIOS7, or null when there is none.
    return directSubviewWithTag(*view(), statusViewTag);
}

void KDBaseViewCTL::alertShow(std::string const& text)
{
    showTextTip(*this, text);
}

void KDBaseViewCTL::dealWithHttpStatusCode(int code)
{
    // Only 500 and 401 get their own texts; every other code, 404 included, gets the network-error
    // text.
    if (code == 500)
        return alertShow("服务器出错");
    if (code == 401)
        return alertShow("您没有登录，请先登录");
    alertShow(networkErrorText);
}

void KDBaseViewCTL::hideLoadingView()
{
    if (auto box = popupLoadingBox(*view()))
        box->removeFromSuperview();
}

void KDBaseViewCTL::didNetworkError(base::Dictionary const& userInfo)
{
    // Keeps the controller alive while the loading box is removed and the error is handled.
    auto protector = base::sharedFrom(this);
    hideLoadingView();
    auto request = userInfo.get("request").objectAs<KDASIFormDataRequest>();
    // The description has no effect: dealError ignores its argument and always shows the
    // network-error tip.
    dealError(*KDBaseNetworkApi::getErrorDescription(request));
}

void KDBaseViewCTL::showPageTip(std::optional<std::string> const& title, std::optional<std::string> const& detail, int tipType)
{
    // The title wins over the detail; when both are missing the text is empty.
    auto const text = title ? *title : detail.value_or("");
    auto content = view();
    // The old tip is removed before the installed views are checked, so with nothing installed a
    // call just hides the current tip.
    if (auto existing = content->viewWithTag(pageTipTag))
        existing->removeFromSuperview();
    auto const& views = KDPageChromeViews::installed();
    if (!views)
        return;
    auto const& look = pageTipLook(tipType);
    // The tip gets only a weak reference, so it never keeps the controller alive.
    auto tip = views->pageTip(text, base::weakFrom(this), look.pictureUrl, look.buttonShown);
    if (!tip)
        return;
    tip->setTag(pageTipTag);
    tip->setFrame(getLoadingRect());
    tip->setBackgroundColor(ui::Color::whiteColor());
    content->addSubview(tip);
    // Laid out after its frame is set and it is on screen, so its contents fit the loading rect.
    tip->layoutSubviews();
    bringBubbleViewToFront();
    // A tip over the whole page leaves the page's own bar (its back button) in front, so the
    // page can still be left.
    bringNavigatorToFront(*content, existingNavigatorView());
}

void KDBaseViewCTL::hidePageTip()
{
    if (auto tip = view()->viewWithTag(pageTipTag))
        tip->removeFromSuperview();
}

void KDBaseViewCTL::showPopupLoadingView(std::optional<std::string> const& text, std::optional<std::string> const& subText, bool fullScreen)
{
    auto content = view();
    // A full-screen box goes on the window; a view outside any window gets no box.
    std::shared_ptr<ui::View> container = fullScreen ? content->window() : content;
    // Only one box at a time: a box already on the window or the view stops a second.
    if (!container || popupLoadingBox(*content))
        return;
    auto const& views = KDPageChromeViews::installed();
    auto box = views ? views->popupLoading(container->bounds(), text, subText) : nullptr;
    if (!box)
        return;
    box->setBackgroundColor(ui::Color::clear());
    box->setTag(loadingHudTag);
    container->addSubview(box);
    // NOTE: only a bar the screen already has is brought up; reading kdNavigatorView here would
    // leave a new, empty bar over the top of a screen that has none.
    if (fullScreen)
        return;
    bringNavigatorToFront(*container, existingNavigatorView());
}

void KDBaseViewCTL::showPopupLoadingView(std::optional<std::string> const& text, bool fullScreen)
{
    // The same box without a sub-text.
    showPopupLoadingView(text, std::nullopt, fullScreen);
}

void KDBaseViewCTL::hidePopupLoadingView()
{
    hideLoadingView();
}

void KDBaseViewCTL::showPageLoading(bool show)
{
    auto content = view();
    auto existing = content->viewWithTag(pageLoadingTag);
    // Hiding removes the label if it exists. Showing again while a label exists only raises it, so
    // no second label is made.
    if (!show) {
        if (existing)
            existing->removeFromSuperview();
        return;
    }
    if (existing) {
        content->bringSubviewToFront(existing);
        return;
    }
    auto const& views = KDPageChromeViews::installed();
    auto label = views ? views->pageLoading(getLoadingRect(), "努力加载中...") : nullptr;
    if (!label)
        return;
    label->setBackgroundColor(colorWithHex(0xF0F0F0));
    label->setTag(pageLoadingTag);
    content->addSubview(label);
    bringBubbleViewToFront();
    // Bubbles and the bar are raised above the new label, in that order, so the bar ends on top.
    bringNavigatorToFront(*content, existingNavigatorView());
}

void KDBaseViewCTL::dealError(KDErrorDescription const&)
{
    auto protector = base::sharedFrom(this);
    // The loading label is removed before the tip appears. Only subclasses that also derive from
    // KDResetLoadStateHook get their load state reset.
    showPageLoading(false);
    if (auto* hook = dynamic_cast<KDResetLoadStateHook*>(this))
        hook->resetLoadState();
    showPageTip(networkErrorText, std::nullopt, networkErrorTipType);
}

void KDBaseViewCTL::didClickScreenTipView(std::shared_ptr<ui::View> const&, std::shared_ptr<ui::View> const&)
{
    auto protector = base::sharedFrom(this);
    // Starts again from page 1 before reloading, so a retry fetches the first page rather than the
    // next.
    if (m_model)
        m_model->setPageNumber(1);
    if (auto* hook = dynamic_cast<KDLoadItemsHook*>(this))
        hook->loadItems();
}

void KDBaseViewCTL::addTopHorizontalLine()
{
    auto content = view();
    // A 4-point picture strip across the top, added as a layer. Tag lookups and subview reordering
    // therefore never touch it.
    auto line = ui::Layer::create();
    line->setFrame({ 0, 0, content->frame().width(), 4 });
    line->setContents(bundledPicture("bundle://top_horizontal_line@2x.png"));
    content->layer()->addSublayer(line);
}

bool KDBaseViewCTL::navigatorLiesBelowTop()
{
    auto bar = existingNavigatorView();
    // False when there is no bar, the view isn't loaded, or the bar is not a direct child of the
    // view.
    if (!bar || !isViewLoaded() || bar->superview() != view())
        return false;
    // For example, on iOS 7 and later the limit is 64: a bar at y 524 lies below it, and a bar at
    // y 0 does not.
    double const systemBarBottom = isIOS7OrLater() ? chromeStatusBarHeight + barHeight : barHeight;
    return bar->frame().minY() >= systemBarBottom;
}

void KDBaseViewCTL::placePlatformBar(ui::NavigationController& navigation)
{
    bool const hidden = !navigatorLiesBelowTop();
    // The controller's flag is changed only when it differs, while the bar's own hidden flag is
    // set every time.
    if (navigation.isNavigationBarHidden() != hidden)
        navigation.setNavigationBarHidden(hidden);
    navigation.navigationBar()->setHidden(hidden);
}

void KDBaseViewCTL::viewWillAppearDeal(bool)
{
    auto navigation = navigationController();
    // Without a navigation controller the hand-over is not run either.
    if (!navigation)
        return;
    placePlatformBar(*navigation);
    if (auto const& handOver = navigationHandOver())
        handOver(navigation);
}

void KDBaseViewCTL::emptySystemBackItems()
{
    auto item = navigationItem();
    // The left side is left with one empty custom button, so no system back button appears.
    item->setLeftBarButtonItems({});
    item->setBackBarButtonItem(nullptr);
    item->setLeftBarButtonItem(ui::BarItem::create(ui::Button::create(ui::ButtonType::Custom)));
}

void KDBaseViewCTL::addBackButton()
{
    emptySystemBackItems();
    addBackButtonToNavigator();
    // The old system items are cleared first, then the custom bar gets its button and title and
    // moves to the foot.
    placeNavigatorAtFoot();
}

void KDBaseViewCTL::placeNavigatorAtFoot()
{
    auto bar = kdNavigatorView();
    auto frame = bar->frame();
    frame.size.height = barHeight;
    // For example, a view 568 high on iOS 7 and later gives y = 568 − 44 = 524. Before iOS 7 it is
    // 20 higher, at 504.
    frame.origin.y = view()->frame().height() - barHeight - (isIOS7OrLater() ? 0 : chromeStatusBarHeight);
    bar->setFrame(frame);
}

} // namespace kd
