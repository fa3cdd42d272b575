#pragma once

#include "platform/ui/View.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kd {
class KDImageView;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class MarkupLabel;
}

namespace app {

// The panel at the top of the shake screen: background, the phone picture that wobbles, the
// button that shakes by touch, four coins for the chances left today, the chances text, the
// balance, and the login and share buttons. Its buttons run the callbacks the shake screen sets;
// it draws the chances and the account state the screen gives it. The subviews come
// from the nib "QNShakeView" (registerNib, at start-up). The phone picture's tag is the step
// counter of the screen's wobble. Owned by the screen's header view; main thread only.
class QNShakeView : public ui::View {
    BASE_CLASS(QNShakeView)
public:
    static constexpr char const* nibName = "QNShakeView";
    static constexpr double panelHeight = 500;
    static constexpr unsigned backgroundHex = 0xF05044;
    static constexpr char const* coinPicture = "bundle://home_coin@2x.png";
    static constexpr char const* goldCoinPicture = "bundle://home_coin_gold@2x.png";
    static constexpr char const* loginTitle = "登录领红包";

    static std::shared_ptr<QNShakeView> create(ui::Rect frame = {}) { return make<QNShakeView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    static void registerNib();

    void addShareFriendClicked(ui::Control& sender);
    void addLoginHomeClicked(ui::Control& sender);
    void addShakeClicked(ui::Control& sender);
    // The first n coins gold, the others plain.
    void freshCountImage(int n);
    // The chances text ("今天还有N次机会哦", or "今天不能摇了" with none) and the coins.
    void showChances(int chances);
    // Signed out: the balance hidden, the login button and its picture shown, the share button
    // "告诉好友". Signed in: the balance text, no login button, and the share button offering
    // the extra chance until the day's share is done (hasShare).
    void showAccount(bool signedIn, std::string const& balance, bool hasShare);

    std::shared_ptr<ui::View> const& customView() const { return m_customView; }
    std::shared_ptr<ui::Button> loginBtn() const { return m_loginBtn.lock(); }
    std::shared_ptr<ui::Button> shareBtn() const { return m_shareBtn.lock(); }
    std::shared_ptr<ui::Button> shakeBtn() const { return m_shakeBtn.lock(); }
    std::shared_ptr<ui::Label> shareLabel() const { return m_shareLabel.lock(); }
    std::shared_ptr<kd::KDImageView> phoneImgView() const { return m_phoneImgView.lock(); }
    std::shared_ptr<ui::MarkupLabel> shakeCountLabel() const { return m_shakeCountLabel.lock(); }
    std::shared_ptr<kd::KDImageView> shakeBgImgView() const { return m_shakeBgImgView.lock(); }
    std::shared_ptr<ui::ImageView> loginTitleImg() const { return m_loginTitleImg.lock(); }
    std::shared_ptr<ui::Label> allBaoTipLabel() const { return m_allBaoTipLabel.lock(); }
    std::shared_ptr<ui::Label> allBaoSumLabel() const { return m_allBaoSumLabel.lock(); }
    std::shared_ptr<ui::Label> leftLine() const { return m_leftLine.lock(); }
    std::shared_ptr<ui::Label> rightline() const { return m_rightline.lock(); }
    std::shared_ptr<ui::Label> fendraLabel(int index) const { return m_fendraLabels.at(index).lock(); }
    // The four coins, in order.
    std::vector<std::shared_ptr<kd::KDImageView>> const& countImgArray() const { return m_countImgArray; }

    std::function<void()> const& shareCallBack() const { return m_shareCallBack; }
    void setShareCallBack(std::function<void()> callBack) { m_shareCallBack = std::move(callBack); }
    std::function<void()> const& loginCallBack() const { return m_loginCallBack; }
    void setLoginCallBack(std::function<void()> callBack) { m_loginCallBack = std::move(callBack); }
    std::function<void()> const& shakeClickCallBack() const { return m_shakeClickCallBack; }
    void setShakeClickCallBack(std::function<void()> callBack) { m_shakeClickCallBack = std::move(callBack); }

private:
    std::shared_ptr<ui::View> m_customView;
    std::weak_ptr<ui::Button> m_loginBtn;
    std::weak_ptr<ui::Button> m_shareBtn;
    std::weak_ptr<ui::Button> m_shakeBtn;
    std::weak_ptr<ui::Label> m_shareLabel;
    std::weak_ptr<kd::KDImageView> m_phoneImgView;
    std::weak_ptr<ui::MarkupLabel> m_shakeCountLabel;
    std::weak_ptr<kd::KDImageView> m_shakeBgImgView;
    std::weak_ptr<ui::ImageView> m_loginTitleImg;
    std::weak_ptr<ui::Label> m_allBaoTipLabel;
    std::weak_ptr<ui::Label> m_allBaoSumLabel;
    std::array<std::weak_ptr<kd::KDImageView>, 4> m_fendraImgs;
    std::array<std::weak_ptr<ui::Label>, 4> m_fendraLabels;
    std::weak_ptr<ui::Label> m_leftLine;
    std::weak_ptr<ui::Label> m_rightline;
    std::vector<std::shared_ptr<kd::KDImageView>> m_countImgArray;
    std::function<void()> m_shareCallBack;
    std::function<void()> m_loginCallBack;
    std::function<void()> m_shakeClickCallBack;
};

} // namespace app
