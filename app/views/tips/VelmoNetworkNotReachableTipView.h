#pragma once

#include "framework/KDUI/KDDismissibleMessageView.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
class Layer;
}

namespace app {

class VelmoNetworkNotReachableTipView;

// Told when a person taps the banner (after it has begun to slide out). Held weakly.
class KDBMessageViewDelegate {
public:
    virtual ~KDBMessageViewDelegate() = default;
    virtual void didClickMessageView(VelmoNetworkNotReachableTipView&) { }
};

// A banner the width of the screen that slides in over 0.3 s at the top (below the status bar)
// or the bottom of the key window, with a message of as many lines as it needs, an optional
// picture at the right, and a hairline along its bottom edge. A tap anywhere on it slides it out,
// and it leaves the window once that slide has finished. Only one is on screen at a time: it
// carries the tag 2329944, by which a later banner finds it (and is then dropped) and the
// network manager finds it to close it as a dismissible message view. Made per use; the window
// owns it while it shows. Main thread only.
class VelmoNetworkNotReachableTipView : public ui::Button
    , public kd::KDDismissibleMessageView {
    BASE_CLASS(VelmoNetworkNotReachableTipView)
public:
    static constexpr int viewTag = 2329944;
    static constexpr double slideDuration = 0.3;
    enum Position : int { top = 0,
        bottom = 1 };

    static std::shared_ptr<VelmoNetworkNotReachableTipView> create(std::optional<std::string> const& title,
        std::weak_ptr<KDBMessageViewDelegate> delegate, int style, int position, bool containRightButton);
    // Styles: 0 green, 1 red, 2 grey, 3 the orange bar with a close mark at the right and a
    // brown message; any other sets no colours.
    void initWithTitle(std::optional<std::string> const& title, std::weak_ptr<KDBMessageViewDelegate> delegate, int style,
        int position, bool containRightButton);

    // The size of the text in the 14-point system font within `width`; (0, 0) for no text.
    static ui::Size getTextSize(std::optional<std::string> const& text, double width);

    std::shared_ptr<KDBMessageViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDBMessageViewDelegate> delegate) { m_delegate = std::move(delegate); }
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    bool containRightButton() const { return m_containRightButton; }
    void setContainRightButton(bool on) { m_containRightButton = on; }
    double frameHeight() const { return m_frameHeight; }
    std::shared_ptr<ui::ImageView> leftImageView() const { return m_leftImageView.lock(); }
    std::shared_ptr<ui::ImageView> rightImageView() const { return m_rightImageView.lock(); }
    std::shared_ptr<ui::Label> messageLabel() const { return m_messageLabel.lock(); }
    std::shared_ptr<ui::Layer> bottomLineLayer() const { return m_bottomLineLayer.lock(); }

    // Puts the banner above (top) or below (bottom) the key window and slides it in, unless a
    // banner is already there.
    void show();
    // YES slides in, NO slides out (and then leaves the window).
    void disSelf(bool slideIn);
    void closeSelf();
    void dismissMessageView() override;
    // The touch-up-inside action.
    void handleClick();

    void layoutSubviews() override;

private:
    double textWidth() const { return m_containRightButton ? 220 : 250; }
    void applyStyle();

    double m_frameHeight = 40;
    std::weak_ptr<KDBMessageViewDelegate> m_delegate;
    int m_position = top;
    int m_style = 0;
    bool m_containRightButton = false;
    std::weak_ptr<ui::ImageView> m_leftImageView;
    std::weak_ptr<ui::ImageView> m_rightImageView;
    std::weak_ptr<ui::Label> m_messageLabel;
    std::weak_ptr<ui::Layer> m_bottomLineLayer;
};

} // namespace app
