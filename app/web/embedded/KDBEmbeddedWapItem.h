#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class JsBridge;
}

namespace app {

// A table row's short piece of HTML text, rendered in a web view of its own (280 pt wide, no
// touches, pages scaled to fit) that grows once to the height of the rendered text: after the
// first load that is at least 3 pt taller than the current height, scaled to the view's width
// (except for the "no data" text, measured as it is). The height never shrinks. The web view's
// bridge answers only messages without a name, with the fixed acknowledgement; no named handler
// is registered. Owns its web view and bridge; main thread only.
class KDBEmbeddedWapItem : public base::Object
    , public ui::WebViewDelegate {
    BASE_CLASS(KDBEmbeddedWapItem)
public:
    static constexpr double width = 280;
    static constexpr int minimumGrowth = 3;
    static constexpr char const* noDataText = "暂无数据";
    static constexpr char const* acknowledgement = "ok";

    static std::shared_ptr<KDBEmbeddedWapItem> create();
    void init();

    // Keeps the text and loads it, wrapped in the row's grey 40 px style, with no base URL.
    void setHtmlText(std::optional<std::string> text);

    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView&, ui::WebError const&) override { }

    bool refreshFlag() const { return m_refreshFlag; }
    std::optional<std::string> const& htmlText() const { return m_htmlText; }
    int height() const { return m_height; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    std::shared_ptr<ui::WebView> const& webView() const { return m_webView; }
    std::shared_ptr<ui::JsBridge> const& javascriptBridge() const { return m_javascriptBridge; }

private:
    bool m_refreshFlag = true;
    std::optional<std::string> m_htmlText;
    int m_height = 1;
    int m_tag = 0;
    std::shared_ptr<ui::WebView> m_webView;
    std::shared_ptr<ui::JsBridge> m_javascriptBridge;
};

} // namespace app
