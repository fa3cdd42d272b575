#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Control;
}

namespace app {

// The delegate of a wish-list tip. Its one operation is optional: a delegate that wants it also
// derives from VelmoAddToWishListHook.
class VelmoAddToWishTipViewDelegate {
public:
    virtual ~VelmoAddToWishTipViewDelegate() = default;
};
class VelmoAddToWishListHook {
public:
    virtual ~VelmoAddToWishListHook() = default;
    virtual void addToWishList() = 0;
};

// A white tip panel loaded from the nib "VelmoAddToWishTipView"; its button asks the delegate
// (held weakly) to add something to the wish list. Main thread only.
class VelmoAddToWishTipView : public ui::View {
    BASE_CLASS(VelmoAddToWishTipView)
public:
    static constexpr char const* nibName = "VelmoAddToWishTipView";

    static std::shared_ptr<VelmoAddToWishTipView> create(ui::Rect frame = {}) { return make<VelmoAddToWishTipView>(frame); }
    // Registers the nib: a content view filling the tip with one button that sends
    // addToWishListBtnClicked to its owner. The app does it at start (registerViewsClasses).
    static void registerNib();

    void initWithFrame(ui::Rect frame) override;
    void addToWishListBtnClicked(ui::Control& sender);

    std::shared_ptr<ui::View> const& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<ui::View> view) { m_customView = std::move(view); }
    std::shared_ptr<VelmoAddToWishTipViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoAddToWishTipViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    std::shared_ptr<ui::View> m_customView;
    std::weak_ptr<VelmoAddToWishTipViewDelegate> m_delegate;
};

} // namespace app
