#pragma once

#include "platform/net/Transport.h"
#include "platform/ui/PageDocument.h"
#include "platform/ui/PageEngine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class PageScript;

// The page engine of the program. Main documents come through the HTTP stack (http and https,
// through net::Transport::current()) or from files (file URLs; "about:blank" is empty) into a
// PageDocument. Each page shown gets its own PageScript interpreter: the page's scripts (inline
// and fetched) run in document order once its resources are in, then its window.onload, and
// the scripts the app evaluates run there too. A page script's navigation reaches the client
// through the run loop, resolved against the page's address.
//
// Page requests carry the request's own headers, the web view's user agent and, unless the
// request brings its own Cookie header, the cookie store's cookies for the URL; cookies a reply
// sets go back to the store. Without a network the load fails at once with "not connected". Any
// reply, whatever its status, is a page.
//
// Once the main document is in, the page's style sheets, scripts and pictures are fetched the
// same way, each reported to the client as it begins and as it finishes or fails (so a progress
// bar moves in steps); the page is shown and reported loaded when the last of them has ended.
// Addresses are resolved against the document's URL (or the base URL of a document given as
// text); those that resolve to no http, https or file URL are not loaded, nor file URLs of a page
// that may not reach files (see mayReachFiles: the bundle's pages only), and such a page's
// scripts can't go to a file URL either. Results come through
// the main run loop. Main thread only.
class HttpPageEngine : public PageEngine {
    BASE_CLASS(HttpPageEngine)
public:
    HttpPageEngine();
    ~HttpPageEngine() override;

    void load(net::UrlRequest const& request) override;
    void loadHtml(std::string const& html, std::shared_ptr<net::Url> const& baseUrl) override;
    void stop() override;
    std::string evaluateScript(std::string const& script) override;
    ScriptOutcome runScript(std::string const& script) override;
    std::shared_ptr<net::Url> documentUrl() const override { return m_documentUrl; }
    std::string documentTitle() const override;

    // The page shown, if any has loaded.
    std::shared_ptr<PageDocument> const& document() const { return m_document; }

    // The URL `address` of a page at `base` leads to; null when it leads nowhere loadable.
    static std::shared_ptr<net::Url> resolve(std::shared_ptr<net::Url> const& base, std::string const& address);

private:
    using Done = std::function<void(std::optional<net::TransportReply>, std::optional<WebError>)>;
    void post(std::optional<PageDocument> document, std::optional<WebError> error, std::shared_ptr<net::Url> baseUrl);
    void end(std::optional<PageDocument> document, std::optional<WebError> error, std::shared_ptr<net::Url> const& baseUrl);
    void onReply(net::TransportReply reply, std::shared_ptr<net::Url> const& url);
    // Fetches one URL over HTTP; `done` gets the reply or the error, unless the load is dropped.
    void fetch(net::UrlRequest const& request, Done done);
    void loadResources(std::shared_ptr<net::Url> const& baseUrl);
    void resourceEnded(base::Value const& identifier, std::optional<WebError> const& error);
    void show();
    void runScripts();
    void scriptNavigate(std::string const& address);

    std::shared_ptr<PageDocument> m_document;
    std::shared_ptr<net::Url> m_documentUrl;
    std::unique_ptr<PageScript> m_script;
    // The document whose resources are loading, its address and its fetched scripts by URL.
    std::optional<PageDocument> m_incoming;
    std::shared_ptr<net::Url> m_incomingUrl;
    std::map<std::string, std::string> m_scriptTexts;
    int m_resourcesLoading = 0;
    struct Exchange {
        std::shared_ptr<net::Transport> transport;
        net::Transport::Id id = 0;
    };
    std::vector<Exchange> m_exchanges;
    // Bumped by every load and stop, so results of an earlier load are dropped.
    std::uint64_t m_generation = 0;
};

} // namespace ui
