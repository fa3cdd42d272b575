#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace net {
class Url;
struct UrlRequest;
}

namespace ui {

struct WebError;

// How a navigation came about.
enum class WebNavigationType {
    LinkClicked,
    FormSubmitted,
    BackForward,
    Reload,
    FormResubmitted,
    Other,
};

// What a page engine tells the web view that hosts it. Every call comes on the main thread, never
// from inside a PageEngine call (engines report through the run loop or when a test says so).
class PageEngineClient {
public:
    virtual ~PageEngineClient() = default;

    // The main document given to the latest load() or loadHtml() has loaded and is shown, or could
    // not be loaded (the previous page stays).
    virtual void pageDidFinishLoad() = 0;
    virtual void pageDidFailLoad(WebError const& error) = 0;

    // A resource of the page (a picture, script, style sheet or frame) begins to load; the answer is
    // the identifier its end is reported with.
    virtual base::Value pageWillLoadResource(net::UrlRequest const& request) = 0;
    virtual void pageDidFinishLoadingResource(base::Value const& identifier) = 0;
    virtual void pageDidFailLoadingResource(base::Value const& identifier, WebError const& error) = 0;

    // The page itself wants its main frame to go somewhere (a link, a form, a script setting the
    // location). The web view asks its delegate first; true when the navigation started. A page
    // script talks to the app this way: the app vetoes navigations to its own scheme and reads
    // them instead.
    virtual bool pageNavigate(net::UrlRequest const& request, WebNavigationType type) = 0;

    // The size of the view the page is shown in, in points.
    virtual Size pageViewportSize() const = 0;
    // Sent with every request the page makes.
    virtual std::string pageUserAgent() const = 0;
};

// The part of a web view that fetches, holds and runs a page. A web view owns one; it starts
// loads, stops them and evaluates scripts, and the engine reports back through its client (held
// weakly). Engines: HttpPageEngine (pages fetched through the HTTP stack into a small document
// model) and ScriptedPageEngine (tests). An engine that embeds a script interpreter runs page
// scripts in evaluateScript() and routes their navigations through pageNavigate(). Main thread only.
class PageEngine : public base::Object {
public:
    void setClient(std::weak_ptr<PageEngineClient> client) { m_client = std::move(client); }
    std::shared_ptr<PageEngineClient> client() const { return m_client.lock(); }

    // Begins loading a main document; a load in progress is dropped without a report.
    virtual void load(net::UrlRequest const& request) = 0;
    // The same for a document given as text; `baseUrl` (may be null) resolves its relative links.
    virtual void loadHtml(std::string const& html, std::shared_ptr<net::Url> const& baseUrl) = 0;
    // Drops the load in progress, if any, without a report.
    virtual void stop() = 0;
    // Runs a script in the page shown and answers its result as text ("" when it has none).
    virtual std::string evaluateScript(std::string const& script) = 0;
    struct ScriptOutcome {
        std::string result;
        // What stopped the script, when something did: a syntax error, an error thrown, its
        // budget run out, no page to run it in.
        std::optional<std::string> error;
    };
    // As evaluateScript, saying what stopped the script; an engine that can't tell says nothing.
    virtual ScriptOutcome runScript(std::string const& script) { return { evaluateScript(script), std::nullopt }; }
    // The address of the page shown (after redirects); null when the engine doesn't know.
    virtual std::shared_ptr<net::Url> documentUrl() const { return nullptr; }
    // The title of the page shown, read without running a script ("" when unknown).
    virtual std::string documentTitle() const { return {}; }

    // Whether the page at `page` may load file URLs (scripts, style sheets, pictures) or go to
    // one: only the app's own pages, files inside its bundle, may. A page from the network, one
    // given as text without a bundle address, or a file elsewhere never reaches local files.
    static bool mayReachFiles(net::Url const* page);

private:
    std::weak_ptr<PageEngineClient> m_client;
};

} // namespace ui
