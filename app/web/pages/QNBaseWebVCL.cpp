/*
 * Runs an in-app web page: it builds the web view and a bottom toolbar when the scene has none,
 * attaches itself as the web view's delegate and progress delegate, and opens the stored request
 * or URL on first load. Web view callbacks run through webViewShouldStartLoadWithRequest,
 * webViewDidStartLoad, the resource-count callback and webViewDidFinishLoad, which the failure
 * path also calls. Together they keep m_loadingURL, m_pageLoaded, the title and the history
 * buttons in step. m_needReloadPage is set when the page disappears before loading completes and
 * is read on the next viewWillAppear. Toolbar images load off the main thread and are applied on
 * it only if no newer set was asked for.
 */
#include "app/web/pages/QNBaseWebVCL.h"

#include "app/navigation/QNScreenChrome.h"
#include "app/web/pages/VelmoWebControllerDelegate.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/KDUI/Web/KDWebViewProgressBar.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequestObject.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/WebError.h"
#include "platform/ui/Window.h"

#include <array>

namespace app {

namespace {

constexpr int kBackButtonTag = 7248;

// True only for the six codes listed; any other failure code leaves the failed page showing and
// loads no error page.
bool isNetworkFailure(int code)
{
    static constexpr std::array codes { ui::WebError::BadUrl, ui::WebError::TimedOut, ui::WebError::CannotFindHost,
        ui::WebError::CannotConnectToHost, ui::WebError::NetworkConnectionLost, ui::WebError::NotConnectedToInternet };
    for (int known : codes) {
        if (code == known)
            return true;
    }
    return false;
}

} // namespace

// The delegate is cleared before the stop, so any callback the stop triggers no longer reaches
// this page while it is being destroyed.
QNBaseWebVCL::~QNBaseWebVCL()
{
    if (auto view = webView()) {
        view->setDelegate({});
        view->stopLoading();
    }
}

void QNBaseWebVCL::initWithNibName(std::optional<std::string> nibName)
{
    QNBaseVCL::initWithNibName(std::move(nibName));
    setHidesBottomBarWhenPushed(true);
}

// Unlike setParameters, "url" is read here only as a URL object, so text under "url" leaves m_url
// null. The request is reset first so that an earlier one does not survive params without
// "request".
void QNBaseWebVCL::initWithParams(base::Value const& params)
{
    QNBaseVCL::initWithParams(params);
    m_request.reset();
    if (auto request = params["request"].objectAs<net::UrlRequestObject>())
        m_request = request->request();
    m_url = params["url"].objectAs<net::Url>();
}

// "url" is accepted either as a URL object or as text parsed into one. When it is neither, m_url
// keeps its previous value, while m_request is cleared every time.
void QNBaseWebVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    m_request.reset();
    if (auto request = params["request"].objectAs<net::UrlRequestObject>())
        m_request = request->request();
    auto const& url = params["url"];
    if (auto given = url.objectAs<net::Url>())
        m_url = given;
    else if (url.isText())
        m_url = net::Url::parse(url.text());
}

void QNBaseWebVCL::backAction()
{
    if (auto view = webView())
        view->goBack();
}

void QNBaseWebVCL::forwardAction()
{
    if (auto view = webView())
        view->goForward();
}

void QNBaseWebVCL::stopAction()
{
    if (auto view = webView())
        view->stopLoading();
}

// Prefers originalURL, so a refresh goes back to the page that was opened rather than wherever the
// user has navigated since. With neither originalURL nor a request set, it does nothing.
void QNBaseWebVCL::refreshAction()
{
    if (m_originalURL) {
        openRequest(net::UrlRequest(m_originalURL));
        return;
    }
    if (m_request)
        openRequest(*m_request);
}

// Returns at once when a web view already exists, so one supplied earlier is kept. Example: on a
// 320x480 view with system 7 or later, top is 20+64-20=64, the web view spans y 64 to 436, and the
// 44-point toolbar spans y 436 to 480.
void QNBaseWebVCL::buildSceneViews()
{
    if (webView())
        return;
    auto root = view();
    auto bounds = root->bounds();
    // The page starts below its own bar (status bar and navigator), not under it.
    double const top = webViewTop();
    auto web = kd::KDProgressBarWebView::create({ 0, top, bounds.width(), bounds.height() - toolbarHeight - top });
    root->addSubview(web);
    m_webView = web;
    auto bar = ui::View::create({ 0, bounds.height() - toolbarHeight, bounds.width(), toolbarHeight });
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    root->addSubview(bar);
    // shared_from_this needs the page to be owned by a shared_ptr already when this runs.
    auto self = std::static_pointer_cast<QNBaseWebVCL>(shared_from_this());
    auto add = [&](double x, void (QNBaseWebVCL::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { x, 0, toolbarHeight, toolbarHeight });
        button->addTarget(self, action, ui::ControlEvent::TouchUpInside);
        bar->addSubview(button);
        return button;
    };
    m_backButton = add(10, &QNBaseWebVCL::backAction);
    m_forwardButton = add(64, &QNBaseWebVCL::forwardAction);
    // Refresh and stop get the same frame, 54 points in from the right edge; viewDidLoad hides
    // stop and brings refresh to the front.
    auto refresh = add(bounds.width() - 54, &QNBaseWebVCL::refreshAction);
    m_refreshButton = refresh;
    m_stopButton = add(bounds.width() - 54, &QNBaseWebVCL::stopAction);
    // A flexible left margin keeps both right-hand buttons pinned to the right edge as the bar's
    // width changes.
    refresh->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    stopButton()->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
}

// The views are built, and the delegates attached, before any load starts, so the first load's
// callbacks already reach this page.
void QNBaseWebVCL::viewDidLoad()
{
    buildSceneViews();
    QNBaseVCL::viewDidLoad();
    auto refresh = refreshButton();
    if (refresh && refresh->superview())
        refresh->superview()->bringSubviewToFront(refresh);
    if (auto stop = stopButton())
        stop->setHidden(true);
    for (auto const& button : { backButton(), forwardButton(), refresh, stopButton() }) {
        if (button)
            button->setBackgroundColor(ui::Color::clear());
    }
    auto web = webView();
    if (web) {
        auto self = std::static_pointer_cast<QNBaseWebVCL>(shared_from_this());
        web->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(self));
        web->setProgressDelegate(std::static_pointer_cast<kd::KDWebViewProgressDelegate>(self));
        web->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        web->setScalesPageToFit(true);
    }
    // A stored request wins over a URL. Only the URL path records originalURL, so for
    // request-opened pages refreshAction falls back to m_request.
    if (m_request) {
        openRequest(*m_request);
    } else if (m_url) {
        m_originalURL = m_url;
        openURL(m_url);
    }
    // An empty prefix selects the default image set; a later call with a prefix wins through the
    // generation check.
    loadToolbarImages("");
}

void QNBaseWebVCL::loadToolbarImages(std::string const& prefix)
{
    // The sets load side by side and may land in any order: only the one asked for last is set.
    auto const generation = ++m_toolbarImagesGeneration;
    // The page is captured only weakly, so a page gone before the images arrive is skipped.
    base::dispatchGlobal([prefix, generation, weak = base::weakFrom(this)] {
        auto cache = kd::KDURLCache::sharedCache();
        auto image = [&](char const* name, char const* state) {
            return cache->imageForURL("bundle://" + prefix + "common_webbar_" + name + "_" + state + "_btn@2x.png");
        };
        std::array<std::shared_ptr<ui::Image>, 6> images { image("back", "gray"), image("back", "orange"),
            image("forward", "gray"), image("forward", "orange"), image("refresh", "gray"), image("refresh", "orange") };
        base::RunLoop::main().post(base::bindWeak(weak, [images, generation](auto const& self) {
            if (generation != self->m_toolbarImagesGeneration)
                return;
            std::array buttons { self->backButton(), self->forwardButton(), self->refreshButton() };
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                if (!buttons[i])
                    continue;
                // The images run gray then orange for each button, so button i takes images[2i]
                // for Normal and images[2i+1] for Highlighted. For example, refresh (i=2) gets
                // images 4 and 5.
                buttons[i]->setImage(images[2 * i], ui::ControlState::Normal);
                buttons[i]->setImage(images[2 * i + 1], ui::ControlState::Highlighted);
            }
        }));
    });
}

// Only pages with a URL act here. If the last visit left before the page loaded, refreshAction
// reopens it and clears the flag; since that reopen sets pageLoaded false, the second branch is
// skipped. If the page had loaded, the web view reloads and the flag stays as it is.
void QNBaseWebVCL::viewWillAppear(bool animated)
{
    QNBaseVCL::viewWillAppear(animated);
    if (!m_url)
        return;
    if (m_needReloadPage && !m_pageLoaded) {
        refreshAction();
        m_needReloadPage = false;
    }
    if (m_pageLoaded && m_needReloadPage) {
        if (auto web = webView())
            web->reload();
    }
}

// Marks the page for reload when it is left mid-load, stopping that load, or when no load has
// finished. A fully loaded, idle page leaves the flag as it was.
void QNBaseWebVCL::viewWillDisappear(bool animated)
{
    auto web = webView();
    if (web && web->isLoading()) {
        web->stopLoading();
        m_needReloadPage = true;
    } else if (!m_pageLoaded) {
        m_needReloadPage = true;
    }
    if (auto shownIn = view()->window())
        shownIn->makeKeyWindow();
    QNBaseVCL::viewWillDisappear(animated);
}

void QNBaseWebVCL::didReceiveMemoryWarning()
{
    QNBaseVCL::didReceiveMemoryWarning();
    if (auto web = webView())
        web->stopLoading();
}

// Returns true for every orientation on a pad and false on any other device.
bool QNBaseWebVCL::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation)
{
    return base::DeviceProfile::current()->isPad();
}

// Goes through URL(), which prefers a navigation still in progress, so restoreView reopens the
// page the user was heading to.
bool QNBaseWebVCL::persistView(base::Dictionary& state)
{
    auto current = URL();
    auto text = current ? current->absoluteString() : std::string();
    if (text.empty() || text == "about:blank")
        return false;
    state.set("URL", text);
    return true;
}

// Empty and blank addresses are ignored, matching what persistView refuses to store.
void QNBaseWebVCL::restoreView(base::Dictionary const& state)
{
    auto const& text = state["URL"].toText();
    if (text.empty() || text == "about:blank")
        return;
    openURL(net::Url::parse(text));
}

// An existing bar is kept, so repeated openRequest calls do not stack bars, and nothing is made
// without a web view. After progressBarDelay (0.3) the bar creeps one step, unless it no longer
// exists.
void QNBaseWebVCL::resetProcessBar()
{
    if (m_progressBar)
        return;
    auto web = webView();
    if (!web)
        return;
    m_progressBar = kd::KDWebViewProgressBar::create({ 0, 0, view()->bounds().width(), progressBarHeight });
    web->addSubview(m_progressBar);
    base::RunLoop::main().postDelayed(progressBarDelay, base::bindWeak(std::weak_ptr(m_progressBar), [](auto const& bar) {
        bar->setProgress2(kd::KDWebViewProgressBar::creepStep);
    }));
}

// After the fade, the bar is hidden and reset to full opacity and zero progress, ready for the
// next load.
void QNBaseWebVCL::hideProcessBar()
{
    if (!m_progressBar)
        return;
    m_progressBar->hideWithFadeOut(base::bindWeak(std::weak_ptr(m_progressBar), [](auto const& bar) {
        bar->setHidden(true);
        bar->setAlpha(1.0);
        bar->setProgress(0, /*animated=*/true);
    }));
}

// m_loadingURL is set when a navigation is allowed and cleared on finish or failure, so mid-load
// this names the target rather than the page still shown.
std::shared_ptr<net::Url> QNBaseWebVCL::URL() const
{
    if (m_loadingURL)
        return m_loadingURL;
    auto web = webView();
    auto current = web ? web->request() : std::nullopt;
    return current ? current->url : nullptr;
}

void QNBaseWebVCL::openURL(std::shared_ptr<net::Url> const& url)
{
    m_pageLoaded = false;
    openRequest(net::UrlRequest(url));
}

// Calling view() first forces the views to load, so a request opened before display can still
// reach a web view. If there is still none, the request is not loaded.
void QNBaseWebVCL::openRequest(net::UrlRequest const& request)
{
    view();
    m_pageLoaded = false;
    resetProcessBar();
    if (auto web = webView())
        web->loadRequest(request);
}

// Uses the app delegate's window, falling back to the key window when the delegate has none.
std::shared_ptr<ui::Window> QNBaseWebVCL::window() const
{
    auto appDelegate = ui::Application::shared().delegate();
    auto shown = appDelegate ? appDelegate->window() : nullptr;
    return shown ? shown : ui::Application::shared().keyWindow();
}

// The system back items are emptied before the page's own back button is added; the navigator is
// then moved to the foot.
void QNBaseWebVCL::qnAddBackButton()
{
    emptySystemBackItems();
    qnAddBackButtonToNavigator();
    placeNavigatorAtFoot();
}

void QNBaseWebVCL::qnAddBackButtonToNavigator()
{
    // Only the back button just added is tagged: the bar's other buttons keep their own tags.
    if (auto back = qnResetNavigatorView(kdNavigatorView()))
        back->setTag(kBackButtonTag);
    layoutNavigatorView();
}

// Example: on system 7 or later barTop is 20 and webViewTop is 20+64-20=64; before system 7,
// barTop is 0 and webViewTop is 44.
double QNBaseWebVCL::barTop()
{
    return kd::isIOS7OrLater() ? statusBarHeight : 0;
}

double QNBaseWebVCL::webViewTop()
{
    return barTop() + navigatorBottom - statusBarHeight;
}

void QNBaseWebVCL::setPageTitle(std::string const& text)
{
    setTitle(text);
    showTitleInBar(text);
}

void QNBaseWebVCL::showTitleInBar(std::string const& text)
{
    // NOTE: the navigation controller's own bar stays hidden under the page's bar, so the title
    // goes where a person sees it: the title label of the page's bar.
    auto label = qnchrome::naviTitleLabel(*this);
    // If the label is still missing after qnAddNaviTextLabel, the title is set only on the page
    // itself.
    if (!label) {
        qnAddNaviTextLabel();
        label = qnchrome::naviTitleLabel(*this);
        if (!label)
            return;
        label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    }
    label->setText(text);
}

void QNBaseWebVCL::layoutNavigatorView()
{
    auto navigator = kdNavigatorView();
    auto background = kd::KDURLCache::sharedCache()->imageForURL("bundle://common_navbar_bg@2x.png");
    navigator->layer()->setContents(background);
    navigator->setDisplayShadow(false);
    navigator->setTitleFont(ui::Font::systemFont(17));
    navigator->setBackgroundColor(ui::Color::clear());
}

// A listener that returns false vetoes the load before any state changes. Otherwise the page
// counts as not loaded, and refresh stays disabled until the resource count completes.
bool QNBaseWebVCL::webViewShouldStartLoadWithRequest(ui::WebView& web, net::UrlRequest const& request, ui::WebNavigationType type)
{
    if (auto listener = delegate(); listener && !listener->webControllerWebViewShouldStartLoadWithRequestNavigationType(*this, web, request, type))
        return false;
    m_pageLoaded = false;
    if (auto refresh = refreshButton())
        refresh->setEnabled(false);
    m_loadingURL = request.url;
    updateHistoryButtons();
    return true;
}

void QNBaseWebVCL::updateHistoryButtons()
{
    auto web = webView();
    if (!web)
        return;
    if (auto back = backButton())
        back->setEnabled(web->canGoBack());
    if (auto forward = forwardButton())
        forward->setEnabled(web->canGoForward());
}

void QNBaseWebVCL::webViewDidStartLoad(ui::WebView& web)
{
    if (auto listener = delegate())
        listener->webControllerWebViewDidStartLoad(*this, web);
    // A loading title shows until webViewDidFinishLoad replaces it with the document's title.
    setPageTitle(kd::sourceBundleLocalizedString("Loading...", "正在载入..."));
    updateHistoryButtons();
}

// Also reached from webViewDidFailLoadWithError, so the listener hears a finish after a failure
// too, and the title is read from whichever document is then showing.
void QNBaseWebVCL::webViewDidFinishLoad(ui::WebView& web)
{
    if (auto listener = delegate())
        listener->webControllerWebViewDidFinishLoad(*this, web);
    m_loadingURL.reset();
    setPageTitle(web.evaluateScript("document.title"));
    updateHistoryButtons();
}

// Eleven line breaks push the message down the page. The description is escaped so that any markup
// in it shows as text.
std::string QNBaseWebVCL::errorPageHtml(std::string const& description)
{
    std::string html;
    for (int i = 0; i < 11; ++i)
        html += "<br/>";
    return html + "<font size=\"25\"><br/>页面加载失败 " + base::escapeMarkup(description, "&#39;") + "</font>";
}

// Keeps the page alive through the listener calls below. A listener that handles failures takes
// over; without one, only a network failure loads the error page. In every case the load ends
// through webViewDidFinishLoad.
void QNBaseWebVCL::webViewDidFailLoadWithError(ui::WebView& web, ui::WebError const& error)
{
    auto protector = shared_from_this();
    m_pageLoaded = false;
    auto listener = delegate();
    if (auto failures = std::dynamic_pointer_cast<VelmoWebControllerFailureDelegate>(listener))
        failures->webControllerWebViewDidFailLoadWithError(*this, web, error);
    else if (isNetworkFailure(error.code))
        web.loadHtml(errorPageHtml(error.description));
    m_loadingURL.reset();
    webViewDidFinishLoad(web);
}

// Progress is completed/total: 3 of 12 resources gives 0.25, and a total of zero shows 0. When
// completed equals total, including 0 of 0, the counters reset for the next load, the bar hides
// after progressBarDelay and refresh is enabled again.
void QNBaseWebVCL::webViewDidReceiveResourceNumberTotalResources(kd::KDProgressBarWebView& web, int completed, int total)
{
    if (m_progressBar) {
        if (web.resourceCount() > 0)
            m_progressBar->setHidden(false);
        m_progressBar->setProgress(total > 0 ? static_cast<double>(completed) / total : 0, /*animated=*/false);
    }
    if (completed != total)
        return;
    web.setResourceCount(0);
    web.setResourceCompletedCount(0);
    base::RunLoop::main().postDelayed(progressBarDelay, base::bindWeak(this, [](auto const& self) {
        self->hideProcessBar();
    }));
    if (auto refresh = refreshButton())
        refresh->setEnabled(true);
    // A main document that failed completes the count too, yet leaves no page loaded.
    m_pageLoaded = web.documentUrl() != nullptr;
}

// Acts only for button index 1 of the alert tagged weixinAlertTag, opening the SDK's install
// address outside the app.
void QNBaseWebVCL::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    if (alert.tag() == weixinAlertTag && index == 1)
        ui::Application::shared().openExternal(sdk::Wechat::installUrl());
}

// Sets both url and originalURL, so later refreshes and reappearances use the forwarded address.
// The load goes straight to the web view, without openRequest's progress-bar and pageLoaded steps.
void QNBaseWebVCL::loadForwardedUrl(std::shared_ptr<net::Url> const& url)
{
    m_url = url;
    m_originalURL = url;
    if (auto web = webView())
        web->loadRequest(net::UrlRequest(url));
}

} // namespace app
