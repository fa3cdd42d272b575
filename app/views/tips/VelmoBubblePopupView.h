#pragma once

#include "framework/KDUI/KDPageChromeViews.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace app {

// A transparent layer over a whole view that pops a bubble view out of an anchor view and
// shrinks it back into the anchor on the next touch, then goes. It takes every touch on the
// view it covers: with a click callback the callback gets each touch instead and the popup
// stays. While the bubble moves, the popup's superview's superview takes no touches. Screens
// keep popups above their page tips and loading views, a main-touch one above the others.
// Owned by its superview; the bubble is held by the popup; main thread only.
class VelmoBubblePopupView : public ui::View
    , public kd::KDBubbleView {
    BASE_CLASS(VelmoBubblePopupView)
public:
    static constexpr double moveDuration = 0.3;
    static constexpr double closedScale = 0.1;

    // Directions of showBubbleView: below or above the anchor.
    static constexpr int below = 0;
    static constexpr int above = 1;

    using ClickCallBack = std::function<void(VelmoBubblePopupView& popup, ui::Point point, ui::Event const* event)>;

    static std::shared_ptr<VelmoBubblePopupView> create(ui::Rect frame = {}) { return make<VelmoBubblePopupView>(frame); }

    // Covers the view's bounds.
    void showInView(std::shared_ptr<ui::View> const& view);
    // Adds the bubble and grows it from its frame into the rect.
    void showBubbleView(std::shared_ptr<ui::View> const& bubble, ui::Rect rect);
    // Opens the bubble imageHeight high across the popup, below or above the anchor, growing
    // from the anchor's centre (senderCenter's x adds to it as an offset).
    void showBubbleView(std::shared_ptr<ui::View> const& bubble, std::shared_ptr<ui::View> const& anchor, int direction);
    // Shrinks the bubble into senderCenter, notes that the home bubble was seen and removes the popup.
    void closeBubble();

    std::shared_ptr<ui::View> hitTest(ui::Point point, ui::Event const* event) override;

    double imageHeight() const { return m_imageHeight; }
    void setImageHeight(double height) { m_imageHeight = height; }
    ClickCallBack const& clickCallBack() const { return m_clickCallBack; }
    void setClickCallBack(ClickCallBack callBack) { m_clickCallBack = std::move(callBack); }
    bool isMainTouchView() const override { return m_isMainTouchView; }
    void setIsMainTouchView(bool on) { m_isMainTouchView = on; }
    std::shared_ptr<ui::View> bubbleView() const { return m_bubbleView.lock(); }
    ui::Rect originalImageViewRect() const { return m_originalImageViewRect; }
    void setOriginalImageViewRect(ui::Rect rect) { m_originalImageViewRect = rect; }
    ui::Point senderCenter() const { return m_senderCenter; }
    void setSenderCenter(ui::Point center) { m_senderCenter = center; }

private:
    // Stops touches to the popup's superview's superview while the bubble moves; unblock takes
    // what it returned.
    std::weak_ptr<ui::View> blockOuterInteraction();
    static void unblock(std::weak_ptr<ui::View> const& outer);

    double m_imageHeight = 0;
    ClickCallBack m_clickCallBack;
    bool m_isMainTouchView = false;
    std::weak_ptr<ui::View> m_bubbleView;
    ui::Rect m_originalImageViewRect;
    ui::Point m_senderCenter;
};

} // namespace app
