#pragma once

#include "platform/net/UrlRequest.h"
#include "platform/ui/PageEngine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class WebView;

// The page engine of tests. It loads nothing by itself: it records what its web view hands it
// (loads and scripts, in order) and answers scripts from a table ("" for any other script); the
// test decides how each load ends and which resources the page loads. Main thread only.
class ScriptedPageEngine : public PageEngine {
    BASE_CLASS(ScriptedPageEngine)
public:
    struct Load {
        net::UrlRequest request;
        // Set for a document given as text.
        std::optional<std::string> html;
        std::shared_ptr<net::Url> baseUrl;
    };

    static std::shared_ptr<ScriptedPageEngine> create() { return std::make_shared<ScriptedPageEngine>(); }
    // The engine of a web view, when it is a scripted one.
    static std::shared_ptr<ScriptedPageEngine> of(WebView const& view);

    void load(net::UrlRequest const& request) override;
    void loadHtml(std::string const& html, std::shared_ptr<net::Url> const& baseUrl) override;
    void stop() override;
    std::string evaluateScript(std::string const& script) override;

    std::vector<Load> const& loads() const { return m_loads; }
    std::vector<std::string> const& scripts() const { return m_scripts; }
    int stopCount() const { return m_stopCount; }
    bool isLoading() const { return m_loading; }
    void setScriptResult(std::string script, std::string result) { m_results[std::move(script)] = std::move(result); }

    // Ends the load in progress; false when there is none.
    bool finish();
    bool fail(int code);
    // A resource of the page begins; answers the identifier the web view gave it.
    base::Value beginResource(std::string const& url);
    void finishResource(base::Value const& identifier);
    void failResource(base::Value const& identifier, int code);

private:
    std::vector<Load> m_loads;
    std::vector<std::string> m_scripts;
    std::map<std::string, std::string> m_results;
    int m_stopCount = 0;
    bool m_loading = false;
};

} // namespace ui
