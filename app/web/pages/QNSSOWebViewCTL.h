#pragma once

#include "app/account/services/KDPassportApi.h"
#include "app/web/pages/QNOperationalWebViewCTL.h"

#include <memory>
#include <vector>

namespace net {
struct Cookie;
struct UrlRequest;
}

namespace app {

// A browser page that carries the signed-in user into the mobile web site: ssoLogin opens the
// page with the user's stored cookies for it as the request's "Cookie" header. Cookies go only
// to the app's own hosts over https (loopback http counts, for the stand-in); any other page
// opens without them. Main thread only.
class QNSSOWebViewCTL : public QNOperationalWebViewCTL
    , public KDPassportApiDelegate {
    BASE_CLASS(QNSSOWebViewCTL)
public:
    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    // Opens originalURL: with the cookies when a user is signed in, without otherwise.
    void ssoLogin();
    // Sets the cookies (none: nothing) as the request's "Cookie" header, "a=1; b=2".
    static void addCookies(std::vector<net::Cookie> const& cookies, net::UrlRequest& request);
    // Whether the page at `url` may be handed the user's identity (cookies, ids).
    static bool mayCarryIdentity(net::Url const& url);

    std::shared_ptr<KDPassportApi> const& passportApi() const { return m_passportApi; }

private:
    std::shared_ptr<KDPassportApi> m_passportApi;
};

} // namespace app
