/*
 * Counts the resources the page asks for and those that finish or fail, and after each completion
 * reports both counts to the weak progress delegate.
 */
#include "framework/KDUI/Web/KDProgressBarWebView.h"

namespace kd {

base::Value KDProgressBarWebView::identifierForInitialRequest(net::UrlRequest const& request)
{
    ui::WebView::identifierForInitialRequest(request);
    // Post-increment: the first request gets 0 and the count becomes 1.
    return base::Value(m_resourceCount++);
}

void KDProgressBarWebView::resourceDidFinishLoading(base::Value const&)
{
    resourceCompleted();
}

void KDProgressBarWebView::resourceDidFailLoading(base::Value const&, ui::WebError const&)
{
    resourceCompleted();
}

void KDProgressBarWebView::resourceCompleted()
{
    ++m_resourceCompletedCount;
    if (auto delegate = progressDelegate())
        delegate->webViewDidReceiveResourceNumberTotalResources(*this, m_resourceCompletedCount, m_resourceCount);
}

} // namespace kd
