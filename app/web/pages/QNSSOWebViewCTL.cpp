/*
 * Opens the page's original address in its web view. When a user is signed in and the page passes
 * the bridge's allowed-page check, the stored cookies for that address go along as one Cookie
 * header; otherwise the address goes through the base page's openURL as it is. initWithParams
 * creates the passport API with this page as its delegate, which needs the page to be owned by a
 * shared pointer, because shared_from_this is used.
 */
#include "app/web/pages/QNSSOWebViewCTL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/JsBridge.h"

namespace app {

void QNSSOWebViewCTL::initWithParams(base::Value const& params)
{
    QNOperationalWebViewCTL::initWithParams(params);
    m_passportApi = KDPassportApi::create();
    // The double cast turns the shared page pointer into this type and then into the delegate
    // base, so the API holds the page through the delegate interface.
    m_passportApi->setDelegate(std::static_pointer_cast<KDPassportApiDelegate>(std::static_pointer_cast<QNSSOWebViewCTL>(shared_from_this())));
}

void QNSSOWebViewCTL::viewDidLoad()
{
    QNOperationalWebViewCTL::viewDidLoad();
}

void QNSSOWebViewCTL::didReceiveMemoryWarning()
{
    QNOperationalWebViewCTL::didReceiveMemoryWarning();
}

bool QNSSOWebViewCTL::mayCarryIdentity(net::Url const& url)
{
    return ui::JsBridge::isAllowedPage(url);
}

void QNSSOWebViewCTL::ssoLogin()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    auto const& target = originalURL();
    // Any missing piece (no user, no target, or a page the bridge does not allow) falls back to a
    // plain open that carries no identity.
    if (!user || !target || !mayCarryIdentity(*target)) {
        openURL(target);
        return;
    }
    net::UrlRequest request(target);
    // Only the cookies the shared store keeps for this target are sent.
    addCookies(net::CookieStore::shared().cookiesFor(*target), request);
    if (auto web = webView())
        web->loadRequest(request);
}

void QNSSOWebViewCTL::addCookies(std::vector<net::Cookie> const& cookies, net::UrlRequest& request)
{
    // An empty list leaves the request without a Cookie header rather than setting an empty one.
    if (cookies.empty())
        return;
    net::setHeader(request.headers, "Cookie", net::CookieStore::headerFor(cookies));
}

} // namespace app
