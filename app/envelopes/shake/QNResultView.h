#pragma once

#include "platform/ui/AnimationDelegate.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
}

namespace app {

// The base of the shake screen's popups: a view covering what it is placed in, with a visible
// card (realView) that drops in from above the top edge and later drops out of sight (closed)
// or slides out to the left (giving way to an action). The moments the screen shows and hides
// its result mask are the callbacks showMaskView (when the popup is placed) and dismissMaskView
// (when a dismissal ends). The view it is placed in takes no touches while the card moves.
//
// While shown the popup keeps its super view, which holds it as a subview; at the end of a
// dismissal it removes itself and lets the super view go. While its card moves it keeps itself
// alive, so the end of a dismissal runs even when the screen has already removed it. Subclasses load their content from a nib and wire their buttons.
// Main thread only.
class QNResultView : public ui::View
    , public ui::AnimationDelegate {
    BASE_CLASS(QNResultView)
public:
    static constexpr double showDuration = 0.5;
    static constexpr double dismissDuration = 0.48;
    // Where a closed card drops to.
    static constexpr double droppedY = 600;

    // Runs showMaskView, places the popup in `view` (at the front) and drops the card in.
    void readyForShow(std::shared_ptr<ui::View> const& view);
    void showViewWithAnimation();
    void dismissViewWithAnimation();
    virtual void beginViewAnimation();
    virtual void endViewAnimation();
    virtual void beginDissmissViewAnimation();
    // Removes the popup, lets the super view take touches and runs dismissMaskView.
    virtual void endDissmissViewAnimation();

    void animationWillStart(std::string const& context) override;
    void animationDidStop(std::string const& context, bool finished) override;

    std::shared_ptr<ui::Button> closeBtn() const { return m_closeBtn.lock(); }
    void setCloseBtn(std::weak_ptr<ui::Button> button) { m_closeBtn = std::move(button); }
    std::shared_ptr<ui::Button> getOrShareBtn() const { return m_getOrShareBtn.lock(); }
    void setGetOrShareBtn(std::weak_ptr<ui::Button> button) { m_getOrShareBtn = std::move(button); }
    std::shared_ptr<ui::View> realView() const { return m_realView.lock(); }
    void setRealView(std::weak_ptr<ui::View> view) { m_realView = std::move(view); }
    // The card rests at (super view height - card height) / 2 + originY / 2.
    double originY() const { return m_originY; }
    void setOriginY(double y) { m_originY = y; }
    double realViewOriginY() const { return m_realViewOriginY; }
    // NO: the card drops out (closed); YES: it slides out to the left.
    bool dismissStyle() const { return m_dismissStyle; }
    void setDismissStyle(bool style) { m_dismissStyle = style; }
    // Held weakly: the view it shows in owns this popup.
    std::shared_ptr<ui::View> superView() const { return m_superView.lock(); }
    std::function<void()> const& showMaskView() const { return m_showMaskView; }
    void setShowMaskView(std::function<void()> callBack) { m_showMaskView = std::move(callBack); }
    std::function<void()> const& dismissMaskView() const { return m_dismissMaskView; }
    void setDismissMaskView(std::function<void()> callBack) { m_dismissMaskView = std::move(callBack); }

protected:
    // The base end of a dismissal without dismissMaskView: removal and touches back on.
    void removeAfterDismissal();
    static void run(std::function<void()> const& callBack)
    {
        if (callBack)
            callBack();
    }

private:
    // Keeps the popup alive until an animation of that length has ended: the main run loop holds
    // it until just after, so a popup removed mid-animation still hears the end.
    void keepAliveWhileAnimating(double duration);

    std::weak_ptr<ui::Button> m_closeBtn;
    std::weak_ptr<ui::Button> m_getOrShareBtn;
    std::weak_ptr<ui::View> m_realView;
    double m_originY = 0;
    double m_realViewOriginY = 0;
    bool m_dismissStyle = false;
    std::weak_ptr<ui::View> m_superView;
    std::function<void()> m_showMaskView;
    std::function<void()> m_dismissMaskView;
    // The popup while its card moves: the screen may drop it by tag meanwhile, and the end of
    // the animation must still run.
};

} // namespace app
