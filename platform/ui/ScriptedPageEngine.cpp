/*
 * Records what a web view asks of its page engine instead of loading anything: each load,
 * including an HTML load, is queued with its request and marks a load as in progress, and each
 * script is logged and answered from a table of results. finish and fail end the load in progress
 * and notify the client. The resource calls pass a resource's start, end or failure straight to
 * the client.
 */
#include "platform/ui/ScriptedPageEngine.h"

#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/WebError.h"
#include "platform/ui/WebView.h"

namespace ui {

std::shared_ptr<ScriptedPageEngine> ScriptedPageEngine::of(WebView const& view)
{
    // Null when the view's engine is of another type.
    return std::dynamic_pointer_cast<ScriptedPageEngine>(view.pageEngine());
}

void ScriptedPageEngine::load(net::UrlRequest const& request)
{
    m_loads.push_back({ request, std::nullopt, nullptr });
    m_loading = true;
}

void ScriptedPageEngine::loadHtml(std::string const& html, std::shared_ptr<net::Url> const& baseUrl)
{
    m_loads.push_back({ net::UrlRequest(baseUrl), html, baseUrl });
    m_loading = true;
}

void ScriptedPageEngine::stop()
{
    ++m_stopCount;
    m_loading = false;
}

std::string ScriptedPageEngine::evaluateScript(std::string const& script)
{
    m_scripts.push_back(script);
    // A script without a stored result evaluates to an empty string.
    auto found = m_results.find(script);
    return found == m_results.end() ? std::string() : found->second;
}

bool ScriptedPageEngine::finish()
{
    // Returns false without notifying when no load is pending, as after stop or an earlier finish
    // or fail.
    if (!m_loading)
        return false;
    m_loading = false;
    if (auto listener = client())
        listener->pageDidFinishLoad();
    return true;
}

bool ScriptedPageEngine::fail(int code)
{
    if (!m_loading)
        return false;
    m_loading = false;
    if (auto listener = client())
        listener->pageDidFailLoad(WebError::make(code));
    return true;
}

base::Value ScriptedPageEngine::beginResource(std::string const& url)
{
    auto listener = client();
    // With no client this yields an empty Value.
    return listener ? listener->pageWillLoadResource(net::UrlRequest(net::Url::parse(url))) : base::Value();
}

void ScriptedPageEngine::finishResource(base::Value const& identifier)
{
    if (auto listener = client())
        listener->pageDidFinishLoadingResource(identifier);
}

void ScriptedPageEngine::failResource(base::Value const& identifier, int code)
{
    if (auto listener = client())
        listener->pageDidFailLoadingResource(identifier, WebError::make(code));
}

} // namespace ui
