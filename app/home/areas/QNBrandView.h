#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

class VelmoTabButton;
struct QNBrandItem;

// The time left until `end` ("yyyy-MM-dd HH:mm:ss", device zone) on the app clock: "剩N天" for
// one whole day or more, else "剩N小时" with the hours rounded up; none once the time has come or
// when the text can't be read.
std::optional<std::string> remainingTimeText(std::optional<std::string> const& end);

// The card of one brand sale: logo, name and time left in the top strip, a red button with the
// lowest discount and the number of deals, and the first two deals' pictures, prices and
// discounts. A brand with fewer deals shows the no-deal picture, with no texts, on each empty
// side. Every setItem starts from a clean card; a card-wide tap target and the red button carry
// the brand item as userData for the page to wire. Built in code, owned by its cell; main
// thread only.
//
// The card is 320x143, so that it fills its brand row below the row's 7-point top gap and the
// next card (or the end-of-list tip) starts right after it: the top strip 36 high (logo, name,
// clock and time centred on y 21), the two deal pictures at y 39, 5 points in from either side,
// with their price strips at 124-140, clear below the red button (75-110) that sits over them.
class QNBrandView : public ui::View {
    BASE_CLASS(QNBrandView)
public:
    static constexpr double cardWidth = 320;
    static constexpr double cardHeight = 143;
    static constexpr double dealPictureWidth = 152;
    static constexpr double dealPictureHeight = 101;
    static constexpr char const* dealDefaultImage = "bundle://dealimg_default@2x.png";
    static constexpr char const* noDealImage = "bundle://brand_no_deal@2x.png";
    static constexpr char const* bottomImage = "bundle://brand_bottom@2x.png";
    static constexpr char const* logoDefaultImage = "bundle://common_brand_default@2x.png";
    static constexpr char const* timeImage = "bundle://brand_time@2x.png";

    static std::shared_ptr<QNBrandView> create(ui::Rect frame = { 0, 0, cardWidth, cardHeight }) { return make<QNBrandView>(frame); }
    void initWithFrame(ui::Rect frame) override;

    void prepareForReuse();
    void setStyle();
    void setItem(std::shared_ptr<QNBrandItem> item);
    void layoutSubviews() override;

    std::shared_ptr<ui::View> leftMainView() const { return m_leftMainView.lock(); }
    std::shared_ptr<ui::View> rightMainView() const { return m_rightMainView.lock(); }
    std::shared_ptr<kd::KDImageView> topBarView() const { return m_topBarView.lock(); }
    std::shared_ptr<kd::KDImageView> dealImageView1() const { return m_dealImageView1.lock(); }
    std::shared_ptr<kd::KDImageView> dealImageView2() const { return m_dealImageView2.lock(); }
    std::shared_ptr<ui::Label> price1() const { return m_price1.lock(); }
    std::shared_ptr<ui::Label> price2() const { return m_price2.lock(); }
    std::shared_ptr<ui::Label> discount1() const { return m_discount1.lock(); }
    std::shared_ptr<ui::Label> discount2() const { return m_discount2.lock(); }
    std::shared_ptr<kd::KDImageView> iconImageView() const { return m_iconImageView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::ImageView> timeImageView() const { return m_timeImageView.lock(); }
    std::shared_ptr<ui::Label> timeLabel() const { return m_timeLabel.lock(); }
    std::shared_ptr<ui::Label> discountLabel() const { return m_discountLabel.lock(); }
    std::shared_ptr<ui::Label> limitLabel() const { return m_limitLabel.lock(); }
    std::shared_ptr<kd::KDImageView> bottomView1() const { return m_bottomView1.lock(); }
    std::shared_ptr<kd::KDImageView> bottomView2() const { return m_bottomView2.lock(); }
    std::shared_ptr<VelmoTabButton> redButton() const { return m_redButton.lock(); }
    std::shared_ptr<kd::KDImageView> rightArrowView() const { return m_rightArrowView.lock(); }
    std::shared_ptr<VelmoTabButton> const& maskButton() const { return m_maskButton; }
    std::shared_ptr<QNBrandItem> const& brandItem() const { return m_brandItem; }

private:
    std::weak_ptr<ui::View> m_leftMainView;
    std::weak_ptr<ui::View> m_rightMainView;
    std::weak_ptr<kd::KDImageView> m_topBarView;
    std::weak_ptr<kd::KDImageView> m_dealImageView1;
    std::weak_ptr<kd::KDImageView> m_dealImageView2;
    std::weak_ptr<ui::Label> m_price1;
    std::weak_ptr<ui::Label> m_price2;
    std::weak_ptr<ui::Label> m_discount1;
    std::weak_ptr<ui::Label> m_discount2;
    std::weak_ptr<kd::KDImageView> m_iconImageView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::ImageView> m_timeImageView;
    std::weak_ptr<ui::Label> m_timeLabel;
    std::weak_ptr<ui::Label> m_discountLabel;
    std::weak_ptr<ui::Label> m_limitLabel;
    std::weak_ptr<kd::KDImageView> m_bottomView1;
    std::weak_ptr<kd::KDImageView> m_bottomView2;
    std::weak_ptr<VelmoTabButton> m_redButton;
    std::weak_ptr<kd::KDImageView> m_rightArrowView;
    std::shared_ptr<VelmoTabButton> m_maskButton;
    std::shared_ptr<QNBrandItem> m_brandItem;
};

} // namespace app
