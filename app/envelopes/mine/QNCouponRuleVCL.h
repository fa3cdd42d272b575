#pragma once

#include "app/navigation/QNTableVCL.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class TextView;
}

namespace kd {
class KDImageView;
}

namespace app {

// "使用规则": a coupon's picture over its rules text, read-only. Opened by the route
// "QNCouponRule" with the page parameters "shop_pic_url" and "coupon_rules_text". Main thread only.
class QNCouponRuleVCL : public QNTableVCL {
    BASE_CLASS(QNCouponRuleVCL)
public:
    static constexpr char const* titleText = "使用规则";
    static constexpr char const* defaultPictureUrl = "bundle://personal_myCouponRule_defualt.png";
    static constexpr double pictureHeight = 150;

    static std::shared_ptr<QNCouponRuleVCL> create(base::Value const& params = {}) { return makeWithParams<QNCouponRuleVCL>(params); }

    // Takes the picture and the rules text; the base screen's handling of parameters doesn't run.
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void justGoBackToLastPage();

    std::shared_ptr<ui::Button> goBackButton() const { return m_goBackButton.lock(); }
    std::shared_ptr<kd::KDImageView> shopImageView() const { return m_shopImageView.lock(); }
    std::shared_ptr<ui::TextView> couponRulesTextView() const { return m_couponRulesTextView.lock(); }
    std::optional<std::string> const& picUrl() const { return m_picUrl; }
    std::optional<std::string> const& rulesText() const { return m_rulesText; }

private:
    void buildSceneViews();
    void layBelowNavigator();

    std::weak_ptr<ui::Button> m_goBackButton;
    std::weak_ptr<kd::KDImageView> m_shopImageView;
    std::weak_ptr<ui::TextView> m_couponRulesTextView;
    std::optional<std::string> m_picUrl;
    std::optional<std::string> m_rulesText;
};

} // namespace app
