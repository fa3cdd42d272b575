#pragma once

#include "framework/KDUI/KDPageChromeViews.h"
#include "platform/base/Value.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Control;
class ImageView;
class Label;
}

namespace app {

class VelmoRectangleBorderButton;

// Told of taps on a VelmoScreenTipView. The protocol is the UI library's, so that every screen
// of KDBaseViewCTL answers the tips its page chrome shows.
using VelmoScreenTipViewDelegate = kd::KDScreenTipDelegate;

// The full-page tip: a 215 by 140 picture, a title, an optional sub-title and, in style 1, the
// button "查看详情", stacked and centred in the view. A tap on the button tells the delegate with
// the button as sender; a tap anywhere else on the tip, with the tip as sender (the tip's tap
// recogniser leaves touches on controls to them). The delegate is weak; main thread only.
class VelmoScreenTipView : public ui::View
    , public ui::GestureRecognizerDelegate {
    BASE_CLASS(VelmoScreenTipView)
public:
    static constexpr double pictureWidth = 215;
    static constexpr double pictureHeight = 140;

    static std::shared_ptr<VelmoScreenTipView> create(std::optional<std::string> const& title,
        std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style);
    static std::shared_ptr<VelmoScreenTipView> create(std::optional<std::string> const& title,
        std::optional<std::string> const& subtitle, std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style);

    // A zero frame, the title label, the empty picture, the button in style 1 and the tap recogniser.
    void initWithTitle(std::optional<std::string> const& title, std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style);
    void initWithTitle(std::optional<std::string> const& title, std::optional<std::string> const& subtitle,
        std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style);

    void createTitleLabel(std::optional<std::string> const& text);
    void createSubTitleLabel(std::optional<std::string> const& text);
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override;
    // Tells the delegate, when there is one, of a tap from the sender.
    void handleTouch(std::shared_ptr<ui::View> const& sender);
    void handleGesture(ui::GestureRecognizer& recognizer);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> centerImageView() const { return m_centerImageView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    // Null unless made.
    std::shared_ptr<ui::Label> subtitleLabel() const { return m_subtitleLabel.lock(); }
    // Null unless the style is 1.
    std::shared_ptr<VelmoRectangleBorderButton> centerButton() const { return m_centerButton.lock(); }
    int style() const { return m_style; }
    // Free for the owner.
    int userTag() const { return m_userTag; }
    void setUserTag(int tag) { m_userTag = tag; }
    base::Value const& userData() const { return m_userData; }
    void setUserData(base::Value data) { m_userData = std::move(data); }
    std::shared_ptr<VelmoScreenTipViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoScreenTipViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    void buttonTapped(ui::Control& button);

    std::weak_ptr<ui::ImageView> m_centerImageView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_subtitleLabel;
    std::weak_ptr<VelmoRectangleBorderButton> m_centerButton;
    int m_userTag = 0;
    base::Value m_userData;
    std::weak_ptr<VelmoScreenTipViewDelegate> m_delegate;
    int m_style = 0;
};

} // namespace app
