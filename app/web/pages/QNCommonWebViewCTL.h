#pragma once

#include "app/web/pages/QNSSOWebViewCTL.h"

#include <string>

namespace app {

// A sign-on page for a page of the mobile web site given as "url" (or a ready "request"): the
// address gets the app's client parameters (platform, source, version, channel and device, and
// the signed-in user's id and invite code), fixed when the page is made. The page opens through
// ssoLogin when the parameters hold "sso" (any value) or it is the site's sale-activities page.
// Links to the App Store leave the app and close the page; "karvo://repwd" only announces a
// password change. The user's id and invite code are added only for pages that may carry the
// user's identity (QNSSOWebViewCTL::mayCarryIdentity). Main thread only.
class QNCommonWebViewCTL : public QNSSOWebViewCTL {
    BASE_CLASS(QNCommonWebViewCTL)
public:
    static constexpr char const* changePasswordNotification = "VelmoMainAppDelegateChangePasswordNotification";
    static constexpr char const* changePasswordLink = "karvo://repwd";

    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request, ui::WebNavigationType type) override;

    // The page's address: the given one with the client parameters, joined to its query by "&"
    // when it has one.
    static std::string addressWithClientParameters(net::Url const& url);

    base::Value const& fromParams() const { return m_fromParams; }
    void setFromParams(base::Value params) { m_fromParams = std::move(params); }

private:
    base::Value m_fromParams;
};

} // namespace app
