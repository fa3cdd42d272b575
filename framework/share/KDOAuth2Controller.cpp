/*
 * Runs the web authorisation page: it builds a navigation bar, a web view and a spinner, loads the
 * engine's authorize URL, and screens every navigation through inspectRedirect. An accepted
 * redirect starts a service request (a code exchange, or the QZone openid lookup). That request's
 * callback builds the token record, saves it through KDOAuth2Engine and calls succeed. Refusals go
 * to cancel, and bad redirects or network errors go to fail. m_ended lets cancel, succeed and fail
 * act once and silences later callbacks, and dismissal waits while another page is presented over
 * this one.
 */
#include "framework/share/KDOAuth2Controller.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDActivityLabel.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/BindWeak.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace kd {

namespace {

constexpr double navBarHeight = 44;
constexpr double dismissDelay = 0.5;

// Lower-cases ASCII letters only, so scheme and host compare without case while all other bytes
// stay as they are.
std::string lowerAscii(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

int effectivePort(net::Url const& url)
{
    if (url.port())
        return *url.port();
    return url.isScheme("https") ? 443 : 80;
}

// The same scheme, host, port and path.
bool isSameAddress(net::Url const& url, net::Url const& registered)
{
    // The path is compared exactly, case included; the query and fragment are not compared.
    return lowerAscii(url.scheme()) == lowerAscii(registered.scheme()) && lowerAscii(url.host()) == lowerAscii(registered.host())
        && effectivePort(url) == effectivePort(registered) && url.path() == registered.path();
}

std::string textOf(base::Dictionary const& params, char const* key)
{
    // Empty for a missing key or a value that is not text, so a numeric value never matches a text
    // code or state.
    auto const& value = params[key];
    return value.isText() ? value.text() : std::string();
}

// Whole seconds since 1970, now plus the reply's lifetime (held at the largest time there is
// rather than wrapping round).
std::int64_t expireTimeAfter(base::Value const& expiresIn)
{
    std::int64_t expireTime = 0;
    // Example: a clock reading of 1700000000.7 floors to 1700000000, and adding expires_in 7200
    // gives 1700007200.
    if (__builtin_add_overflow(static_cast<std::int64_t>(std::floor(base::Clock::nowSeconds())), expiresIn.toInt64(), &expireTime))
        return expiresIn.toInt64() < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return expireTime;
}

// QZone's own page that a granted authorisation ends on, with the token in its fragment; none
// when the QZone redirect host is not configured.
std::string qzoneSuccessPrefix()
{
    auto const base = HostTable::shared().baseUrl("qzoneRedirect");
    // An empty base gives no prefix, which makes every QZone navigation NotOurs.
    return base.empty() ? std::string() : base + "/moc2/success.jsp?#access_token=";
}

constexpr char const* lifetimeMark = "&expires_in=";

bool hasToken(base::Dictionary const& record)
{
    auto const& token = record["access_token"];
    // A token that is not text counts as present unless it is nil or null; an empty string counts
    // as absent.
    return token.isText() ? !token.text().empty() : !token.isNilOrNull();
}

} // namespace

std::shared_ptr<KDOAuth2Controller> KDOAuth2Controller::create(std::shared_ptr<KDOAuth2Engine> engine,
    std::weak_ptr<KDOAuth2ControllerDelegate> delegate)
{
    auto page = makeWithParams<KDOAuth2Controller>({});
    // The engine, delegate and service exist only after this call, which create makes at once.
    page->initOAuth2ControllerWithEngine(std::move(engine), std::move(delegate));
    return page;
}

void KDOAuth2Controller::initOAuth2ControllerWithEngine(std::shared_ptr<KDOAuth2Engine> engine,
    std::weak_ptr<KDOAuth2ControllerDelegate> delegate)
{
    m_oAuth2Engine = std::move(engine);
    m_delegate = std::move(delegate);
    m_service = std::make_shared<KDOAuth2Service>();
    // The token and network-error callbacks of the service come back to this page.
    m_service->setDelegate(std::static_pointer_cast<KDBaseNetworkDelegate>(base::sharedFrom(this)));
}

KDOAuth2Controller::~KDOAuth2Controller()
{
    // The web view is held only weakly and may outlive the page, so its delegate is cleared to
    // stop callbacks into a destroyed page.
    if (auto web = m_webView.lock())
        web->setDelegate({});
}

std::string KDOAuth2Controller::titleForType(int shareType)
{
    switch (shareType) {
    case KDOAuth2Engine::sina:
        return "新浪微博-用户授权";
    case KDOAuth2Engine::kaixin:
        return "开心网-用户授权";
    case KDOAuth2Engine::renren:
        return "人人网-用户授权";
    case KDOAuth2Engine::tencent:
        return "腾讯微博-用户授权";
    case KDOAuth2Engine::qzone:
        return "QQ空间-用户授权";
    // Unknown types give an empty title, and so does 0, which is used when there is no engine.
    default:
        return {};
    }
}

void KDOAuth2Controller::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    auto root = view();
    root->setFrame(ui::Screen::main().applicationFrame());
    root->setBackgroundColor(ui::Color::whiteColor());
    auto const width = root->bounds().width();
    auto const height = root->bounds().height();

    auto bar = ui::NavigationBar::create({ 0, 0, width, navBarHeight });
    auto item = ui::NavigationItem::create(titleForType(m_oAuth2Engine ? m_oAuth2Engine->shareType() : 0));
    auto back = ui::BarItem::create("返回");
    // The back button ends the page as a cancel.
    back->addTarget(std::static_pointer_cast<KDOAuth2Controller>(shared_from_this()), &KDOAuth2Controller::cancel);
    item->setLeftBarButtonItem(back);
    bar->setItems({ item });
    root->addSubview(bar);
    m_navBar = bar;

    // The web view fills everything below the bar.
    auto web = ui::WebView::create({ 0, navBarHeight, width, height - navBarHeight });
    web->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(std::static_pointer_cast<KDOAuth2Controller>(shared_from_this())));
    root->addSubview(web);
    // Only weak references are kept, because the root view owns its subviews.
    m_webView = web;

    auto indicator = ui::ActivityIndicator::create(ui::ActivityIndicatorStyle::Gray);
    indicator->setCenter({ width / 2, height / 2 });
    root->addSubview(indicator);
    m_indicatorView = indicator;
}

void KDOAuth2Controller::viewWillAppear(bool animated)
{
    KDBaseViewCTL::viewWillAppear(animated);
    if (isIOS7OrLater())
        ui::Application::shared().setStatusBarHidden(true);
    auto web = webView();
    if (!web)
        return;
    auto url = m_oAuth2Engine ? m_oAuth2Engine->authorizeURL() : nullptr;
    // Nothing is loaded without a web view, an engine or an authorize URL.
    if (!url)
        return;
    // Ignores the local cache and gives this page load its own 60-second time-out.
    web->loadRequest(net::UrlRequest(url, net::UrlRequest::CachePolicy::IgnoreLocalCache, 60.0));
}

void KDOAuth2Controller::viewDidAppear(bool animated)
{
    KDBaseViewCTL::viewDidAppear(animated);
    if (auto window = view()->window())
        window->setWindowLevel(ui::WindowLevel::Normal);
    // Ended while another page was over it: it closes now that it is on top again.
    if (m_closeWhenOnTop) {
        m_closeWhenOnTop = false;
        dismissPage(animated);
    }
}

void KDOAuth2Controller::viewWillDisappear(bool animated)
{
    KDBaseViewCTL::viewWillDisappear(animated);
    if (isIOS7OrLater())
        ui::Application::shared().setStatusBarHidden(false);
}

unsigned KDOAuth2Controller::supportedInterfaceOrientations()
{
    return ui::OrientationMask::Portrait;
}

KDOAuth2Controller::Redirect KDOAuth2Controller::inspectRedirect(net::Url const& url)
{
    // With no engine nothing is ours, so every navigation loads.
    if (!m_oAuth2Engine)
        return Redirect::NotOurs;
    int const type = m_oAuth2Engine->shareType();
    if (type == KDOAuth2Engine::qzone)
        return inspectQzoneSuccess(url.absoluteString());
    auto registered = m_oAuth2Engine->callBackUrl() ? net::Url::parse(*m_oAuth2Engine->callBackUrl()) : nullptr;
    if (!registered || !isSameAddress(url, *registered))
        return Redirect::NotOurs;
    // The code and state are read from the query, not the fragment.
    auto params = queryDictionaryUsingEncoding(url.query());
    // A refusal is recognised before the state check, so it ends as a cancel even when no state
    // comes back.
    if (textOf(params, "error_code") == refusedCode)
        return Redirect::Refused;
    auto const& expected = m_oAuth2Engine->state();
    // An engine with no state rejects every redirect.
    if (expected.empty() || textOf(params, "state") != expected)
        return Redirect::Rejected;

    auto code = textOf(params, "code");
    if (code.empty())
        return Redirect::Rejected;
    // The refused value may also arrive as the code itself.
    if (code == refusedCode)
        return Redirect::Refused;
    if (type == KDOAuth2Engine::tencent) {
        // Tencent sends openid and openkey in the redirect; they are kept for the token record.
        m_openid = textOf(params, "openid");
        m_openkey = textOf(params, "openkey");
    }
    // The exchange starts before Accepted is returned, and the caller then stops this navigation.
    requestAccessTokenWithAuthorizeCode(code);
    return Redirect::Accepted;
}

KDOAuth2Controller::Redirect KDOAuth2Controller::inspectQzoneSuccess(std::string const& urlText)
{
    auto const prefix = qzoneSuccessPrefix();
    if (prefix.empty() || !urlText.starts_with(prefix))
        return Redirect::NotOurs;
    // "<token>&expires_in=<seconds>", then whatever other pairs the page carries.
    auto const answer = std::string_view(urlText).substr(prefix.size());
    // Example: "<prefix>abc&expires_in=7200&state=xyz" gives the token "abc", the lifetime text
    // "7200" and the extra pairs {state: xyz}.
    auto const cut = answer.find(lifetimeMark);
    if (cut == std::string_view::npos)
        return Redirect::Rejected;
    auto const token = answer.substr(0, cut);
    auto const rest = answer.substr(cut + std::string_view(lifetimeMark).size());
    auto const end = rest.find('&');
    // With no further '&', the rest of the text is the lifetime.
    auto const lifetimeText = rest.substr(0, end);
    std::int64_t lifetime = 0;
    auto const [last, error] = std::from_chars(lifetimeText.data(), lifetimeText.data() + lifetimeText.size(), lifetime);
    // Rejects an empty token, a token holding '&' or '=' (the mark came after another pair), and a
    // lifetime that is empty, out of int64 range or followed by other characters such as "72x"; a
    // leading minus sign is accepted by from_chars.
    if (token.empty() || token.find_first_of("&=") != std::string_view::npos || lifetimeText.empty() || error != std::errc()
        || last != lifetimeText.data() + lifetimeText.size())
        return Redirect::Rejected;
    // Where the page brings a state back, it must be the one the authorize page was opened with.
    auto const more = end == std::string_view::npos ? base::Dictionary {} : queryDictionaryUsingEncoding(std::string(rest.substr(end + 1)));
    // An absent state passes here, unlike on the registered-address path.
    if (more.contains("state") && textOf(more, "state") != m_oAuth2Engine->state())
        return Redirect::Rejected;

    // Starts a fresh record and drops any earlier one.
    m_oauthDic = base::Dictionary {};
    m_oauthDic.set("access_token", std::string(token));
    m_oauthDic.set("expireTime", expireTimeAfter(base::Value(lifetime)));
    // The record is saved only when the openid reply arrives.
    requestOpenIdWithAccessTokenByQzone();
    return Redirect::Accepted;
}

bool KDOAuth2Controller::webViewShouldStartLoadWithRequest(ui::WebView&, net::UrlRequest const& request, ui::WebNavigationType)
{
    // Once the page has ended, every navigation is refused; a request without a URL loads while
    // the page is still live.
    if (!request.url || m_ended)
        return !m_ended;
    // cancel or fail may dismiss the page and release it while this switch is still running.
    auto protector = shared_from_this();
    switch (inspectRedirect(*request.url)) {
    case Redirect::NotOurs:
        return true;
    case Redirect::Refused:
        // The user said no on the network's page: the page closes as a cancel does.
        cancel();
        // The refusal page may still load while the page closes.
        return true;
    case Redirect::Rejected:
        // The bad redirect is stopped and the page ends as a failure.
        fail();
        return false;
    case Redirect::Accepted:
        // An accepted redirect is stopped too, so the registered address itself never loads.
        return false;
    }
    // Reached only by a value outside the enum.
    return false;
}

void KDOAuth2Controller::webViewDidStartLoad(ui::WebView&)
{
    // The spinner runs from the start of each load until it finishes or fails.
    if (auto indicator = m_indicatorView.lock())
        indicator->startAnimating();
}

void KDOAuth2Controller::webViewDidFinishLoad(ui::WebView&)
{
    if (auto indicator = m_indicatorView.lock())
        indicator->stopAnimating();
}

void KDOAuth2Controller::webViewDidFailLoadWithError(ui::WebView&, ui::WebError const&)
{
    if (auto indicator = m_indicatorView.lock())
        indicator->stopAnimating();
}

void KDOAuth2Controller::cancel()
{
    // After the page has ended, further cancels do nothing.
    if (m_ended)
        return;
    m_ended = true;
    auto protector = shared_from_this();
    // Removes any loading label before the page goes.
    showLoading(false);
    if (auto target = delegate())
        target->oAuth2Canceled(m_oAuth2Engine ? m_oAuth2Engine->shareType() : 0);
    // Dismisses at once, unlike succeed and fail, which wait half a second.
    dismissPage(/*animated=*/true);
}

void KDOAuth2Controller::requestAccessTokenWithAuthorizeCode(std::string const& code)
{
    base::Dictionary params;
    // The engine itself travels with the code to the service.
    params.set("engine", base::Value(std::static_pointer_cast<base::Object>(m_oAuth2Engine)));
    params.set("code", code);
    m_service->getAccessToken(params);
}

void KDOAuth2Controller::requestOpenIdWithAccessTokenByQzone()
{
    // The label stays until the openid reply or a network error removes it.
    showLoading(true);
    auto base = HostTable::shared().baseUrl("qzoneOpenid");
    auto url = base::appendQuery(base + "/moc2/me", base::Dictionary { { "access_token", m_oauthDic["access_token"] } });
    m_service->getQzoneAccessToken(base::Dictionary { { "urlString", url } });
}

void KDOAuth2Controller::getAccessTokenFinish(base::Dictionary const& reply)
{
    // Replies that arrive after the page has ended, or without an engine, are ignored.
    if (m_ended || !m_oAuth2Engine)
        return;
    int const type = m_oAuth2Engine->shareType();
    auto text = reply["item"].toText();
    base::Dictionary record;
    if (type == KDOAuth2Engine::tencent) {
        // Tencent's reply is query-form text (for example "access_token=t&expires_in=7200"),
        // parsed as pairs rather than JSON.
        record = queryDictionaryUsingEncoding(text);
        record.set("expireTime", expireTimeAfter(record["expires_in"]));
        record.set("openid", m_openid.value_or(""));
        record.set("openkey", m_openkey.value_or(""));
    } else {
        auto parsed = base::parseJson(text);
        // A reply that is not a JSON object counts as a failure.
        if (!parsed || !parsed->isDictionary()) {
            fail();
            return;
        }
        record = parsed->dictionary();
        auto const& error = record["error"];
        // A non-empty "error" counts as a refusal, in the same way as in the Kaixin reply check.
        if (!error.isNilOrNull() && !error.toText().empty()) {
            fail();
            return;
        }
        record.set("expireTime", expireTimeAfter(record["expires_in"]));
    }
    // A reply without a token is no authorisation, whatever else it says.
    if (!hasToken(record)) {
        fail();
        return;
    }
    // The record is saved before the delegate is told of success.
    KDOAuth2Engine::saveAuthorizeData(type, base::Value(record));
    succeed();
}

void KDOAuth2Controller::getQzoneAccessTokenFinish(base::Dictionary const& reply)
{
    if (m_ended || !m_oAuth2Engine)
        return;
    showLoading(false);
    if (auto indicator = m_indicatorView.lock())
        indicator->stopAnimating();
    // The openid reply's query-form pairs are merged into the token record built from the success
    // page.
    for (auto const& [key, value] : queryDictionaryUsingEncoding(reply["item"].toText()))
        m_oauthDic.set(key, value);
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::qzone, base::Value(m_oauthDic));
    succeed();
}

void KDOAuth2Controller::didNetworkError(base::Dictionary const& info)
{
    if (m_ended)
        return;
    showLoading(false);
    if (auto indicator = m_indicatorView.lock())
        indicator->stopAnimating();
    auto const& failed = info["request"];
    // The info's "request" entry is checked only when it is an object that is a FormRequest.
    auto request = failed.isObject() ? std::dynamic_pointer_cast<net::FormRequest>(failed.object()) : nullptr;
    // A time-out error gets its own message; anything else, including a missing request or error,
    // gets the generic one.
    bool const timedOut = request && request->error() && request->error()->code == static_cast<int>(net::ErrorCode::TimedOut);
    showAlertMessage(timedOut ? "网络连接超时" : "网络错误");
    // The alert comes first, and then fail ends the page.
    fail();
}

void KDOAuth2Controller::showLoading(bool show)
{
    auto root = view();
    // The label is found by loadingTag, so repeated calls reuse one label rather than stacking
    // several.
    auto existing = root->viewWithTag(loadingTag);
    if (!show) {
        if (existing)
            existing->removeFromSuperview();
        return;
    }
    if (existing) {
        // Showing again only raises the existing label above newer subviews.
        root->bringSubviewToFront(existing);
        return;
    }
    // Starts at 64 on iOS 7 or later, where the status bar height is added to the bar's 44.
    double const top = isIOS7OrLater() ? 64 : navBarHeight;
    auto label = KDActivityLabel::create({ 0, top, root->bounds().width(), root->bounds().height() - top }, 2, "正在加载...");
    // The label takes the root's background so that it hides the web view beneath it.
    label->setBackgroundColor(root->backgroundColor());
    label->setTag(loadingTag);
    root->addSubview(label);
}

void KDOAuth2Controller::succeed()
{
    if (m_ended)
        return;
    m_ended = true;
    if (auto target = delegate())
        target->oAuth2Success(m_oAuth2Engine->shareType());
    // The delay is dismissDelay, half a second.
    dismissPageLater();
}

void KDOAuth2Controller::fail()
{
    if (m_ended)
        return;
    m_ended = true;
    if (auto target = delegate())
        target->oAuth2Fail(m_oAuth2Engine ? m_oAuth2Engine->shareType() : 0);
    dismissPageLater();
}

void KDOAuth2Controller::dismissPageLater()
{
    // The page is held weakly, so the delay doesn't keep a released page alive.
    auto weak = base::weakFrom(this);
    base::RunLoop::main().postDelayed(dismissDelay, base::bindWeak(weak, [](auto const& self) {
        self->dismissPage(/*animated=*/true);
    }));
}

void KDOAuth2Controller::dismissPage(bool animated)
{
    // This page closes, never one opened over it (another network's authorisation): while there
    // is one, the page waits to be on top again.
    if (presentedViewController()) {
        // viewDidAppear closes the page once the page over it has gone.
        m_closeWhenOnTop = true;
        return;
    }
    if (auto presenting = presentingViewController()) {
        // A modally presented page is closed by the page that presented it.
        presenting->dismissViewController(animated);
        return;
    }
    // A pushed page is popped only when it is on top, so no other page is popped in its place.
    if (auto navigation = navigationController(); navigation && navigation->topViewController().get() == this)
        navigation->popViewController(animated);
}

} // namespace kd
