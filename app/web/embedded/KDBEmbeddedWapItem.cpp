/*
 * Creates the item's web view and bridge, loads its wrapped text, and after each load measures the
 * page to grow the view at most once. Only create should build an item, since init calls
 * shared_from_this and needs the item already owned by a shared_ptr.
 */
#include "app/web/embedded/KDBEmbeddedWapItem.h"

#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

#include <cstdlib>

namespace app {

std::shared_ptr<KDBEmbeddedWapItem> KDBEmbeddedWapItem::create()
{
    auto item = std::make_shared<KDBEmbeddedWapItem>();
    item->init();
    return item;
}

void KDBEmbeddedWapItem::init()
{
    m_webView = ui::WebView::create({ 0, 0, width, static_cast<double>(m_height) });
    m_webView->setUserInteractionEnabled(false);
    m_webView->setScalesPageToFit(true);
    m_webView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    auto self = std::static_pointer_cast<KDBEmbeddedWapItem>(shared_from_this());
    // The item is its own web view delegate, so each load finishing reaches webViewDidFinishLoad
    // below.
    m_javascriptBridge = ui::JsBridge::bridgeForWebView(m_webView, std::static_pointer_cast<ui::WebViewDelegate>(self),
        [](base::Value const&, ui::JsBridge::Reply const& reply) {
            // The message itself stays out of the log.
            base::logLine("embedded wap item: a message without a handler");
            reply(acknowledgement);
        });
}

void KDBEmbeddedWapItem::setHtmlText(std::optional<std::string> text)
{
    m_htmlText = std::move(text);
    m_webView->loadHtml("<div style=\"color:#686868;font-size:40px\">" + m_htmlText.value_or("") + "</div>");
}

void KDBEmbeddedWapItem::webViewDidFinishLoad(ui::WebView& webView)
{
    // atol yields 0 for a non-numeric script result, which skips the width scaling.
    long w = std::atol(webView.evaluateScript("document.body.scrollWidth").c_str());
    long h = std::atol(webView.evaluateScript("document.body.scrollHeight").c_str());
    bool noData = m_htmlText == noDataText;
    // With scrollWidth 560, scrollHeight 200 and a 280 pt frame, the height becomes 100.
    if (!noData && w > 0)
        h = static_cast<long>(static_cast<double>(h) * webView.frame().width() / static_cast<double>(w));
    // Clearing the flag below means only the first large enough growth resizes the view; from the
    // starting height of 1, a measured 3 is too small and 4 is enough.
    if (h - m_height < minimumGrowth || !m_refreshFlag)
        return;
    m_height = static_cast<int>(h);
    m_refreshFlag = false;
    auto frame = webView.frame();
    frame.size.height = m_height;
    webView.setFrame(frame);
    // The no-data text is shown unscaled and no longer follows the row's width.
    webView.setScalesPageToFit(!noData);
    webView.setAutoresizingMask(noData ? ui::Autoresizing::None : ui::Autoresizing::FlexibleWidth);
}

} // namespace app
