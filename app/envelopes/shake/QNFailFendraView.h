#pragma once

#include "app/envelopes/shake/QNResultView.h"

namespace ui {
class Control;
class ImageView;
class MarkupLabel;
}

namespace app {

// The failed-shake popup: a fixed text, a share button (another chance) and a close button,
// laid out by whether the user is signed in and has shared today. Both buttons run their
// callbacks at once; the end of every dismissal runs dismissMaskView. Content from the nib
// "QNFailFendraView". Main thread only.
class QNFailFendraView : public QNResultView {
    BASE_CLASS(QNFailFendraView)
public:
    static constexpr char const* nibName = "QNFailFendraView";
    static constexpr char const* failText = "登录分享可再摇一次";

    static std::shared_ptr<QNFailFendraView> create(ui::Rect frame = {}) { return make<QNFailFendraView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    static void registerNib();

    // Only a signed-in user who has not shared today gets the share button, and then no text;
    // otherwise the close button moves up under the text's place.
    void resetViewButton(bool signedIn, bool sharedToday);
    void closeFailFendraView(ui::Control& sender);
    void shareFailFendraView(ui::Control& sender);

    std::shared_ptr<ui::View> const& customView() const { return m_customView; }
    std::shared_ptr<ui::ImageView> showBackgroundImgView() const { return m_showBackgroundImgView.lock(); }
    std::shared_ptr<ui::MarkupLabel> failTextLabel() const { return m_failTextLabel.lock(); }
    std::function<void()> const& closeCallBack() const { return m_closeCallBack; }
    void setCloseCallBack(std::function<void()> callBack) { m_closeCallBack = std::move(callBack); }
    std::function<void()> const& shareCallBack() const { return m_shareCallBack; }
    void setShareCallBack(std::function<void()> callBack) { m_shareCallBack = std::move(callBack); }

private:
    std::shared_ptr<ui::View> m_customView;
    std::weak_ptr<ui::ImageView> m_showBackgroundImgView;
    std::weak_ptr<ui::MarkupLabel> m_failTextLabel;
    std::function<void()> m_closeCallBack;
    std::function<void()> m_shareCallBack;
};

} // namespace app
