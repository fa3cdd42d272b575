#pragma once

#include "app/share/picker/VelmoShareSelectVCL.h"

#include <functional>
#include <memory>

namespace ui {
class ImageView;
class Label;
}

namespace app {

// The shake screen's share picker: a popup panel (realView) that drops in from above
// (showStyle NO) or slides in from the right (YES), with its own four channel buttons (WeChat
// chat, WeChat moments, QQ friend, QZone). A button whose app is missing shows its "_no" picture
// and takes no touches. Sends, results and finish statuses are the sheet's (VelmoShareSelectVCL).
// While the panel moves, the view given to readyForShow takes no touches. Main thread only.
class VelmoHomeShareSelectVCL : public VelmoShareSelectVCL
    , public VelmoHomeSharePicker {
    BASE_CLASS(VelmoHomeShareSelectVCL)
public:
    static constexpr double moveDuration = 0.5;
    // A window this tall or less moves the outlets to fit.
    static constexpr double shortWindowHeight = 480;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void qnResetStyleForIOS7() override { }

    void setShowStyle(bool fromRight) override { m_showStyle = fromRight; }
    bool showStyle() const { return m_showStyle; }
    void setOriginY(double originY) override { m_originY = originY; }
    double originY() const { return m_originY; }
    void setShowMaskCallBack(std::function<void()> callBack) override { m_showMaskView = std::move(callBack); }
    void setDismissMaskCallBack(std::function<void()> callBack) override { m_dismissMaskView = std::move(callBack); }
    using VelmoShareSelectVCL::setFinishCallBack;
    void setFinishCallBack(VelmoHomeSharePicker::FinishCallBack callBack) override { setFinishBlock(std::move(callBack)); }
    using VelmoShareSelectVCL::setPreSendCallBack;
    void setPreSendCallBack(VelmoHomeSharePicker::PreSendCallBack callBack) override { setPreSendBlock(std::move(callBack)); }
    std::shared_ptr<ui::View> realView() const override { return m_realView.lock(); }
    void readyForShow(std::shared_ptr<ui::View> const& view) override;
    void show() override { VelmoShareSelectVCL::show(); }
    void dismissViewWithAnimation() override;
    void showViewWithAnimation();
    void disSelf(bool show, double duration) override;
    // Takes the page off its parent, when the parent has children. Nothing calls it.
    void removeSelf();
    // The popup's own close button: the panel leaves and the picker leaves its parent.
    void closePopup();
    void suitFor480Height();

    std::shared_ptr<ui::View> const& superView() const { return m_superView; }
    std::shared_ptr<ui::Button> shareWithWX() const { return m_shareWithWX.lock(); }
    std::shared_ptr<ui::Button> shareWithPYQ() const { return m_shareWithPYQ.lock(); }
    std::shared_ptr<ui::Button> shareWithQQ() const { return m_shareWithQQ.lock(); }
    std::shared_ptr<ui::Button> shareWithQQKJ() const { return m_shareWithQQKJ.lock(); }
    std::shared_ptr<ui::Button> outButton() const { return m_outButton.lock(); }
    std::shared_ptr<ui::Label> outLabel1() const { return m_outLabel1.lock(); }
    std::shared_ptr<ui::Label> outLabel2() const { return m_outLabel2.lock(); }
    std::shared_ptr<ui::ImageView> outImageView1() const { return m_outImageView1.lock(); }

protected:
    void buildSceneViews() override;
    void layoutCancelBtn() override;

private:
    std::weak_ptr<ui::ImageView> m_outImageView1;
    std::weak_ptr<ui::Label> m_outLabel1;
    std::weak_ptr<ui::Label> m_outLabel2;
    std::weak_ptr<ui::Button> m_outButton;
    std::weak_ptr<ui::View> m_realView;
    std::weak_ptr<ui::Button> m_shareWithWX;
    std::weak_ptr<ui::Button> m_shareWithPYQ;
    std::weak_ptr<ui::Button> m_shareWithQQ;
    std::weak_ptr<ui::Button> m_shareWithQQKJ;
    double m_originY = 0;
    bool m_showStyle = false;
    std::shared_ptr<ui::View> m_superView;
    std::function<void()> m_showMaskView;
    std::function<void()> m_dismissMaskView;
};

} // namespace app
