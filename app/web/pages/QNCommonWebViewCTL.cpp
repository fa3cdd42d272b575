/*
 * Builds a sign-on web page for a mobile-web address. initWithParams stores the params and either
 * opens a given request at once or sets url together with an originalURL that carries client query
 * parameters. viewDidLoad then chooses between ssoLogin and opening originalURL, and adds a back
 * button. The navigation check sends links under the appStore role outside the app and turns the
 * change-password link into a notification.
 */
#include "app/web/pages/QNCommonWebViewCTL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/net/UrlRequestObject.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace app {

namespace {

std::shared_ptr<net::Url> pageUrlOf(base::Value const& value)
{
    if (auto url = value.objectAs<net::Url>())
        return url;
    if (value.isText())
        return net::Url::parse(value.text());
    return nullptr;
}

// Returns empty when the host table lacks the role; callers below either check for that or compare
// against an address built on the empty base.
std::string pageRoleUrl(char const* role)
{
    auto& hosts = kd::HostTable::shared();
    return hosts.hasRole(role) ? hosts.baseUrl(role) : std::string();
}

} // namespace

std::string QNCommonWebViewCTL::addressWithClientParameters(net::Url const& url)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& header = state->versions().headerVo;
    base::Dictionary parameters {
        { "platform", "iphone" },
        { "source", "velmo_app" },
        { "version", base::Value(state->versions().currentVersion.value_or("")) },
        { "channelId", base::Value(state->versions().partner.value_or("")) },
        { "deviceId", base::Value(header && header->deviceId ? *header->deviceId : std::string()) },
    };
    auto const& user = state->session().user;
    // The user id, and the invite code when it is non-empty, are added only for a signed-in user
    // with an id and an address that mayCarryIdentity accepts.
    if (user && user->userId && mayCarryIdentity(url)) {
        parameters.set("userId", *user->userId);
        if (user->inviteCode && !user->inviteCode->empty())
            parameters.set("mId", *user->inviteCode);
    }
    auto const& text = url.absoluteString();
    return text + (text.find('?') == std::string::npos ? "?" : "&") + base::queryString(parameters);
}

void QNCommonWebViewCTL::initWithParams(base::Value const& params)
{
    QNSSOWebViewCTL::initWithParams(params);
    m_fromParams = params;
    // A ready request is opened at once, and url and originalURL are not set here.
    if (auto request = params["request"].objectAs<net::UrlRequestObject>()) {
        openRequest(request->request());
        return;
    }
    setUrl(pageUrlOf(params["url"]));
    if (auto given = url())
        setOriginalURL(net::Url::parse(addressWithClientParameters(*given)));
}

void QNCommonWebViewCTL::viewDidLoad()
{
    QNSSOWebViewCTL::viewDidLoad();
    // Without a mobileWeb role, this compares against "/hd/sale_acts" alone.
    auto const saleActivities = pageRoleUrl("mobileWeb") + "/hd/sale_acts";
    bool const sso = m_fromParams.contains("sso") || (url() && url()->absoluteString() == saleActivities);
    if (sso)
        ssoLogin();
    else if (originalURL())
        openURL(originalURL());
    addBackButton();
}

void QNCommonWebViewCTL::viewWillAppear(bool animated)
{
    QNSSOWebViewCTL::viewWillAppear(animated);
    viewWillAppearDeal(animated);
}

// App-store links stop loading, open outside the app and pop this page. The change-password link
// only posts a notification. Every other link is allowed as it is.
bool QNCommonWebViewCTL::webViewShouldStartLoadWithRequest(ui::WebView& web, net::UrlRequest const& request, ui::WebNavigationType)
{
    auto const text = request.url ? request.url->absoluteString() : std::string();
    auto const appStore = pageRoleUrl("appStore");
    if (!appStore.empty() && text.starts_with(appStore)) {
        web.stopLoading();
        ui::Application::shared().openExternal(text);
        if (auto navigation = navigationController())
            navigation->popViewController(true);
        return false;
    }
    if (text == changePasswordLink) {
        base::NotificationCenter::defaultCenter().post(changePasswordNotification);
        return false;
    }
    return true;
}

} // namespace app
