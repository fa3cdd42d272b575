#pragma once

#include "platform/base/Object.h"
#include "platform/ui/WebViewDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Value;
}

namespace ui {

// The channel between the scripts of a web page and the app. It takes its web view's delegate
// slot, hands every web-view event on to the delegate it was made with, and after each page load
// puts its page-side script into the page: `MirelleBridge.callHandler(name, data, callback)` and
// `MirelleBridge.send(data, callback)` queue a message and ask for a navigation to the scheme
// "mirelle-bridge:", which the bridge vetoes and answers by reading the page's queue (JSON text
// of {handlerName, data, callbackId} records). A page that loads before the script is in learns
// of it through `window.onMirelleBridgeReady(bridge)`.
//
// A message goes to the handler registered under its name (a later registration replaces an
// earlier one), or to the default handler when it has no name; an unknown name gets no reply and
// a warning without the payload. Missing or null data arrives as an empty dictionary. The reply
// function sends one reply text to the page's callback, paired with the message's callback id;
// later calls, and calls for a message without a callback id, do nothing. Messages are read only
// from pages whose main document is on the allow-list: https on an allowed origin (scheme, host
// and port), or plain http on an allowed loopback origin. Payloads are never logged.
//
// Owned by whoever made it (the web view holds it weakly as its delegate); main thread only.
class JsBridge
    : public base::Object
    , public WebViewDelegate {
    BASE_CLASS(JsBridge)
public:
    using Reply = std::function<void(std::string const& reply)>;
    using Handler = std::function<void(base::Value const& data, Reply const& reply)>;

    static constexpr char const* kScheme = "mirelle-bridge";

    static std::shared_ptr<JsBridge> bridgeForWebView(std::shared_ptr<WebView> const& view,
        std::weak_ptr<WebViewDelegate> forwardTo, Handler defaultHandler);

    void registerHandler(std::string const& name, Handler handler);
    // Names in the order they were registered (repeats included).
    std::vector<std::string> const& registrations() const { return m_registrations; }

    // Bridge logging: unknown handler names are logged (never a payload) only while it is on.
    static void enableLogging();
    static bool isLoggingEnabled();

    // The origins whose pages may talk to the app, each given as an address ("https://host",
    // "http://127.0.0.1:18080/m"): its scheme, host and port (the scheme's own when it names
    // none) make the origin, its path is ignored. A page is allowed when its own origin is one
    // of them, the same port included.
    static void setAllowedOrigins(std::vector<std::string> const& addresses);
    static bool isAllowedPage(net::Url const& url);

    // The script put into each loaded page.
    static std::string const& pageScript();

    static void resetForTesting();

    bool webViewShouldStartLoadWithRequest(WebView& view, net::UrlRequest const& request, WebNavigationType type) override;
    void webViewDidStartLoad(WebView& view) override;
    void webViewDidFinishLoad(WebView& view) override;
    void webViewDidFailLoadWithError(WebView& view, WebError const& error) override;

private:
    void flush();
    void dispatch(base::Value const& message);
    void sendReply(base::Value const& callbackId, std::string const& reply);

    std::weak_ptr<WebView> m_view;
    std::weak_ptr<WebViewDelegate> m_forwardTo;
    Handler m_defaultHandler;
    std::vector<std::pair<std::string, Handler>> m_handlers;
    std::vector<std::string> m_registrations;
    bool m_flushPosted = false;
};

} // namespace ui
