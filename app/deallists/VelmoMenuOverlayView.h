#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace app {

class VelmoMenuOverlayView;

// Chooses which view receives each touch that lands on the overlay.
class VelmoMenuOverlayViewDelegate {
public:
    virtual ~VelmoMenuOverlayViewDelegate() = default;
    virtual std::shared_ptr<ui::View> overlayViewDidReceiveTouch(VelmoMenuOverlayView& overlay, ui::Point point, ui::Event const* event) = 0;
};

// A transparent view laid over a page while a list cell shows its swipe menu: every touch on it
// goes where the delegate says. The delegate is weak. Main thread only.
class VelmoMenuOverlayView : public ui::View {
    BASE_CLASS(VelmoMenuOverlayView)
public:
    static std::shared_ptr<VelmoMenuOverlayView> create(ui::Rect frame) { return make<VelmoMenuOverlayView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    std::shared_ptr<ui::View> hitTest(ui::Point point, ui::Event const* event) override;

    std::shared_ptr<VelmoMenuOverlayViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoMenuOverlayViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    std::weak_ptr<VelmoMenuOverlayViewDelegate> m_delegate;
};

} // namespace app
