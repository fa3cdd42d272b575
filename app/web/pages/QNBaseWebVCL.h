#pragma once

#include "app/navigation/QNBaseVCL.h"
#include "app/navigation/QNForwardPages.h"
#include "framework/KDUI/Web/KDWebViewProgressDelegate.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace net {
class Url;
}
namespace ui {
class Button;
class Window;
}
namespace kd {
class KDWebViewProgressBar;
}

namespace app {

class VelmoWebControllerDelegate;

// The base of the app's in-app web pages: one web view with a thin progress bar, the toolbar's
// back, forward, refresh and stop buttons kept in step with it, the title taken from the
// document, a fixed error page for network failures, and an optional listener that may veto
// navigations. A page opened with "request" loads it; else one opened with "url" (a URL or its
// text) loads that and keeps it as originalURL, which refreshAction opens afresh.
//
// Leaving the page while it loads stops the load and marks the page; coming back reloads it from
// originalURL when not all of its resources had loaded, or reloads the web view when they had.
//
// The scene's views (web view, toolbar buttons) are made on first load when the scene has none.
// Owns its views; the listener is weak; delayed steps hold the page weakly. Main thread only.
class QNBaseWebVCL : public QNBaseVCL
    , public ui::WebViewDelegate
    , public ui::ActionSheetDelegate
    , public ui::AlertViewDelegate
    , public kd::KDWebViewProgressDelegate
    , public QNForwardWebPage {
    BASE_CLASS(QNBaseWebVCL)
public:
    static constexpr int weixinAlertTag = 1111;
    static constexpr double progressBarHeight = 4;
    static constexpr double progressBarDelay = 0.3;
    static constexpr double toolbarHeight = 44;
    // The bottom of the page's own bar: the status bar's 20 points and the navigator's 44.
    static constexpr double navigatorBottom = 64;
    static constexpr double statusBarHeight = 20;

    ~QNBaseWebVCL() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;

    void backAction();
    void forwardAction();
    void stopAction();
    // Opens a fresh request for originalURL (the request the page was opened with when it has none).
    void refreshAction();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    // The page's address under "URL"; false (and nothing stored) for none or "about:blank".
    bool persistView(base::Dictionary& state);
    void restoreView(base::Dictionary const& state);

    // Makes the progress bar once; pages without one override it with nothing.
    virtual void resetProcessBar();
    void hideProcessBar();

    // The navigation in progress, else the web view's current request.
    std::shared_ptr<net::Url> URL() const;
    void openURL(std::shared_ptr<net::Url> const& url);
    void openRequest(net::UrlRequest const& request);
    std::shared_ptr<ui::Window> window() const;

    // The system back items emptied and the page's own bar, with its back button, laid along the
    // foot of the page (20 points higher before system 7).
    void qnAddBackButton();
    // The navigator bar of web pages: back button (tag 7248) and the page's bar look.
    void qnAddBackButtonToNavigator();
    // Where the page's own bar starts in its view: below the status bar from system 7 on, at the
    // top before (the view itself starts below the status bar then).
    static double barTop();
    // Where the scene lays the web view: below the page's own bar.
    static double webViewTop();
    virtual void layoutNavigatorView();
    // The page's title, also shown in the page's own bar (showTitleInBar).
    void setPageTitle(std::string const& text);

    // ui::WebViewDelegate; subclasses that override these call them first.
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request, ui::WebNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, ui::WebError const& error) override;

    void webViewDidReceiveResourceNumberTotalResources(kd::KDProgressBarWebView& webView, int completed, int total) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // QNForwardWebPage.
    void loadForwardedUrl(std::shared_ptr<net::Url> const& url) override;

    // The error page shown for a network failure with the error's description.
    static std::string errorPageHtml(std::string const& description);

    std::shared_ptr<net::Url> const& originalURL() const { return m_originalURL; }
    void setOriginalURL(std::shared_ptr<net::Url> url) { m_originalURL = std::move(url); }
    std::shared_ptr<net::Url> const& loadingURL() const { return m_loadingURL; }
    std::shared_ptr<VelmoWebControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoWebControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::optional<net::UrlRequest> const& request() const { return m_request; }
    void setRequest(std::optional<net::UrlRequest> request) { m_request = std::move(request); }
    std::shared_ptr<net::Url> const& url() const { return m_url; }
    void setUrl(std::shared_ptr<net::Url> url) { m_url = std::move(url); }
    bool needReloadPage() const { return m_needReloadPage; }
    void setNeedReloadPage(bool on) { m_needReloadPage = on; }
    bool pageLoaded() const { return m_pageLoaded; }
    void setPageLoaded(bool on) { m_pageLoaded = on; }
    std::shared_ptr<kd::KDWebViewProgressBar> const& progressBar() const { return m_progressBar; }

    std::shared_ptr<kd::KDProgressBarWebView> webView() const { return m_webView.lock(); }
    std::shared_ptr<ui::Button> backButton() const { return m_backButton.lock(); }
    std::shared_ptr<ui::Button> forwardButton() const { return m_forwardButton.lock(); }
    std::shared_ptr<ui::Button> refreshButton() const { return m_refreshButton.lock(); }
    std::shared_ptr<ui::Button> stopButton() const { return m_stopButton.lock(); }

protected:
    // Shows the title in the title label of the page's bar, made on first use. Pages whose bar
    // shows a fixed title of their own show nothing here.
    virtual void showTitleInBar(std::string const& text);
    // The scene's views; subclasses with more outlets add theirs after these.
    virtual void buildSceneViews();
    // The toolbar pictures: "bundle://<prefix>common_webbar_back_gray_btn@2x.png" and its kin,
    // loaded off the main thread and set on it. A later call's set wins, whichever lands first.
    void loadToolbarImages(std::string const& prefix);
    void updateHistoryButtons();

private:
    std::shared_ptr<net::Url> m_originalURL;
    std::shared_ptr<net::Url> m_loadingURL;
    std::weak_ptr<VelmoWebControllerDelegate> m_delegate;
    std::shared_ptr<kd::KDWebViewProgressBar> m_progressBar;
    std::optional<net::UrlRequest> m_request;
    std::shared_ptr<net::Url> m_url;
    bool m_needReloadPage = false;
    bool m_pageLoaded = false;
    // Counts the toolbar sets asked for; a set that lands after a later one was asked for is dropped.
    std::uint64_t m_toolbarImagesGeneration = 0;
    std::weak_ptr<kd::KDProgressBarWebView> m_webView;
    std::weak_ptr<ui::Button> m_backButton;
    std::weak_ptr<ui::Button> m_forwardButton;
    std::weak_ptr<ui::Button> m_refreshButton;
    std::weak_ptr<ui::Button> m_stopButton;
};

} // namespace app
