/*
 * Shows an interactive mobile page with a flat-colored navigator bar, its own title label, a
 * page-level loading indicator and a tip on failure. From system 7 on, a colored strip covers the
 * status bar in the window while the page is shown, and it is removed when the page leaves or is
 * destroyed. The page keeps its own reload rules: webViewShouldStartLoadWithRequest preserves the
 * loaded flag across navigations, and viewWillAppear settles the reload flag before the base class
 * reads it.
 */
#include "app/web/pages/QNInteractionWapWebVCL.h"

#include "app/core/VelmoUtil.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace app {

// The strip lives in the window, not in the page's view, so it has to be removed here.
QNInteractionWapWebVCL::~QNInteractionWapWebVCL()
{
    if (auto strip = statusStrip())
        strip->removeFromSuperview();
}

// Returns an empty rect before the web view exists.
ui::Rect QNInteractionWapWebVCL::getLoadingRect()
{
    auto web = webView();
    return web ? web->frame() : ui::Rect {};
}

// An empty or absent "title" falls back to defaultTitle.
void QNInteractionWapWebVCL::setParameters(base::Value const& params)
{
    QNOperationalWebVCL::setParameters(params);
    auto title = params["title"].toText();
    setTitle(title.empty() ? defaultTitle : title);
}

void QNInteractionWapWebVCL::viewDidLoad()
{
    // The bar's label shows the title the page was opened with: the load that starts below
    // replaces the page's title with the loading text at once.
    m_barTitle = title();
    QNOperationalWebVCL::viewDidLoad();
    qnAddBackButtonToNavigator();
    qnShowPageLoading(true);
    // Before system 7 the page's view starts below the status bar: the bar goes to its top,
    // one point above it.
    if (kd::isIOS7OrLater())
        return;
    auto shownIn = window();
    double const width = shownIn ? shownIn->bounds().width() : view()->bounds().width();
    // The bar spans the window's width when there is a window, else the view's width.
    kdNavigatorView()->setFrame({ 0, -1, width, 44 });
}

// Paints the bar with a 1x1 image of flat color instead of the bundled background. The title label
// is added only once.
void QNInteractionWapWebVCL::layoutNavigatorView()
{
    auto navigator = kdNavigatorView();
    navigator->layer()->setContents(imageWithColor(kd::colorWithHex(0xF4F4F4), { 0, 0, 1, 1 }));
    navigator->setDisplayShadow(false);
    navigator->setTitleFont(ui::Font::systemFont(17));
    navigator->setBackgroundColor(ui::Color::clear());
    if (titleLabel())
        return;
    auto label = ui::Label::create({ 107, 0, 107, 40 });
    // Uses the title captured in viewDidLoad, or the current title when this runs before that
    // capture.
    label->setText(m_barTitle.value_or(title()));
    label->setFont(ui::Font::systemFont(17));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(kd::colorWithHex(0x444444));
    label->setBackgroundColor(kd::colorWithHex(0xF4F4F4));
    navigator->addSubview(label);
    m_titleLabel = label;
}

// Runs before the base class so that the base finds the reload flag already cleared. A page that
// never loaded is reopened here; a loaded page only has its flag cleared, so the base does not
// reload the web view.
void QNInteractionWapWebVCL::viewWillAppear(bool animated)
{
    if (url()) {
        if (needReloadPage() && !pageLoaded()) {
            refreshAction();
            setNeedReloadPage(false);
        }
        if (pageLoaded() && needReloadPage())
            setNeedReloadPage(false);
    }
    QNOperationalWebVCL::viewWillAppear(animated);
    // The strip lies under the status bar, which the page's view runs under from system 7 on.
    if (!url() || !kd::isIOS7OrLater())
        return;
    // NOTE: one strip while the page is shown; it leaves with the page.
    auto shownIn = window();
    // Skipped with no window, or while a strip is still shown.
    if (!shownIn || statusStrip())
        return;
    auto strip = ui::View::create({ 0, 0, shownIn->bounds().width(), 20 });
    strip->setBackgroundColor(kd::colorWithHex(stripColor));
    shownIn->addSubview(strip);
    m_statusStrip = strip;
}

void QNInteractionWapWebVCL::viewWillDisappear(bool animated)
{
    QNOperationalWebVCL::viewWillDisappear(animated);
    // Restores the status bar style while the page leaves, then removes the strip.
    ui::Application::shared().setStatusBarStyle(/*light content*/ 1);
    if (auto strip = statusStrip())
        strip->removeFromSuperview();
}

// The base marks the page not loaded on every allowed navigation. Restoring the flag keeps a page
// that has already loaded counted as loaded, so a later failure shows no tip.
bool QNInteractionWapWebVCL::webViewShouldStartLoadWithRequest(ui::WebView& web, net::UrlRequest const& request, ui::WebNavigationType type)
{
    bool loaded = pageLoaded();
    bool allowed = QNOperationalWebVCL::webViewShouldStartLoadWithRequest(web, request, type);
    setPageLoaded(loaded);
    return allowed;
}

// The base failure handling is not called: this only hides the loading indicator and shows a tip
// when nothing has loaded yet.
void QNInteractionWapWebVCL::webViewDidFailLoadWithError(ui::WebView&, ui::WebError const&)
{
    qnShowPageLoading(false);
    if (!pageLoaded())
        qnShowPageTip("", "", 4);
}

void QNInteractionWapWebVCL::webViewDidFinishLoad(ui::WebView& web)
{
    QNOperationalWebVCL::webViewDidFinishLoad(web);
    qnShowPageLoading(false);
    qnHidePageTip();
}

// A stored request wins over url; only the url path sets originalURL, which refreshAction reopens.
void QNInteractionWapWebVCL::loadItems()
{
    if (request()) {
        qnShowPageLoading(true);
        openRequest(*request());
        return;
    }
    if (url()) {
        qnShowPageLoading(true);
        setOriginalURL(url());
        openURL(url());
    }
}

std::shared_ptr<ui::Image> QNInteractionWapWebVCL::imageWithColor(ui::Color const& color, ui::Rect bounds)
{
    return VelmoUtil::imageWithColor(color, bounds);
}

} // namespace app
