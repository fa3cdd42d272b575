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

// A plain web view under a bar with a back button (tag 7248) and the fixed title "优惠券使用":
// the address "urlString", else the HTML file "htmlFileName" of the app's resources (no base URL;
// a missing file shows an empty page). No progress bar, toolbar or error page: a page that fails
// stays blank. From system 7 a red band lies under the status bar; before it the bar starts at
// the top. Route "KDBWebViewCTL@QNSimpleWebVCL". Main thread only.
class QNSimpleWebVCL : public QNBaseVCL {
    BASE_CLASS(QNSimpleWebVCL)
public:
    static constexpr char const* titleText = "优惠券使用";
    static constexpr std::uint32_t bandColor = 0xF34F3E;
    static constexpr int backButtonTag = 7248;

    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    // The web pages' form of the base screen's: the system back items emptied, the bar rebuilt
    // with the back button and moved to the foot of the view (20 points higher before system 7).
    // Nothing in the app sends it.
    void qnAddBackButton();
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
