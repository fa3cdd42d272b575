#pragma once

#include "app/web/deal/VelmoDealDetailWebVCL.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class ImageView;
}

namespace app {

// The deal page on the deal's marketplace wap page. The URL is prepared with the parameters,
// unless the give-points popup comes first; then it is prepared when the page appears.
//
// Over the deal page: a page made from its scene first clears the marketplace cookies when the
// remote switch asks for it; the switch's URL blacklist refuses every URL that begins with one
// of its entries; a tip bar at the bottom tells what a promotion deal will cost once ordered,
// and on the marketplace's login page (host role "marketplaceLogin") that a marketplace account
// signs in there. Main thread only.
class VelmoDealDetailTaoBaoWebVCL : public VelmoDealDetailWebVCL {
    BASE_CLASS(VelmoDealDetailTaoBaoWebVCL)
public:
    static constexpr char const* promotionTipFormat = "拍下自动变成%@元哦，请放心购买";
    static constexpr char const* loginTip = "亲，用淘宝账号登录哦~";
    static constexpr double tipBarHeight = 40;

    void initWithCoder(ui::SceneCoder const& coder) override;
    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;

    // Shows the tip bar with the text (styling it first when it was hidden).
    void displayBottomTips(std::string const& text);
    // The tip bar's close button.
    void handleCheapen();
    void setBackButton();
    void clickGoBackButton();

    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request, ui::WebNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;

    // Whether the remote URL blacklist refuses the URL text: it begins with a (non-empty) entry.
    static bool isBlacklisted(base::Value const& blacklist, std::string const& url);

    std::shared_ptr<kd::KDImageView> cheapenIcon() const { return m_cheapenIcon.lock(); }
    std::shared_ptr<ui::Button> cheapenButton() const { return m_cheapenButton.lock(); }
    std::shared_ptr<ui::Label> cheapLabel() const { return m_cheapLabel.lock(); }
    std::shared_ptr<ui::View> cheapenView() const { return m_cheapenView.lock(); }
    std::shared_ptr<ui::Button> goBackButton() const { return m_goBackButton.lock(); }
    std::shared_ptr<ui::ImageView> cheapenBGImageView() const { return m_cheapenBGImageView.lock(); }

protected:
    void buildSceneViews() override;

private:
    std::weak_ptr<kd::KDImageView> m_cheapenIcon;
    std::weak_ptr<ui::Button> m_cheapenButton;
    std::weak_ptr<ui::Label> m_cheapLabel;
    std::weak_ptr<ui::View> m_cheapenView;
    std::weak_ptr<ui::Button> m_goBackButton;
    std::weak_ptr<ui::ImageView> m_cheapenBGImageView;
};

} // namespace app
