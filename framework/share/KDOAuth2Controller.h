#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDOAuth2Service.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ActivityIndicator;
class NavigationBar;
}

namespace kd {

class KDOAuth2Engine;

// Told how a web authorisation ended, with the share type; at most one of them per page.
class KDOAuth2ControllerDelegate {
public:
    virtual ~KDOAuth2ControllerDelegate() = default;
    virtual void oAuth2Success(int) { }
    virtual void oAuth2Fail(int) { }
    virtual void oAuth2Canceled(int) { }
};

// The web authorisation page of a network without a client library: shows the engine's
// authorize page and catches the redirect to the engine's registered address.
//
// Only a navigation to the registered address (same scheme, host, port and path) counts as the
// redirect; its query is parsed as parameters and must carry back the engine's random "state".
// A good redirect is stopped and its code exchanged for a token (KDOAuth2Service), which is
// saved in the engine's token store; a redirect that fails the check is stopped and ends the
// page as a failure. QZone answers with the token itself on its own success page instead
// ("/moc2/success.jsp?#access_token=<token>&expires_in=<seconds>" on the "qzoneRedirect" host,
// the text up to "access_token=" matched whole): the token and its lifetime are taken from it,
// a "state" it carries must be the engine's, and the openid is looked up before the record is
// saved. Navigations elsewhere (the network's own pages) load as usual.
//
// Presented by whoever authorises; it dismisses itself half a second after success or failure,
// at once on cancel or when the user refuses on the network's page (told as a cancel). It closes
// only itself: a page opened over it stays, and it closes when that one has gone. Main thread
// only.
class KDOAuth2Controller : public KDBaseViewCTL
    , public ui::WebViewDelegate
    , public KDOAuth2ServiceDelegate {
    BASE_CLASS(KDOAuth2Controller)
public:
    static constexpr int loadingTag = 323232;
    // The network's answer to a refused authorisation.
    static constexpr char const* refusedCode = "21330";

    static std::shared_ptr<KDOAuth2Controller> create(std::shared_ptr<KDOAuth2Engine> engine,
        std::weak_ptr<KDOAuth2ControllerDelegate> delegate);
    void initOAuth2ControllerWithEngine(std::shared_ptr<KDOAuth2Engine> engine, std::weak_ptr<KDOAuth2ControllerDelegate> delegate);
    ~KDOAuth2Controller() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;

    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request, ui::WebNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, ui::WebError const& error) override;

    void cancel();
    void requestAccessTokenWithAuthorizeCode(std::string const& code);
    void requestOpenIdWithAccessTokenByQzone();
    void showLoading(bool show);

    void getAccessTokenFinish(base::Dictionary const& reply) override;
    void getQzoneAccessTokenFinish(base::Dictionary const& reply) override;
    void didNetworkError(base::Dictionary const& info) override;

    static std::string titleForType(int shareType);

    std::shared_ptr<ui::WebView> webView() const { return m_webView.lock(); }
    std::shared_ptr<ui::NavigationBar> navBar() const { return m_navBar.lock(); }
    std::shared_ptr<KDOAuth2Engine> const& oAuth2Engine() const { return m_oAuth2Engine; }
    std::shared_ptr<KDOAuth2ControllerDelegate> delegate() const { return m_delegate.lock(); }
    std::optional<std::string> const& openid() const { return m_openid; }
    std::optional<std::string> const& openkey() const { return m_openkey; }
    base::Dictionary const& oauthDic() const { return m_oauthDic; }
    std::shared_ptr<KDOAuth2Service> const& service() const { return m_service; }
    // Whether the authorisation has ended (its outcome told); the page then closes.
    bool hasEnded() const { return m_ended; }

private:
    enum class Redirect { NotOurs,
        Refused,
        Rejected,
        Accepted };
    Redirect inspectRedirect(net::Url const& url);
    Redirect inspectQzoneSuccess(std::string const& urlText);
    void succeed();
    void fail();
    void dismissPage(bool animated);
    void dismissPageLater();

    std::weak_ptr<ui::WebView> m_webView;
    std::weak_ptr<ui::NavigationBar> m_navBar;
    std::weak_ptr<ui::ActivityIndicator> m_indicatorView;
    std::shared_ptr<KDOAuth2Engine> m_oAuth2Engine;
    std::weak_ptr<KDOAuth2ControllerDelegate> m_delegate;
    std::optional<std::string> m_openid;
    std::optional<std::string> m_openkey;
    base::Dictionary m_oauthDic;
    std::shared_ptr<KDOAuth2Service> m_service;
    bool m_ended = false;
    bool m_closeWhenOnTop = false;
};

} // namespace kd
