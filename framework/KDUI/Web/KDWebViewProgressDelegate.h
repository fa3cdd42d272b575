#pragma once

namespace kd {

class KDProgressBarWebView;

// Told each time one of the page's resources has finished or failed; optional.
class KDWebViewProgressDelegate {
public:
    virtual ~KDWebViewProgressDelegate() = default;
    virtual void webViewDidReceiveResourceNumberTotalResources(KDProgressBarWebView&, int /*completed*/, int /*total*/) { }
};

} // namespace kd
