#pragma once

#include "app/navigation/QNBaseVCL.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
class Label;
class WebView;
}

namespace app {

// A plain web view under a bar with a back button and the fixed title "优惠券使用": the address
// "urlString", else the HTML file "htmlFileName" of the app's resources (no base URL; a missing
// file shows an empty page). No progress bar, toolbar or error page: a page that fails stays
// blank. Route "KDBWebViewCTL@QNSimpleWebVCL". Main thread only.
class QNSimpleWebVCL : public QNBaseVCL {
    BASE_CLASS(QNSimpleWebVCL)
public:
    static constexpr char const* titleText = "优惠券使用";
    static constexpr std::uint32_t bandColor = 0xF34F3E;

    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void qnAddBackButtonToNavigator();
    void layoutNavigatorView();

    static std::shared_ptr<ui::Image> imageWithColor(ui::Color const& color, ui::Rect bounds);

    std::shared_ptr<ui::WebView> webView() const { return m_webView.lock(); }
    std::optional<std::string> const& urlString() const { return m_urlString; }
    std::optional<std::string> const& htmlFileName() const { return m_htmlFileName; }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }

private:
    std::weak_ptr<ui::WebView> m_webView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::optional<std::string> m_urlString;
    std::optional<std::string> m_htmlFileName;
};

} // namespace app
