#pragma once

#include "app/envelopes/shake/QNResultView.h"

namespace kd {
class KDImageView;
}
namespace ui {
class Control;
class MarkupLabel;
}

namespace app {

// The won-envelope popup: the amount's picture, a caption, a close button and a main button
// (claim, share or get another chance). Closing drops the card and at its end runs
// dismissMaskView, then closeCallBack; the main button runs exchangeCallBack at once and slides
// the card out, whose end runs closeCallBack only (the mask stays for what the action opens).
// Content from the nib "QNGetFendraView". Main thread only.
class QNGetFendraView : public QNResultView {
    BASE_CLASS(QNGetFendraView)
public:
    static constexpr char const* nibName = "QNGetFendraView";
    static constexpr char const* closePicture = "bundle://home_success_close@2x.png";
    static constexpr char const* mainPicture = "bundle://home_success_share@2x.png";

    static std::shared_ptr<QNGetFendraView> create(ui::Rect frame = {}) { return make<QNGetFendraView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    static void registerNib();
    // Loads the popup's nib.
    virtual void resetNibFile();

    void endDissmissViewAnimation() override;
    virtual void exchangeFendra(ui::Control& sender);
    virtual void closeFendraSuccessView(ui::Control& sender);

    std::shared_ptr<ui::View> const& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<ui::View> view) { m_customView = std::move(view); }
    std::shared_ptr<ui::MarkupLabel> fendraPriceLabel() const { return m_fendraPriceLabel.lock(); }
    void setFendraPriceLabel(std::weak_ptr<ui::MarkupLabel> label) { m_fendraPriceLabel = std::move(label); }
    std::shared_ptr<kd::KDImageView> priceImgView() const { return m_priceImgView.lock(); }
    void setPriceImgView(std::weak_ptr<kd::KDImageView> view) { m_priceImgView = std::move(view); }
    std::function<void()> const& exchangeCallBack() const { return m_exchangeCallBack; }
    void setExchangeCallBack(std::function<void()> callBack) { m_exchangeCallBack = std::move(callBack); }
    std::function<void()> const& closeCallBack() const { return m_closeCallBack; }
    void setCloseCallBack(std::function<void()> callBack) { m_closeCallBack = std::move(callBack); }

protected:
    // The card of the popups with an amount or prize picture: the picture, the caption and the
    // two buttons at `buttonsY`, wired to the owner's actions. Returns the card.
    static std::shared_ptr<ui::View> buildCard(QNGetFendraView* owner, ui::View& content, ui::Size card, ui::Rect picture,
        double captionY, double buttonsY);

private:
    std::shared_ptr<ui::View> m_customView;
    std::weak_ptr<ui::MarkupLabel> m_fendraPriceLabel;
    std::weak_ptr<kd::KDImageView> m_priceImgView;
    std::function<void()> m_exchangeCallBack;
    std::function<void()> m_closeCallBack;
};

} // namespace app
