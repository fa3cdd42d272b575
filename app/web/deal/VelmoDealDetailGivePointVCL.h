#pragma once

#include "app/navigation/QNBaseVCL.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
class MarkupLabel;
}
namespace kd {
class KDImageView;
}

namespace app {

struct VelmoDealVo;
class VelmoRectangleBorderButton;

// The deal of the give-points popup.
class VelmoDealDetailGivePointModel : public kd::KDModel {
    BASE_CLASS(VelmoDealDetailGivePointModel)
public:
    std::shared_ptr<VelmoDealVo> dealVo;
};

// The popup that tells a signed-out user how many points buying the deal gives back ("z0" of the
// deal's scores) and offers to sign in: the get-points button closes it and then runs
// givePointBlock; the cancel button only closes it. Presented by the deal page. Main thread only.
class VelmoDealDetailGivePointVCL : public QNBaseVCL {
    BASE_CLASS(VelmoDealDetailGivePointVCL)
public:
    static constexpr char const* pointsMarkup = "<font size=40 color='#ffffff'>%@</font><font size=15 color='#ffffff'>积分</font>";

    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void getPointAction();
    void cancelAction();

    std::shared_ptr<ui::View> topBackgroundView() const { return m_topBackgroundView.lock(); }
    std::shared_ptr<ui::Label> topTipLabel() const { return m_topTipLabel.lock(); }
    std::shared_ptr<kd::KDImageView> centerImageView() const { return m_centerImageView.lock(); }
    std::shared_ptr<ui::MarkupLabel> pointShowHtml() const { return m_pointShowHtml.lock(); }
    std::shared_ptr<ui::Label> bottomTipLabel() const { return m_bottomTipLabel.lock(); }
    std::shared_ptr<ui::Button> getPointButon() const { return m_getPointButon.lock(); }
    std::shared_ptr<VelmoRectangleBorderButton> cancelButton() const { return m_cancelButton.lock(); }
    std::function<void()> const& givePointBlock() const { return m_givePointBlock; }
    void setGivePointBlock(std::function<void()> block) { m_givePointBlock = std::move(block); }

private:
    void buildSceneViews();
    void setModelDeal(base::Value const& params);

    std::weak_ptr<ui::View> m_topBackgroundView;
    std::weak_ptr<ui::Label> m_topTipLabel;
    std::weak_ptr<kd::KDImageView> m_centerImageView;
    std::weak_ptr<ui::MarkupLabel> m_pointShowHtml;
    std::weak_ptr<ui::Label> m_bottomTipLabel;
    std::weak_ptr<ui::Button> m_getPointButon;
    std::weak_ptr<VelmoRectangleBorderButton> m_cancelButton;
    std::function<void()> m_givePointBlock;
};

} // namespace app
