#pragma once

#include "platform/net/Transport.h"
#include "platform/ui/PageDocument.h"
#include "platform/ui/PageEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// The page engine of the program. Main documents come through the HTTP stack (http and https,
// through net::Transport::current()) or from files (file URLs; "about:blank" is empty) into a
// PageDocument, which answers the scripts the app runs: "document.title" and the body's
// "scrollWidth" and "scrollHeight". Other scripts need a script interpreter and answer "".
//
// Page requests carry the request's own headers, the web view's user agent and, unless the
// request brings its own Cookie header, the cookie store's cookies for the URL; cookies a reply
// sets go back to the store. Without a network the load fails at once with "not connected". Any
// reply, whatever its status, is a page. Results come through the main run loop. Main thread only.
class HttpPageEngine : public PageEngine {
    BASE_CLASS(HttpPageEngine)
public:
    ~HttpPageEngine() override;

    void load(net::UrlRequest const& request) override;
    void loadHtml(std::string const& html, std::shared_ptr<net::Url> const& baseUrl) override;
    void stop() override;
    std::string evaluateScript(std::string const& script) override;

    // The page shown, if any has loaded.
    std::optional<PageDocument> const& document() const { return m_document; }

private:
    void post(std::optional<PageDocument> document, std::optional<WebError> error);
    void end(std::optional<PageDocument> document, std::optional<WebError> error);
    void onReply(net::TransportReply reply, std::shared_ptr<net::Url> const& url);

    std::optional<PageDocument> m_document;
    std::shared_ptr<net::Transport> m_transport;
    net::Transport::Id m_exchange = 0;
    // Bumped by every load and stop, so results of an earlier load are dropped.
    std::uint64_t m_generation = 0;
};

} // namespace ui
