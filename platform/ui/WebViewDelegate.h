#pragma once

#include "platform/ui/PageEngine.h"
#include "platform/ui/WebError.h"

namespace net {
struct UrlRequest;
}

namespace ui {

class WebView;

// Listener of a web view; every operation is optional. Per navigation: should-start (false
// vetoes it and nothing else happens), did-start, then did-finish or did-fail. A load that a new
// navigation, a reload or stopLoading() replaces ends with did-fail and code -999 (cancelled).
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequest(WebView&, net::UrlRequest const&, WebNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) { }
    virtual void webViewDidFinishLoad(WebView&) { }
    virtual void webViewDidFailLoadWithError(WebView&, WebError const&) { }
};

} // namespace ui
