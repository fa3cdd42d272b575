#pragma once

#include "app/envelopes/shake/QNGetFendraView.h"

namespace app {

struct QNCouponItem;

// The won-coupon popup: the prize picture, a caption, the coupon code on its ticket and a
// small close button of its own besides the two buttons of the won-envelope popup. Every button
// runs its callback at once; the end of a dismissal removes the popup and, after a close,
// dismissMaskView. The card rests 20 points above the centre. Content from the nib
// "QNCouponFendraView". Main thread only.
class QNCouponFendraView : public QNGetFendraView {
    BASE_CLASS(QNCouponFendraView)
public:
    static constexpr char const* nibName = "QNCouponFendraView";
    static constexpr char const* defaultPicture = "bundle://home_coupon_default@2x.png";
    static constexpr char const* ticketPicture = "bundle://home_ticket_bg@2x.png";

    static std::shared_ptr<QNCouponFendraView> create(ui::Rect frame = {}) { return make<QNCouponFendraView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    static void registerNib();
    void resetNibFile() override;

    void endDissmissViewAnimation() override;
    void closeFendraSuccessView(ui::Control& sender) override;
    void exchangeFendra(ui::Control& sender) override;
    void couponCloseAction(ui::Control& sender);
    // The item's prize picture and its id as the code.
    void resetView(std::shared_ptr<QNCouponItem> const& item);

    std::shared_ptr<ui::MarkupLabel> codeLabel() const { return m_codeLabel.lock(); }
    std::shared_ptr<kd::KDImageView> codeBgImgView() const { return m_codeBgImgView.lock(); }
    std::shared_ptr<ui::View> codeBgView() const { return m_codeBgView.lock(); }
    std::shared_ptr<ui::Button> couponCloseBtn() const { return m_couponCloseBtn.lock(); }
    std::function<void()> const& couponCloseCallBack() const { return m_couponCloseCallBack; }
    void setCouponCloseCallBack(std::function<void()> callBack) { m_couponCloseCallBack = std::move(callBack); }

private:
    std::weak_ptr<ui::MarkupLabel> m_codeLabel;
    std::weak_ptr<kd::KDImageView> m_codeBgImgView;
    std::weak_ptr<ui::View> m_codeBgView;
    std::weak_ptr<ui::Button> m_couponCloseBtn;
    std::function<void()> m_couponCloseCallBack;
};

} // namespace app
