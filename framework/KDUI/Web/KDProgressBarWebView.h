#pragma once

#include "framework/KDUI/Web/KDWebViewProgressDelegate.h"
#include "platform/ui/WebView.h"

#include <memory>

namespace kd {

// A web view that counts its page's resource loads (the main document included) so that its
// owner can show the share done. The owner resets both counts when it has shown a page complete,
// and numbering starts again from 0. Owned by its superview; main thread only. The progress
// delegate is weak.
class KDProgressBarWebView : public ui::WebView {
    BASE_CLASS(KDProgressBarWebView)
public:
    static std::shared_ptr<KDProgressBarWebView> create(ui::Rect frame = {}) { return make<KDProgressBarWebView>(frame); }

    // Resources the page has asked for.
    int resourceCount() const { return m_resourceCount; }
    void setResourceCount(int count) { m_resourceCount = count; }
    // Resources finished or failed.
    int resourceCompletedCount() const { return m_resourceCompletedCount; }
    void setResourceCompletedCount(int count) { m_resourceCompletedCount = count; }

    std::shared_ptr<KDWebViewProgressDelegate> progressDelegate() const { return m_progressDelegate.lock(); }
    void setProgressDelegate(std::weak_ptr<KDWebViewProgressDelegate> delegate) { m_progressDelegate = std::move(delegate); }

protected:
    // A resource's identifier is its 0-based number, counted since the last reset.
    base::Value identifierForInitialRequest(net::UrlRequest const& request) override;
    void resourceDidFinishLoading(base::Value const& identifier) override;
    void resourceDidFailLoading(base::Value const& identifier, ui::WebError const& error) override;

private:
    void resourceCompleted();

    int m_resourceCount = 0;
    int m_resourceCompletedCount = 0;
    std::weak_ptr<KDWebViewProgressDelegate> m_progressDelegate;
};

} // namespace kd
