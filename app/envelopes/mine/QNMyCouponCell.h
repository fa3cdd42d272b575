#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
}

namespace kd {
class KDImageView;
}

namespace app {

class QNMyCouponCell;

// What the coupon cell's screen does when the card or its rules button is tapped; both optional.
class QNMyCouponCellDelegte {
public:
    virtual ~QNMyCouponCellDelegte() = default;
    virtual void clickGuideRuleButton(QNMyCouponCell&) { }
    virtual void cellSelected(QNMyCouponCell&) { }
};

// A coupon card of the my-coupons list: shop logo (round) and name, the coupon code, the expiry
// day and a rules button, on a rounded card in the coupon's colour ("b2b2b2" when it has none),
// inset 13 points from the table's sides with 7 points between cards. Made in code; 115 high.
class QNMyCouponCell : public VelmoBaseCell {
    BASE_CLASS(QNMyCouponCell)
public:
    static constexpr double rowHeight = 115;
    static constexpr double sideInset = 13;
    static constexpr double gapBelow = 7;
    // The strip along the card's bottom edge with the expiry day and the rules button.
    static constexpr double stripHeight = 30;
    static constexpr long backgroundHex = 0xECEBE8;
    static constexpr char const* defaultColour = "b2b2b2";
    static constexpr char const* defaultLogoUrl = "bundle://personal_myCoupon_defualtLogo@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }
    // "ff6600", "0xFF6600", "0x#ff6600" (blanks around allowed) to an opaque colour; clear when
    // six hexadecimal digits don't remain after the prefixes.
    static ui::Color colorWithHexString(std::string const& text);

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setFrame(ui::Rect frame) override;
    void layoutSubviews() override;
    void setObject(base::Value const& object) override;
    // The rules button and the card's own tap.
    void goGuideRulePage();
    void selectedCell();

    std::shared_ptr<QNMyCouponCellDelegte> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<QNMyCouponCellDelegte> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ui::Label> nameOfBusinessLabel() const { return m_nameOfBusinessLabel.lock(); }
    std::shared_ptr<ui::Label> codeOfCouponLabel() const { return m_codeOfCouponLabel.lock(); }
    std::shared_ptr<ui::Label> overdueDateLabel() const { return m_overdueDateLabel.lock(); }
    std::shared_ptr<ui::ImageView> underLogoImage() const { return m_underLogoImage.lock(); }
    std::shared_ptr<ui::ImageView> underCellImage() const { return m_underCellImage.lock(); }
    std::shared_ptr<kd::KDImageView> businessLogo() const { return m_businessLogo.lock(); }
    std::shared_ptr<ui::Button> ruleButton() const { return m_ruleButton.lock(); }
    std::shared_ptr<ui::Button> cardButton() const { return m_cardButton.lock(); }
    std::optional<std::string> const& descriptionOfCoupon() const { return m_descriptionOfCoupon; }
    std::optional<std::string> const& urlOfCouponImageString() const { return m_urlOfCouponImageString; }
    std::optional<std::string> const& urlForUse() const { return m_urlForUse; }

private:
    std::weak_ptr<QNMyCouponCellDelegte> m_delegate;
    std::weak_ptr<ui::Label> m_nameOfBusinessLabel;
    std::weak_ptr<ui::Label> m_codeOfCouponLabel;
    std::weak_ptr<ui::Label> m_overdueDateLabel;
    std::weak_ptr<ui::ImageView> m_underLogoImage;
    std::weak_ptr<ui::ImageView> m_underCellImage;
    std::weak_ptr<kd::KDImageView> m_businessLogo;
    std::weak_ptr<ui::Button> m_ruleButton;
    std::weak_ptr<ui::Button> m_cardButton;
    std::optional<std::string> m_descriptionOfCoupon;
    std::optional<std::string> m_urlOfCouponImageString;
    std::optional<std::string> m_urlForUse;
};

} // namespace app
