#pragma once

#include "app/web/pages/QNBaseWebVCL.h"

namespace ui {
class ImageView;
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

// A web page for the marketplace's pages: after each load it asks the page whether it is the
// marketplace's sign-in page and then shows a strip at the bottom asking the user to sign in with
// a marketplace account; on the next page without a sign-in form the strip goes away again. The
// strip's close button takes it off the page for good. Nothing in the app opens it by name.
// Main thread only.
class QNTaobaoWebVCL : public QNBaseWebVCL {
    BASE_CLASS(QNTaobaoWebVCL)
public:
    static constexpr char const* loginTip = "亲，用淘宝账号登录哦~";
    static constexpr double stripHeight = 50;

    void viewDidLoad() override;
    void displayBottomTips(std::string const& text);
    void removeTipFromWebView();
    void webViewDidFinishLoad(ui::WebView& webView) override;

    std::shared_ptr<kd::KDImageView> cheapenIcon() const { return m_cheapenIcon.lock(); }
    std::shared_ptr<ui::Button> cheapenButton() const { return m_cheapenButton.lock(); }
    std::shared_ptr<ui::Label> cheapLabel() const { return m_cheapLabel.lock(); }
    std::shared_ptr<ui::View> cheapenView() const { return m_cheapenView.lock(); }
    std::shared_ptr<ui::ImageView> cheapenBGImageView() const { return m_cheapenBGImageView.lock(); }

protected:
    void buildSceneViews() override;

private:
    std::weak_ptr<kd::KDImageView> m_cheapenIcon;
    std::weak_ptr<ui::Button> m_cheapenButton;
    std::weak_ptr<ui::Label> m_cheapLabel;
    std::weak_ptr<ui::View> m_cheapenView;
    std::weak_ptr<ui::ImageView> m_cheapenBGImageView;
};

} // namespace app
