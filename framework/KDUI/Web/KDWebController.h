#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/Web/KDWebViewProgressDelegate.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>

namespace net {
class Url;
}
namespace ui {
class BarItem;
class Toolbar;
}

namespace kd {

class KDWebController;
class KDWebViewProgressBar;

// Listener of an in-app browser; every operation is optional. A navigation is asked about first
// (false refuses it and nothing changes), then started, then finished or failed; a failed one is
// also reported as finished.
class WexoWebControllerDelegate {
public:
    virtual ~WexoWebControllerDelegate() = default;
    virtual bool webControllerWebViewShouldStartLoadWithRequestNavigationType(KDWebController&, ui::WebView&,
        net::UrlRequest const&, ui::WebNavigationType)
    {
        return true;
    }
    virtual void webControllerWebViewDidStartLoad(KDWebController&, ui::WebView&) { }
    virtual void webControllerWebViewDidFinishLoad(KDWebController&, ui::WebView&) { }
    virtual void webControllerWebViewDidFailLoadWithError(KDWebController&, ui::WebView&, ui::WebError const&) { }
};

// The in-app browser: one web page with a bottom toolbar (back, forward, reload or stop, and an
// action button whose sheet opens the page in the system browser) and a thin progress bar over
// the top of the page, fed by the web view's count of finished resources. The toolbar item
// tagged reloadStopTag is the stop button from the moment a navigation is allowed until every
// counted resource has completed, the reload button otherwise.
//
// The page to open comes from the parameters: "request" (a net::UrlRequestObject), else "url"
// (a net::Url, remembered as originalURL). The app's web screens derive from it. Owns its web
// view, toolbar and items; the delegate is weak; delayed steps hold the screen weakly. Main
// thread only.
class KDWebController : public KDBaseViewCTL
    , public ui::WebViewDelegate
    , public ui::ActionSheetDelegate
    , public KDWebViewProgressDelegate {
    BASE_CLASS(KDWebController)
public:
    static constexpr int backTag = 2;
    static constexpr int forwardTag = 1;
    static constexpr int reloadStopTag = 3;
    static constexpr double progressBarHeight = 4.0;
    // From the opening of a page to the first step of the bar's creep, and from a complete page
    // to the bar's fade.
    static constexpr double progressBarDelay = 0.3;

    static std::shared_ptr<KDWebController> create() { return make<KDWebController>(); }
    // Opens the request under "request" of the query, else the URL (both load the view at once).
    static std::shared_ptr<KDWebController> createWithNavigatorURL(std::shared_ptr<net::Url> const& url,
        base::Value const& query);
    ~KDWebController() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithParams(base::Value const& params) override;
    // Reads "request" and "url" only: the parameter dictionary and the modal flag stay as they are.
    void setParameters(base::Value const& params) override;

    // The toolbar's actions and hideToolBar do nothing before the view is loaded (there is no
    // web view or toolbar yet).
    void backAction();
    void forwardAction();
    void refreshAction();
    void stopAction();
    virtual void shareAction();
    void updateToolbarWithOrientation(ui::InterfaceOrientation orientation);
    void hideToolBar(bool hidden);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    std::shared_ptr<ui::Toolbar> rotatingFooterView() const { return m_toolbar; }

    // The page's address under "URL"; false (and nothing stored) for none or "about:blank".
    bool persistView(base::Dictionary& state);
    void restoreView(base::Dictionary const& state);

    void resetProcessBar();
    void hideProcessBar();

    void openURL(std::shared_ptr<net::Url> const& url);
    void openRequest(net::UrlRequest const& request);
    // The navigation in progress, else the web view's current request.
    std::shared_ptr<net::Url> URL() const;

    std::shared_ptr<ui::View> const& headerView() const { return m_headerView; }
    // Puts the header at the top of the web view's scroll view, in place of the previous one;
    // the page moves down to make room for it.
    void setHeaderView(std::shared_ptr<ui::View> header);

    std::shared_ptr<WexoWebControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WexoWebControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<net::Url> const& originalURL() const { return m_originalURL; }
    void setOriginalURL(std::shared_ptr<net::Url> url) { m_originalURL = std::move(url); }
    std::optional<net::UrlRequest> const& request() const { return m_request; }
    void setRequest(std::optional<net::UrlRequest> request) { m_request = std::move(request); }
    std::shared_ptr<net::Url> const& url() const { return m_url; }
    void setUrl(std::shared_ptr<net::Url> url) { m_url = std::move(url); }

    // The parts, open to subclasses and tests.
    std::shared_ptr<KDProgressBarWebView> const& webView() const { return m_webView; }
    std::shared_ptr<ui::Toolbar> const& toolbar() const { return m_toolbar; }
    std::shared_ptr<ui::BarItem> const& backButton() const { return m_backButton; }
    std::shared_ptr<ui::BarItem> const& forwardButton() const { return m_forwardButton; }
    std::shared_ptr<ui::BarItem> const& refreshButton() const { return m_refreshButton; }
    std::shared_ptr<ui::BarItem> const& stopButton() const { return m_stopButton; }
    std::shared_ptr<ui::BarItem> const& actionButton() const { return m_actionButton; }
    std::shared_ptr<KDWebViewProgressBar> const& progressBar() const { return m_progressBar; }
    std::shared_ptr<ui::ActionSheet> const& actionSheet() const { return m_actionSheet; }

    // ui::WebViewDelegate.
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request,
        ui::WebNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, ui::WebError const& error) override;

    // ui::ActionSheetDelegate.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;

    // KDWebViewProgressDelegate.
    void webViewDidReceiveResourceNumberTotalResources(KDProgressBarWebView& webView, int completed, int total) override;

private:
    void readPageParameters(base::Value const& params);
    void updateBackForward();
    void finishSteps(ui::WebView& webView);

    std::shared_ptr<KDProgressBarWebView> m_webView;
    std::shared_ptr<ui::Toolbar> m_toolbar;
    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::BarItem> m_backButton;
    std::shared_ptr<ui::BarItem> m_forwardButton;
    std::shared_ptr<ui::BarItem> m_refreshButton;
    std::shared_ptr<ui::BarItem> m_stopButton;
    std::shared_ptr<ui::BarItem> m_actionButton;
    std::shared_ptr<net::Url> m_originalURL;
    std::shared_ptr<net::Url> m_loadingURL;
    std::shared_ptr<ui::ActionSheet> m_actionSheet;
    std::shared_ptr<KDWebViewProgressBar> m_progressBar;
    std::optional<net::UrlRequest> m_request;
    std::shared_ptr<net::Url> m_url;
    std::weak_ptr<WexoWebControllerDelegate> m_delegate;
};

} // namespace kd
