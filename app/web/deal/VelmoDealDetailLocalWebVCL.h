#pragma once

#include "app/web/deal/VelmoDealDetailWebVCL.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class ImageView;
}

namespace app {

class VelmoUnderlinedButton;

// The deal page on the deal's own detail page (its detailUrl), loaded from parameter time on.
// Signed-out users see a tip with the points a purchase gives back and a link to sign in; a
// button goes on to the deal's marketplace page. Embedded in the dispatcher page, going back
// leaves the dispatcher too. Main thread only.
class VelmoDealDetailLocalWebVCL : public VelmoDealDetailWebVCL {
    BASE_CLASS(VelmoDealDetailLocalWebVCL)
public:
    static constexpr char const* pointsTipFormat = "亲！购买此商品返+%@积分哦~";
    static constexpr double tipHeight = 40;

    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;

    void tipCloseAction();
    void getPointAction();
    void loginNotify() override;
    void gotoTaoBaoAction();
    void goBackFromNavigator() override;

    std::shared_ptr<kd::KDImageView> givePointLeftIcon() const { return m_givePointLeftIcon.lock(); }
    std::shared_ptr<ui::Label> tipLabel() const { return m_tipLabel.lock(); }
    std::shared_ptr<VelmoUnderlinedButton> getPointButton() const { return m_getPointButton.lock(); }
    std::shared_ptr<ui::Button> closePointTipButton() const { return m_closePointTipButton.lock(); }
    std::shared_ptr<ui::View> tipView() const { return m_tipView.lock(); }
    std::shared_ptr<ui::Button> gotoTaoBaoButton() const { return m_gotoTaoBaoButton.lock(); }
    std::shared_ptr<ui::ImageView> tipBackgroundView() const { return m_tipBackgroundView.lock(); }

protected:
    void buildSceneViews() override;

private:
    void useDetailUrl();
    bool isEmbedded() const;
    void removeTip();

    std::weak_ptr<kd::KDImageView> m_givePointLeftIcon;
    std::weak_ptr<ui::Label> m_tipLabel;
    std::weak_ptr<VelmoUnderlinedButton> m_getPointButton;
    std::weak_ptr<ui::Button> m_closePointTipButton;
    std::weak_ptr<ui::View> m_tipView;
    std::weak_ptr<ui::Button> m_gotoTaoBaoButton;
    std::weak_ptr<ui::ImageView> m_tipBackgroundView;
};

} // namespace app
