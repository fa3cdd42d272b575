#pragma once

#include "app/web/pages/QNOperationalWebVCL.h"
#include "framework/KDUI/KDBaseViewCTL.h"

namespace ui {
class Label;
class Image;
}

namespace app {

// The interaction page: where the app's web flows land (pages opened by the bridge, the router's
// open and sign-in forwarders, and after a sign-in). Its default title is "订单确认", shown in a
// fixed label of its own bar. It shows the in-page loading view instead of a progress bar; a
// load that fails before anything has loaded shows the network page tip, whose retry loads the
// page again (loadItems), and shows no error page. Returning to a loaded page doesn't reload it.
// While it is shown a red strip lies under the status bar of the application's window (from
// system 7; before it the page's bar starts at the top of the screen).
//
// backReload (set by the page's script) makes the interaction page beneath reload when this one
// goes back. Main thread only.
class QNInteractionWapWebVCL : public QNOperationalWebVCL
    , public kd::KDLoadItemsHook {
    BASE_CLASS(QNInteractionWapWebVCL)
public:
    static constexpr char const* defaultTitle = "订单确认";
    static constexpr std::uint32_t stripColor = 0xF34F3E;

    ~QNInteractionWapWebVCL() override;

    ui::Rect getLoadingRect() override;
    void resetProcessBar() override { }
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutNavigatorView() override;

    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request, ui::WebNavigationType type) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, ui::WebError const& error) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;

    // Loads the page again with the in-page loading view: the request, else the url.
    void loadItems() override;

    static std::shared_ptr<ui::Image> imageWithColor(ui::Color const& color, ui::Rect bounds);

    // QNForwardWebPage.
    bool isInteractionPage() const override { return true; }
    bool backReload() const override { return m_backReload; }
    void setBackReload(bool on) { m_backReload = on; }
    void reloadPage() override { loadItems(); }

    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::View> statusStrip() const { return m_statusStrip.lock(); }

protected:
    // The bar's fixed label shows the title the page was opened with, not the document's.
    void showTitleInBar(std::string const&) override { }

private:
    bool m_backReload = false;
    // The title when the view loaded, for the bar's fixed label.
    std::optional<std::string> m_barTitle;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::View> m_statusStrip;
};

} // namespace app
