#pragma once

#include "platform/ui/PageEngine.h"

namespace net {
struct UrlRequest;
}
namespace ui {
class WebView;
struct WebError;
}

namespace app {

class QNBaseWebVCL;

// Listener of an in-app web page; each operation gets the page first. A navigation is asked
// about (false vetoes it), started, then finished or failed. No page of the app sets one: it is
// a hook for callers. The failure report is its own interface (below), because a page whose
// listener takes failures shows no error page of its own.
class VelmoWebControllerDelegate {
public:
    virtual ~VelmoWebControllerDelegate() = default;
    virtual bool webControllerWebViewShouldStartLoadWithRequestNavigationType(QNBaseWebVCL&, ui::WebView&,
        net::UrlRequest const&, ui::WebNavigationType)
    {
        return true;
    }
    virtual void webControllerWebViewDidStartLoad(QNBaseWebVCL&, ui::WebView&) { }
    virtual void webControllerWebViewDidFinishLoad(QNBaseWebVCL&, ui::WebView&) { }
};

// The optional failure report of a VelmoWebControllerDelegate.
class VelmoWebControllerFailureDelegate {
public:
    virtual ~VelmoWebControllerFailureDelegate() = default;
    virtual void webControllerWebViewDidFailLoadWithError(QNBaseWebVCL&, ui::WebView&, ui::WebError const&) = 0;
};

} // namespace app
