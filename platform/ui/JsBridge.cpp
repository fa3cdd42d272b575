/*
 * Connects a web view's page to native handlers. The bridge becomes the view's delegate, injects a
 * page script after each finished load, and passes the delegate calls on to a weakly held
 * listener. The page queues messages and signals by navigating to the bridge's scheme. That
 * navigation is refused and posts one flush to the main run loop, which fetches the whole queue
 * and dispatches each message by handler name. Fetching and replying both first check the shown
 * page against a process-wide list of allowed origins.
 */
#include "platform/ui/JsBridge.h"

#include "platform/base/BindWeak.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <optional>

namespace ui {

namespace {

// Shared by every bridge in the process; only enableLogging and resetForTesting change it.
bool gLogging = false;

// Scheme, host and port of a page, as the web's same-origin rule compares them: the scheme and
// host without case, the port as given or the scheme's own.
struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;

    friend bool operator==(Origin const&, Origin const&) = default;
};

std::optional<Origin> originOf(net::Url const& url)
{
    // Only http-style URLs with a host have an origin, so other pages never match the allowed
    // list.
    if (!url.isHttp() || url.host().empty())
        return std::nullopt;
    // Using the effective port lets an address written with and without its scheme's own port
    // compare equal.
    return Origin { base::asciiLower(url.scheme()), base::asciiLower(url.host()), url.effectivePort() };
}

std::optional<Origin> originOf(std::string const& address)
{
    auto url = net::Url::parse(address);
    return url ? originOf(*url) : std::nullopt;
}

std::vector<Origin>& allowedOrigins()
{
    // One list for the process, filled by setAllowedOrigins.
    static std::vector<Origin> origins;
    return origins;
}

bool isLoopback(std::string const& host)
{
    // Loopback is matched by exact text; the IPv6 form is accepted with or without brackets.
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

// A script literal for any value: JSON, with the two line separators that end a script line
// written as escapes.
std::string scriptLiteral(base::Value const& value)
{
    // A value that cannot be written as JSON becomes null.
    auto json = base::writeJson(value).value_or("null");
    json = base::replaceAll(json, "\xE2\x80\xA8", "\\u2028");
    return base::replaceAll(json, "\xE2\x80\xA9", "\\u2029");
}

// The early return keeps a second injection into the same page from replacing the queue. Each post
// navigates to a bridge address only as a signal, and the native side takes the whole queue in one
// call. Callbacks are kept by id and deleted when their reply arrives, so each runs at most once.
constexpr char const* kPageScript = R"JS(
(function () {
    if (window.MirelleBridge) return;
    var queue = [], callbacks = {}, sequence = 0;
    function post(name, data, callback) {
        var message = {};
        if (name !== undefined && name !== null) message.handlerName = String(name);
        if (data !== undefined) message.data = data;
        if (typeof callback === 'function') {
            var id = 'cb_' + (++sequence);
            callbacks[id] = callback;
            message.callbackId = id;
        }
        queue.push(message);
        window.location.href = 'mirelle-bridge://message';
    }
    window.MirelleBridge = {
        callHandler: function (name, data, callback) { post(name, data, callback); },
        send: function (data, callback) { post(null, data, callback); },
        _fetchQueue: function () { var text = JSON.stringify(queue); queue = []; return text; },
        _handleReply: function (id, reply) {
            var callback = callbacks[id];
            if (!callback) return;
            delete callbacks[id];
            callback(reply);
        }
    };
    if (typeof window.onMirelleBridgeReady === 'function') window.onMirelleBridgeReady(window.MirelleBridge);
})();
)JS";

} // namespace

std::shared_ptr<JsBridge> JsBridge::bridgeForWebView(std::shared_ptr<WebView> const& view,
    std::weak_ptr<WebViewDelegate> forwardTo, Handler defaultHandler)
{
    auto bridge = std::make_shared<JsBridge>();
    bridge->m_view = view;
    bridge->m_forwardTo = std::move(forwardTo);
    bridge->m_defaultHandler = std::move(defaultHandler);
    if (view)
        view->setDelegate(bridge);
    return bridge;
}

void JsBridge::registerHandler(std::string const& name, Handler handler)
{
    m_registrations.push_back(name);
    // Registering a name again replaces its handler in place, keeping its position.
    auto found = std::find_if(m_handlers.begin(), m_handlers.end(), [&](auto const& entry) { return entry.first == name; });
    if (found != m_handlers.end())
        found->second = std::move(handler);
    else
        m_handlers.emplace_back(name, std::move(handler));
}

void JsBridge::enableLogging()
{
    gLogging = true;
}

bool JsBridge::isLoggingEnabled()
{
    return gLogging;
}

void JsBridge::setAllowedOrigins(std::vector<std::string> const& addresses)
{
    auto& origins = allowedOrigins();
    // The list is replaced, not extended, and unparsable or non-http addresses are dropped.
    origins.clear();
    for (auto const& address : addresses) {
        if (auto origin = originOf(address))
            origins.push_back(std::move(*origin));
    }
}

bool JsBridge::isAllowedPage(net::Url const& url)
{
    auto origin = originOf(url);
    auto const& origins = allowedOrigins();
    if (!origin || std::find(origins.begin(), origins.end(), *origin) == origins.end())
        return false;
    // An allowed origin over plain http passes only on a loopback host.
    if (url.isScheme("https"))
        return true;
    return url.isScheme("http") && isLoopback(origin->host);
}

std::string const& JsBridge::pageScript()
{
    static std::string const script = kPageScript;
    return script;
}

void JsBridge::resetForTesting()
{
    gLogging = false;
    allowedOrigins().clear();
}

bool JsBridge::webViewShouldStartLoadWithRequest(WebView& view, net::UrlRequest const& request, WebNavigationType type)
{
    // A navigation to the bridge scheme means messages are waiting; it is cancelled and never
    // loads.
    if (request.url && request.url->isScheme(kScheme)) {
        // Several signals before the flush runs collapse into one posted flush.
        if (!m_flushPosted) {
            m_flushPosted = true;
            // Bound weakly, so a bridge destroyed before the run loop gets to it does no flush.
            base::RunLoop::main().post(base::bindWeak(this, [](auto const& self) {
                self->flush();
            }));
        }
        return false;
    }
    auto listener = m_forwardTo.lock();
    // Without a listener, every other navigation is allowed.
    return listener ? listener->webViewShouldStartLoadWithRequest(view, request, type) : true;
}

void JsBridge::webViewDidStartLoad(WebView& view)
{
    if (auto listener = m_forwardTo.lock())
        listener->webViewDidStartLoad(view);
}

void JsBridge::webViewDidFinishLoad(WebView& view)
{
    // The script goes in before the listener hears of the load.
    view.evaluateScript(pageScript());
    if (auto listener = m_forwardTo.lock())
        listener->webViewDidFinishLoad(view);
}

void JsBridge::webViewDidFailLoadWithError(WebView& view, WebError const& error)
{
    if (auto listener = m_forwardTo.lock())
        listener->webViewDidFailLoadWithError(view, error);
}

void JsBridge::flush()
{
    // Cleared first, so a signal arriving while this flush runs posts another.
    m_flushPosted = false;
    auto view = m_view.lock();
    if (!view)
        return;
    auto url = view->documentUrl();
    // The page is checked when the messages are read, not when they were signalled.
    if (!url || !isAllowedPage(*url)) {
        base::logLine("JsBridge: messages of a page outside the allowed origins were refused");
        return;
    }
    // Keeps the bridge alive for the rest of the flush while handlers run.
    auto protector = base::sharedFrom(this);
    // Fetching empties the page's queue, so each message is dispatched once; anything but a JSON
    // array is ignored.
    auto queue = base::parseJson(view->evaluateScript("MirelleBridge._fetchQueue()"));
    if (!queue || !queue->isArray())
        return;
    for (auto const& message : queue->array())
        dispatch(message);
}

void JsBridge::dispatch(base::Value const& message)
{
    if (!message.isDictionary())
        return;
    auto data = message.get("data");
    // A message without data gives its handler an empty dictionary, never nil.
    if (data.isNil())
        data = base::Value::emptyDictionary();
    auto callbackId = message.get("callbackId");
    // Messages without a callback id get a reply that does nothing, so a handler may always call
    // it.
    Reply reply = [](std::string const&) {};
    if (!callbackId.isNil()) {
        // The shared flag sends at most one reply, however often it is called and by however many
        // copies; the weak binding drops replies once the bridge is gone.
        reply = base::bindWeak(this, [callbackId, sent = std::make_shared<bool>(false)](auto const& self, std::string const& text) {
            if (*sent)
                return;
            *sent = true;
            self->sendReply(callbackId, text);
        });
    }
    auto name = message.get("handlerName").text();
    if (gLogging)
        base::logLine("JsBridge: message for \"" + base::loggedName(name) + "\"");
    // A message with no handler name goes to the default handler; without one, it is dropped.
    if (name.empty()) {
        if (m_defaultHandler)
            m_defaultHandler(data, reply);
        return;
    }
    auto found = std::find_if(m_handlers.begin(), m_handlers.end(), [&](auto const& entry) { return entry.first == name; });
    if (found == m_handlers.end()) {
        base::logLine("JsBridge: no handler for \"" + base::loggedName(name) + "\"");
        return;
    }
    // A copy, since the handler may register others.
    auto handler = found->second;
    handler(data, reply);
}

void JsBridge::sendReply(base::Value const& callbackId, std::string const& reply)
{
    auto view = m_view.lock();
    if (!view)
        return;
    // Replies go only to a page that may hear them: the one shown could have changed meanwhile.
    auto url = view->documentUrl();
    if (!url || !isAllowedPage(*url))
        return;
    // Both the id and the reply text go in as script literals, so the page's callback receives the
    // reply as a string.
    view->evaluateScript("MirelleBridge._handleReply(" + scriptLiteral(callbackId) + "," + scriptLiteral(base::Value(reply)) + ")");
}

} // namespace ui
