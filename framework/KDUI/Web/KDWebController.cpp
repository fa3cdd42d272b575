/*
 * Runs the in-app browser screen: loadView builds the progress web view and the bottom toolbar,
 * and openRequest loads a page after forcing the view to exist. The web-view callbacks keep the
 * toolbar, title and loading address in step, and each listener callback runs with the controller
 * held alive. The web view's resource counts feed a progress bar that creeps at the start and
 * fades 0.3 s after the last resource completes. That same moment swaps the stop item back to
 * reload. m_loadingURL is set when a navigation is allowed and cleared on finish or failure.
 */
#include "framework/KDUI/Web/KDWebController.h"

#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/UIToolbarKDCategory.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/KDUI/Web/KDWebViewProgressBar.h"
#include "platform/base/BindWeak.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequestObject.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

namespace kd {

namespace {

constexpr char const* openInBrowserTitle = "在浏览器中查看";
constexpr char const* cancelTitle = "取消";
constexpr char const* blankPage = "about:blank";

// Only web addresses leave the app: a page must not hand the system a URL of another scheme.
bool mayOpenExternally(net::Url const& url)
{
    return url.isHttp();
}

} // namespace

std::shared_ptr<KDWebController> KDWebController::createWithNavigatorURL(std::shared_ptr<net::Url> const& url,
    base::Value const& query)
{
    // With a request in the query the URL is ignored and not kept as originalURL.
    auto screen = create();
    if (auto request = query["request"].objectAs<net::UrlRequestObject>()) {
        screen->openRequest(request->request());
        return screen;
    }
    screen->setOriginalURL(url);
    screen->openURL(url);
    return screen;
}

KDWebController::~KDWebController()
{
    if (!m_webView)
        return;
    // The delegate is cleared first so nothing that stopping the load reports reaches a controller
    // being destroyed.
    m_webView->setDelegate({});
    m_webView->stopLoading();
}

void KDWebController::initWithNibName(std::optional<std::string> nibName)
{
    KDBaseViewCTL::initWithNibName(std::move(nibName));
    setHidesBottomBarWhenPushed(true);
}

void KDWebController::initWithParams(base::Value const& params)
{
    KDBaseViewCTL::initWithParams(params);
    readPageParameters(params);
}

void KDWebController::setParameters(base::Value const& params)
{
    readPageParameters(params);
}

void KDWebController::readPageParameters(base::Value const& params)
{
    // Cleared first so a later call without "request" does not reopen an older one; "url" likewise
    // becomes null when absent.
    m_request.reset();
    if (auto request = params["request"].objectAs<net::UrlRequestObject>())
        m_request = request->request();
    m_url = params["url"].objectAs<net::Url>();
}

void KDWebController::backAction()
{
    if (m_webView)
        m_webView->goBack();
}

void KDWebController::forwardAction()
{
    if (m_webView)
        m_webView->goForward();
}

void KDWebController::refreshAction()
{
    if (m_webView)
        m_webView->reload();
}

void KDWebController::stopAction()
{
    if (m_webView)
        m_webView->stopLoading();
}

void KDWebController::shareAction()
{
    // On a tablet the sheet is a popover that leaves the action button within reach: a second
    // tap closes it.
    if (m_actionSheet) {
        // Index -1 is not 0, so even if it is reported as a click nothing opens; once the sheet
        // reports its dismissal, m_actionSheet is cleared.
        if (m_actionSheet->isVisible())
            m_actionSheet->dismissWithClickedButtonIndex(-1, /*animated=*/true);
        // A sheet that exists but is not visible is left alone until its dismissal clears it.
        return;
    }
    m_actionSheet = ui::ActionSheet::create(std::nullopt, base::weakFrom(this), cancelTitle, std::nullopt, { openInBrowserTitle });
    if (isPad())
        m_actionSheet->showFromBarButtonItem(m_actionButton, /*animated=*/true);
    else
        m_actionSheet->showInView(view());
}

void KDWebController::updateToolbarWithOrientation(ui::InterfaceOrientation)
{
    auto content = view();
    // E.g. a 460-high view with 44-high bars puts the toolbar at 416 and leaves the web view 416
    // high; the web view's top stays where it is.
    double const toolbarHeight = navigationBarHeight();
    double const contentHeight = height(*content);
    setHeight(*m_toolbar, toolbarHeight);
    setHeight(*m_webView, contentHeight - toolbarHeight);
    setTop(*m_toolbar, contentHeight - toolbarHeight);
}

void KDWebController::hideToolBar(bool hidden)
{
    if (m_toolbar)
        m_toolbar->setHidden(hidden);
}

void KDWebController::loadView()
{
    KDBaseViewCTL::loadView();
    auto content = view();
    auto const applicationFrame = ui::Screen::main().applicationFrame();
    double const barHeight = navigationBarHeight();

    // The first size leaves room for a bar above and the toolbar below; autoresizing then follows
    // the content view, and updateToolbarWithOrientation sets the height exactly.
    m_webView = KDProgressBarWebView::create({ 0, 0, applicationFrame.width(), applicationFrame.height() - 2 * barHeight });
    m_webView->setDelegate(base::weakFrom(this));
    m_webView->setProgressDelegate(base::weakFrom(this));
    m_webView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    m_webView->setScalesPageToFit(true);
    content->addSubview(m_webView);

    auto self = base::sharedFrom(this);
    auto const& cache = KDURLCache::sharedCache();
    m_backButton = ui::BarItem::create(cache->imageForURL("bundle://backIcon.png"), ui::BarItemStyle::Plain);
    m_backButton->addTarget(self, &KDWebController::backAction);
    m_backButton->setTag(backTag);
    // Back and forward start disabled; updateBackForward enables them as the history allows.
    m_backButton->setEnabled(false);
    m_forwardButton = ui::BarItem::create(cache->imageForURL("bundle://forwardIcon.png"), ui::BarItemStyle::Plain);
    m_forwardButton->addTarget(self, &KDWebController::forwardAction);
    m_forwardButton->setTag(forwardTag);
    m_forwardButton->setEnabled(false);
    m_refreshButton = ui::BarItem::create(ui::SystemBarItem::Refresh);
    m_refreshButton->addTarget(self, &KDWebController::refreshAction);
    // Refresh and stop share one tag, so replaceItemWithTag swaps one for the other in the same
    // slot.
    m_refreshButton->setTag(reloadStopTag);
    m_stopButton = ui::BarItem::create(ui::SystemBarItem::Stop);
    m_stopButton->addTarget(self, &KDWebController::stopAction);
    m_stopButton->setTag(reloadStopTag);
    m_actionButton = ui::BarItem::create(ui::SystemBarItem::Action);
    m_actionButton->addTarget(self, &KDWebController::shareAction);
    auto space = ui::BarItem::create(ui::SystemBarItem::FlexibleSpace);

    m_toolbar = ui::Toolbar::create({ 0, height(*content) - barHeight, width(*content), barHeight });
    m_toolbar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    // The same flexible space separates each pair; the refresh item holds the reload-or-stop slot
    // at first.
    m_toolbar->setItems({ m_backButton, space, m_forwardButton, space, m_refreshButton, space, m_actionButton });
    content->addSubview(m_toolbar);
}

void KDWebController::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    m_webView->setDelegate(base::weakFrom(this));
    // A stored request wins over the stored URL; only the URL path records originalURL.
    if (m_request) {
        openRequest(*m_request);
        return;
    }
    if (m_url) {
        m_originalURL = m_url;
        openURL(m_url);
    }
}

void KDWebController::viewDidUnload()
{
    KDBaseViewCTL::viewDidUnload();
    // After an unload the listener is gone and has to be set again.
    m_delegate.reset();
    if (!m_webView)
        return;
    m_webView->setDelegate({});
    m_webView->stopLoading();
}

void KDWebController::viewWillAppear(bool animated)
{
    KDBaseViewCTL::viewWillAppear(animated);
    updateToolbarWithOrientation(currentOrientation());
}

void KDWebController::viewWillDisappear(bool animated)
{
    m_webView->stopLoading();
    if (auto window = view()->window())
        window->makeKeyWindow();
    KDBaseViewCTL::viewWillDisappear(animated);
}

void KDWebController::didReceiveMemoryWarning()
{
    KDBaseViewCTL::didReceiveMemoryWarning();
    if (m_webView)
        m_webView->stopLoading();
}

bool KDWebController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    return shouldAutorotateToOrientation(static_cast<InterfaceOrientation>(orientation));
}

void KDWebController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration)
{
    KDBaseViewCTL::willRotateToInterfaceOrientation(orientation, duration);
    updateToolbarWithOrientation(orientation);
}

bool KDWebController::persistView(base::Dictionary& state)
{
    // URL() prefers the navigation in progress, so a page still loading is stored by its target
    // address.
    auto address = URL();
    if (!address || address->absoluteString().empty() || address->absoluteString() == blankPage)
        return false;
    state.set("URL", address->absoluteString());
    return true;
}

void KDWebController::restoreView(base::Dictionary const& state)
{
    auto const& text = state["URL"];
    // Anything but non-empty text, or text that does not parse as a URL, restores nothing.
    if (!text.isText() || text.text().empty() || text.text() == blankPage)
        return;
    if (auto address = net::Url::parse(text.text()))
        openURL(address);
}

void KDWebController::resetProcessBar()
{
    // A view unloaded and built again has a new web view, which needs a bar of its own.
    if (m_progressBar && m_progressBar->superview() == m_webView)
        return;
    // A kept bar gets no new creep; a new one spans the view's width, 4 points high over the top
    // of the page, and starts creeping from 0.01 after 0.3 s.
    m_progressBar = KDWebViewProgressBar::create({ 0, 0, width(*view()), progressBarHeight });
    m_webView->addSubview(m_progressBar);
    // Held weakly, so a bar replaced or freed before the delay never creeps.
    base::RunLoop::main().postDelayed(progressBarDelay, base::bindWeak(std::weak_ptr(m_progressBar), [](auto const& bar) {
        bar->setProgress2(KDWebViewProgressBar::creepStep);
    }));
}

void KDWebController::hideProcessBar()
{
    if (!m_progressBar)
        return;
    // After the fade the bar is hidden, made opaque again and emptied, so the next page's first
    // report can show it from zero.
    m_progressBar->hideWithFadeOut(base::bindWeak(std::weak_ptr(m_progressBar), [](auto const& bar) {
        bar->setHidden(true);
        bar->setAlpha(1.0);
        // Straight to the bar: its own setter never moves back, and the next page starts from 0.
        bar->ui::ProgressBar::setProgress(0, /*animated=*/false);
    }));
}

void KDWebController::openURL(std::shared_ptr<net::Url> const& url)
{
    openRequest(net::UrlRequest(url));
}

void KDWebController::openRequest(net::UrlRequest const& request)
{
    // Called for its effect: loading the view creates m_webView before it is used below.
    view();
    resetProcessBar();
    m_webView->loadRequest(request);
}

std::shared_ptr<net::Url> KDWebController::URL() const
{
    if (m_loadingURL)
        return m_loadingURL;
    if (!m_webView)
        return nullptr;
    auto current = m_webView->request();
    return current ? current->url : nullptr;
}

void KDWebController::setHeaderView(std::shared_ptr<ui::View> header)
{
    if (header == m_headerView)
        return;
    auto old = std::move(m_headerView);
    double oldHeight = old ? height(*old) : 0;
    if (old)
        old->removeFromSuperview();
    m_headerView = std::move(header);
    // Without a web view the header is only stored; loadView does not place it later.
    if (!m_webView)
        return;
    auto const& scroller = m_webView->scrollView();
    if (m_headerView) {
        // The header spans the web view's width and keeps its own height.
        m_headerView->setFrame({ 0, 0, width(*m_webView), height(*m_headerView) });
        scroller->addSubview(m_headerView);
    }
    // The page always starts below the header shown, so a header replacing one of another
    // height moves it by the difference.
    double shift = (m_headerView ? height(*m_headerView) : 0) - oldHeight;
    // E.g. a 40-high header replaced by a 60-high one gives shift 20; removing a 40-high header
    // gives -40.
    if (shift == 0)
        return;
    auto const& document = m_webView->documentView();
    auto frame = document->frame();
    // The document view moves by the shift and shrinks by it, so its bottom edge stays put: y 40
    // and 500 high becomes y 60 and 480 high.
    document->setFrame({ frame.minX(), frame.minY() + shift, frame.width(), frame.height() - shift });
}

void KDWebController::updateBackForward()
{
    m_backButton->setEnabled(m_webView->canGoBack());
    m_forwardButton->setEnabled(m_webView->canGoForward());
}

bool KDWebController::webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request,
    ui::WebNavigationType type)
{
    // Keeps the controller alive if the listener releases it during its callback.
    auto protector = base::sharedFrom(this);
    if (auto listener = delegate();
        listener && !listener->webControllerWebViewShouldStartLoadWithRequestNavigationType(*this, webView, request, type))
        return false;
    // Only an allowed navigation switches the toolbar to stop and records its URL as the one
    // loading.
    replaceItemWithTag(*m_toolbar, reloadStopTag, m_stopButton);
    m_loadingURL = request.url;
    updateBackForward();
    return true;
}

void KDWebController::webViewDidStartLoad(ui::WebView& webView)
{
    auto protector = base::sharedFrom(this);
    if (auto listener = delegate())
        listener->webControllerWebViewDidStartLoad(*this, webView);
    // A localized loading text shows until finishSteps sets the page's own title.
    setTitle(sourceBundleLocalizedString("Loading...", "正在载入..."));
    updateBackForward();
}

void KDWebController::webViewDidFinishLoad(ui::WebView& webView)
{
    auto protector = base::sharedFrom(this);
    finishSteps(webView);
}

void KDWebController::webViewDidFailLoadWithError(ui::WebView& webView, ui::WebError const& error)
{
    auto protector = base::sharedFrom(this);
    // A failure reaches the listener twice: first as a failure, then as a finish through
    // finishSteps.
    if (auto listener = delegate())
        listener->webControllerWebViewDidFailLoadWithError(*this, webView, error);
    m_loadingURL.reset();
    finishSteps(webView);
}

void KDWebController::finishSteps(ui::WebView& webView)
{
    if (auto listener = delegate())
        listener->webControllerWebViewDidFinishLoad(*this, webView);
    m_loadingURL.reset();
    setTitle(webView.evaluateScript("document.title"));
    updateBackForward();
}

void KDWebController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index)
{
    // Only button 0 acts: it hands the current address to the system, and only an address passing
    // mayOpenExternally.
    if (index != 0)
        return;
    auto address = URL();
    if (!address || !mayOpenExternally(*address))
        return;
    ui::Application::shared().openExternal(address->absoluteString());
}

void KDWebController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int)
{
    // Compared by identity, so the dismissal of an older sheet cannot drop a newer one; a cleared
    // pointer lets shareAction build a fresh sheet.
    if (m_actionSheet.get() == &sheet)
        m_actionSheet.reset();
}

void KDWebController::webViewDidReceiveResourceNumberTotalResources(KDProgressBarWebView& webView, int completed, int total)
{
    // Without a bar (no page was opened through openRequest) the counts and the toolbar still
    // follow the page.
    if (m_progressBar) {
        // The bar is shown once the page has counted any resource.
        if (webView.resourceCount() > 0)
            m_progressBar->setHidden(false);
        // E.g. 3 of 12 gives 0.25; the bar itself drops shares below 0.1 and any not above its
        // current value.
        m_progressBar->setProgress(static_cast<double>(completed) / total, /*animated=*/false);
    }
    if (completed != total)
        return;
    // Both counts go back to 0 so the next page numbers its resources from 0 again.
    webView.setResourceCount(0);
    webView.setResourceCompletedCount(0);
    // Held weakly, so a controller gone within the 0.3 s hides nothing.
    base::RunLoop::main().postDelayed(progressBarDelay, base::bindWeak(this, [](auto const& self) {
        self->hideProcessBar();
    }));
    // Reload replaces stop only here, when every counted resource has completed, not on the page's
    // finish callback.
    replaceItemWithTag(*m_toolbar, reloadStopTag, m_refreshButton);
}

} // namespace kd
